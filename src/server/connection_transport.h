#pragma once

#include <cstddef>
#include <memory>
#include <string>

using SSL_CTX = struct ssl_ctx_st;

namespace grumb {

// The outcome of one non-blocking read or write on a connection.
struct IoResult {
    enum class State { Moved, WouldBlock, Closed };
    State state = State::Closed;
    size_t bytes = 0;        // with Moved
    bool wantsRead = false;  // with WouldBlock: wait until the socket is readable
    bool wantsWrite = false; // with WouldBlock: wait until the socket is writable
};

// Bytes in and out of one accepted, non-blocking socket: plain TCP or TLS on top of it. Owns the
// socket and closes it.
class ConnectionTransport {
public:
    virtual ~ConnectionTransport();
    ConnectionTransport(const ConnectionTransport&) = delete;
    ConnectionTransport& operator=(const ConnectionTransport&) = delete;

    virtual IoResult read(char* buffer, size_t size) = 0;
    virtual IoResult write(const char* data, size_t size) = 0;
    // Says "no more from this side" (TCP FIN, TLS close_notify) while reads go on.
    virtual void shutdownWrite() = 0;
    int fd() const { return fd_; }

protected:
    explicit ConnectionTransport(int fd) : fd_(fd) {}
    int fd_;
};

std::unique_ptr<ConnectionTransport> plainTransport(int fd);

// A TLS server context from a PEM certificate chain and key; shared by the connections.
class TlsContext {
public:
    // Throws std::runtime_error naming both files when they cannot be loaded or do not match.
    TlsContext(const std::string& certFile, const std::string& keyFile);
    ~TlsContext();
    TlsContext(const TlsContext&) = delete;
    TlsContext& operator=(const TlsContext&) = delete;

    // The handshake happens within the first reads and writes.
    std::unique_ptr<ConnectionTransport> accept(int fd) const;

private:
    SSL_CTX* context_ = nullptr;
};

} // namespace grumb
