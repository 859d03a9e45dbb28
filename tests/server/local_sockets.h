#pragma once

// Raw TCP on 127.0.0.1 for tests: silent listeners, refused ports and hand-written requests.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace grumb::test {

// A TCP socket bound to 127.0.0.1 on a free port.
class LocalSocket {
public:
    LocalSocket() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("cannot bind a local socket");
        }
        port_ = ntohs(address.sin_port);
    }
    ~LocalSocket() { close(fd_); }
    LocalSocket(const LocalSocket&) = delete;
    LocalSocket& operator=(const LocalSocket&) = delete;

    int port() const { return port_; }
    // Accepts connections into the kernel's backlog but never reads or answers them.
    void listenSilently() {
        if (listen(fd_, 16) != 0) throw std::runtime_error("cannot listen on a local socket");
    }

private:
    int fd_;
    int port_ = 0;
};

// A port on 127.0.0.1 that nothing listens on (bound for a moment, then released).
inline int unusedLocalPort() {
    return LocalSocket().port();
}

// Sends raw bytes to 127.0.0.1:port and returns the reply's status line and headers: what came
// back until the end of the headers, the server closing, or `quietMs` of silence. `whole`: everything
// until the server closes or falls silent.
inline std::string rawExchange(int port, std::string_view request, int quietMs = 3000, bool whole = false) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0) close(fd);
        throw std::runtime_error("cannot connect to the local server");
    }
    // The server may answer and close early (e.g. on an oversized header), so a short send is fine.
    for (size_t sent = 0; sent < request.size();) {
        const ssize_t written = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (written <= 0) break;
        sent += static_cast<size_t>(written);
    }
    std::string reply;
    char buffer[4096];
    pollfd readable{fd, POLLIN, 0};
    while ((whole || reply.find("\r\n\r\n") == std::string::npos) && ::poll(&readable, 1, quietMs) > 0) {
        const ssize_t received = recv(fd, buffer, sizeof buffer, 0);
        if (received <= 0) break;
        reply.append(buffer, static_cast<size_t>(received));
    }
    close(fd);
    return reply;
}

// One kept-alive connection to 127.0.0.1:port for requests sent one after another.
class RawConnection {
public:
    explicit RawConnection(int port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        if (fd_ < 0 || connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("cannot connect to the local server");
    }
    ~RawConnection() { close(fd_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool send(std::string_view request) {
        return ::send(fd_, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
    }

    // What has come back within `quietMs`; empty when nothing came or the server closed.
    std::string receive(int quietMs = 2000) {
        char buffer[4096];
        pollfd readable{fd_, POLLIN, 0};
        if (::poll(&readable, 1, quietMs) <= 0) return {};
        const ssize_t received = recv(fd_, buffer, sizeof buffer, 0);
        return received > 0 ? std::string(buffer, static_cast<size_t>(received)) : std::string();
    }

private:
    int fd_;
};

} // namespace grumb::test
