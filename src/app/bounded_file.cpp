#include "app/bounded_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace grumb {

std::optional<std::string> readBoundedFile(const std::filesystem::path& path, size_t maxBytes, std::string& error) {
    // Not blocking: opening a pipe with no writer would otherwise wait for one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    std::optional<std::string> content;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        error = "it is not a regular file";
    } else if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        error = fmt::format("it is larger than {} bytes", maxBytes);
    } else {
        // Read to the end in pieces, so that a file that grows while it is read is still caught.
        std::string text;
        text.reserve(static_cast<size_t>(info.st_size));
        std::vector<char> piece(16 * 1024);
        ssize_t n = 0;
        while (text.size() <= maxBytes && (n = ::read(fd, piece.data(), piece.size())) != 0) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            text.append(piece.data(), static_cast<size_t>(n));
        }
        if (n < 0)
            error = std::strerror(errno);
        else if (text.size() > maxBytes)
            error = fmt::format("it is larger than {} bytes", maxBytes);
        else
            content = std::move(text);
    }
    ::close(fd);
    return content;
}

} // namespace grumb
