/*
 * Holds an exclusive flock on the profile file for as long as a ProfileLock owns the descriptor.
 * acquire() opens and locks the file, moves pass the descriptor on, and the destructor closes it;
 * a negative descriptor means nothing is held.
 */
#include "platform/sqlite_profile_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace grumb {

ProfileLock::~ProfileLock() {
    release();
}

// The source is left with -1, so its destructor does not close the descriptor now owned here.
ProfileLock::ProfileLock(ProfileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

ProfileLock& ProfileLock::operator=(ProfileLock&& other) noexcept {
    // Without this test, assigning a lock to itself would close its descriptor and drop the lock.
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void ProfileLock::release() noexcept {
    if (fd_ < 0) return;
    // Closing the descriptor drops the flock.
    ::close(fd_);
    fd_ = -1;
}

ProfileLock ProfileLock::acquire(const std::filesystem::path& profilePath, std::string& error) {
    // A missing profile is created empty, so there is a file to lock. O_CLOEXEC keeps the
    // descriptor out of programs started later, which could otherwise hold the lock after this one
    // exits.
    int fd = ::open(profilePath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        const int openErrno = errno;
        if (openErrno == EACCES || openErrno == EROFS || openErrno == EPERM)
            error = fmt::format("The profile {} cannot be written ({}). Nothing was changed. Make the file and its "
                                "folder writable, then start again.",
                                profilePath.string(), std::strerror(openErrno));
        else
            error = fmt::format("Cannot open the profile {}: {}", profilePath.string(), std::strerror(openErrno));
        return {};
    }
    // flock belongs to the open file description, so a second open in this process is refused too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close() may overwrite errno.
        int lockErrno = errno;
        ::close(fd);
        // LOCK_NB makes a lock held elsewhere fail at once with this code instead of waiting.
        if (lockErrno == EWOULDBLOCK)
            error = fmt::format("The profile {} is already in use by another running copy of the game. "
                                "Close that copy, then start again.",
                                profilePath.string());
        else
            error = fmt::format("Cannot lock the profile {}: {}", profilePath.string(), std::strerror(lockErrno));
        return {};
    }
    return ProfileLock(fd);
}

} // namespace grumb
