#pragma once

#include <filesystem>
#include <string>

namespace grumb {

// An exclusive lock on a profile, held through a lock file beside it (PATH + ".lock") for as long
// as this object lives. It keeps a second copy of the game, or a second open in this process,
// from writing the same profile. The lock file itself is left in place: removing it would race.
class ProfileLock {
public:
    ProfileLock() = default;
    ~ProfileLock();
    ProfileLock(ProfileLock&& other) noexcept;
    ProfileLock& operator=(ProfileLock&& other) noexcept;
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

    // Takes the lock for `profilePath`; when it cannot, returns an unheld lock and sets `error` to a
    // message for the player that names the profile.
    static ProfileLock acquire(const std::filesystem::path& profilePath, std::string& error);

    bool held() const { return fd_ >= 0; }

private:
    explicit ProfileLock(int fd) : fd_(fd) {}
    void release() noexcept;

    int fd_ = -1;
};

} // namespace grumb
