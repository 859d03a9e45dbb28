#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace grumb::e2e {

// One row of the profile table: its kind column and its value in the storage class SQLite gave it.
struct ProfileRow {
    std::string key;
    std::string kind; // "int", "float" or "string"
    std::variant<std::int64_t, double, std::string> value;
};

// A profile database opened read-only with the sqlite3 library, as a maintainer's tool would.
class ProfileFile {
public:
    // Throws with SQLite's message when the file cannot be opened.
    explicit ProfileFile(const std::filesystem::path& file);
    ~ProfileFile();
    ProfileFile(const ProfileFile&) = delete;
    ProfileFile& operator=(const ProfileFile&) = delete;

    std::optional<ProfileRow> row(const std::string& key) const;
    // The first line that PRAGMA integrity_check answers ("ok" for a sound file).
    std::string integrityCheck() const;
    std::string journalMode() const;

    // The key holds exactly this kind and value (a float as the REAL of the 32-bit value).
    ::testing::AssertionResult holdsFloat(const std::string& key, float expected) const;
    ::testing::AssertionResult holdsInt(const std::string& key, std::int64_t expected) const;

private:
    sqlite3* db_ = nullptr;
};

// Creates a new profile file with the documented table and these rows.
void writeProfile(const std::filesystem::path& file, const std::vector<ProfileRow>& rows);

// The rows plus what the first run grants, without the first fighter's token rate: a profile on which
// passive income earns nothing, so that only the script's taps change the currencies.
std::vector<ProfileRow> withoutIncome(std::vector<ProfileRow> rows);

} // namespace grumb::e2e
