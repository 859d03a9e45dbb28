#pragma once

#include "platform/sqlite_handles.h"

#include <filesystem>
#include <string>

namespace grumb {

// What opening the file at a profile path found. Exactly one of the three outcomes holds: an open
// connection to a usable (possibly new and empty) profile, damage, or an error.
struct ProfileFileCheck {
    SqliteConnection db;
    // Why the file is not a usable profile (not a database, corrupt, no or a foreign profile table).
    std::string damage;
    // The file could not be examined at all (permissions, I/O, locked by another program). This is
    // not damage: the file must be left alone.
    std::string error;
    // With `error`: the file or its folder cannot be written (read-only, full disk, I/O failure).
    bool unwritable = false;
};

// True when SQLite's error code says the profile cannot be written (read-only, full disk, I/O).
bool isWriteFailureCode(int code);

// Opens the profile database at `path` (creating an empty one when missing) and checks that it is
// intact and holds the profile table. A damaged file is not modified: its write-ahead log is not
// checkpointed into it.
ProfileFileCheck openAndCheckProfile(const std::filesystem::path& path);

struct MoveAsideResult {
    std::filesystem::path newPath; // where the damaged file now is
    std::string error;             // set when it could not be moved
};

// Renames a damaged profile and its -wal/-shm/-journal side files to PATH + ".damaged-YYYYMMDD-HHMMSS"
// (plus "-2", "-3", ... when that name is taken). Never replaces an existing file.
MoveAsideResult moveDamagedProfileAside(const std::filesystem::path& path);

} // namespace grumb
