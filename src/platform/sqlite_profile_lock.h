#pragma once

#include <filesystem>
#include <string>

namespace grumb {

// An exclusive lock on a profile, held on the profile file itself (created when missing) for as
// long as this object lives. It keeps a second copy of the game, or a second open in this process,
// from writing the same profile, whatever path leads there: a symbolic link reaches the same file
// and so the same lock (a hard link is refused outright, see acquire). SQLite's own locks are of
// another kind and do not meet it.
class ProfileLock {
public:
    ProfileLock() = default;
    ~ProfileLock();
    ProfileLock(ProfileLock&& other) noexcept;
    ProfileLock& operator=(ProfileLock&& other) noexcept;
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

    // Takes the lock for `profilePath`; when it cannot, returns an unheld lock and sets `error` to a
    // message for the player that names the profile. A file that cannot be opened for writing is
    // refused here too, and so is one with a second name (a hard link) or with -wal/-shm side files
    // that are links: each name would keep a write-ahead log of its own.
    static ProfileLock acquire(const std::filesystem::path& profilePath, std::string& error);

    bool held() const { return fd_ >= 0; }

private:
    explicit ProfileLock(int fd) : fd_(fd) {}
    void release() noexcept;

    int fd_ = -1;
};

} // namespace grumb
