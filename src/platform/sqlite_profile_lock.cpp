#include "platform/sqlite_profile_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace grumb {

namespace {

// Each name of a profile keeps its own write-ahead log beside it ("NAME-wal"), so a profile file
// with a second name (a hard link) could have a stale log of the other name replayed over newer
// play. Such a file is refused, and so are side files that are links or shared: another profile
// could write its changes into this one. Empty when the profile has one name and its own side files.
std::string secondNameProblem(const std::filesystem::path& profilePath, int fd) {
    struct stat file {};
    if (::fstat(fd, &file) != 0)
        return fmt::format("Cannot examine the profile {}: {}", profilePath.string(), std::strerror(errno));
    if (file.st_nlink > 1)
        return fmt::format("The profile {} has {} names on disk (hard links). Each name keeps its own "
                           "write-ahead log, so playing under one name could later undo the play saved under "
                           "another. Nothing was changed. Keep one name: delete the other names with their -wal "
                           "and -shm files (list them with: find / -samefile {} 2>/dev/null), or play on a "
                           "copy made with: sqlite3 {} \".backup NEW.db\"",
                           profilePath.string(), file.st_nlink, profilePath.string(), profilePath.string());
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string side = profilePath.string() + suffix;
        struct stat link {};
        if (::lstat(side.c_str(), &link) != 0) continue; // none yet: SQLite makes its own
        const char* what = S_ISLNK(link.st_mode)    ? "a symbolic link"
                           : !S_ISREG(link.st_mode) ? "not a regular file"
                           : link.st_nlink > 1      ? "shared with another file (a hard link)"
                                                    : nullptr;
        if (what)
            return fmt::format("The side file {} of the profile {} is {}, so another profile could write into "
                               "this one. Nothing was changed. Move that file away (the profile then opens at "
                               "its last saved state), then start again.",
                               side, profilePath.string(), what);
    }
    return {};
}

} // namespace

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
        int lockErrno = errno;
        ::close(fd);
        if (lockErrno == EWOULDBLOCK)
            error = fmt::format("The profile {} is already in use by another running copy of the game. "
                                "Close that copy, then start again.",
                                profilePath.string());
        else
            error = fmt::format("Cannot lock the profile {}: {}", profilePath.string(), std::strerror(lockErrno));
        return {};
    }
    if (std::string problem = secondNameProblem(profilePath, fd); !problem.empty()) {
        ::close(fd);
        error = std::move(problem);
        return {};
    }
    return ProfileLock(fd);
}

} // namespace grumb
