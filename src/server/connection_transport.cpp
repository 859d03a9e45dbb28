/*
 * Moves bytes over one non-blocking socket, either directly with recv and send or through OpenSSL,
 * behind a single interface. Both variants reduce their results to moved, would block or closed,
 * and a blocked call names the readiness to wait for before trying again. TlsContext loads the
 * certificate and key once and makes a TLS transport for each accepted socket. The base class
 * closes the descriptor, whichever variant holds it.
 */
#include "server/connection_transport.h"

#include <fmt/format.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <cerrno>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace grumb {
namespace {

class PlainTransport final : public ConnectionTransport {
public:
    explicit PlainTransport(int fd) : ConnectionTransport(fd) {}

    IoResult read(char* buffer, size_t size) override {
        const ssize_t got = ::recv(fd_, buffer, size, 0);
        if (got > 0) return {IoResult::State::Moved, static_cast<size_t>(got)};
        // An interrupted call is retried like an empty socket. A result of 0 means the peer has
        // finished sending and falls through to the default result, Closed.
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return {IoResult::State::WouldBlock, 0, true, false};
        return {};
    }
    IoResult write(const char* data, size_t size) override {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; without it SIGPIPE
        // could end the process.
        const ssize_t sent = ::send(fd_, data, size, MSG_NOSIGNAL);
        if (sent >= 0) return {IoResult::State::Moved, static_cast<size_t>(sent)};
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
            return {IoResult::State::WouldBlock, 0, false, true};
        return {};
    }
    void shutdownWrite() override { ::shutdown(fd_, SHUT_WR); }
};

class TlsTransport final : public ConnectionTransport {
public:
    TlsTransport(int fd, SSL* ssl) : ConnectionTransport(fd), ssl_(ssl) {
        SSL_set_fd(ssl_, fd);
        SSL_set_accept_state(ssl_);
    }
    // Runs before the base destructor closes the socket. SSL_set_fd leaves the descriptor with its
    // caller, so it is closed only once.
    ~TlsTransport() override { SSL_free(ssl_); }

    IoResult read(char* buffer, size_t size) override {
        size_t got = 0;
        if (SSL_read_ex(ssl_, buffer, size, &got) == 1) return {IoResult::State::Moved, got};
        return failure();
    }
    IoResult write(const char* data, size_t size) override {
        size_t sent = 0;
        if (SSL_write_ex(ssl_, data, size, &sent) == 1) return {IoResult::State::Moved, sent};
        return failure();
    }
    void shutdownWrite() override {
        // A close_notify can be sent only after the handshake, so before that nothing goes out.
        if (SSL_is_init_finished(ssl_)) SSL_shutdown(ssl_);
        ERR_clear_error();
    }

private:
    // Reads and writes share this because TLS can need the opposite direction: during the
    // handshake a read may have to wait until the socket is writable. The error queue is emptied
    // afterwards, since SSL_get_error on a later call would also look at leftovers.
    IoResult failure() {
        const int error = SSL_get_error(ssl_, 0);
        ERR_clear_error();
        if (error == SSL_ERROR_WANT_READ) return {IoResult::State::WouldBlock, 0, true, false};
        if (error == SSL_ERROR_WANT_WRITE) return {IoResult::State::WouldBlock, 0, false, true};
        return {};
    }

    SSL* ssl_;
};

} // namespace

ConnectionTransport::~ConnectionTransport() {
    ::close(fd_);
}

std::unique_ptr<ConnectionTransport> plainTransport(int fd) {
    return std::make_unique<PlainTransport>(fd);
}

TlsContext::TlsContext(const std::string& certFile, const std::string& keyFile) {
    context_ = SSL_CTX_new(TLS_server_method());
    const bool loaded = context_ && SSL_CTX_use_certificate_chain_file(context_, certFile.c_str()) == 1 &&
                        SSL_CTX_use_PrivateKey_file(context_, keyFile.c_str(), SSL_FILETYPE_PEM) == 1 &&
                        SSL_CTX_check_private_key(context_) == 1;
    ERR_clear_error();
    if (!loaded) {
        // The destructor does not run when a constructor throws, so the context is freed here;
        // SSL_CTX_free accepts null.
        SSL_CTX_free(context_);
        throw std::runtime_error(
            fmt::format("cannot load the certificate \"{}\" with the key \"{}\"", certFile, keyFile));
    }
    SSL_CTX_set_min_proto_version(context_, TLS1_2_VERSION);
    // Partial writes let a call report fewer bytes than given, as send does. The second mode lets
    // a blocked write be repeated from another address, for example after the caller's buffer was
    // reallocated.
    SSL_CTX_set_mode(context_, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
}

TlsContext::~TlsContext() {
    SSL_CTX_free(context_);
}

// Takes over the descriptor whatever the outcome: it is closed here when no SSL object can be
// made, and by the transport otherwise.
std::unique_ptr<ConnectionTransport> TlsContext::accept(int fd) const {
    SSL* ssl = SSL_new(context_);
    if (!ssl) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<TlsTransport>(fd, ssl);
}

} // namespace grumb
