#pragma once

#include "server/http_request_head.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct MHD_Daemon;
struct MHD_Connection;

namespace grumb {

class HeadDeadlines;

// How much of the server clients may hold, and for how long.
struct HttpServerLimits {
    // From the start of a request (or of the TLS hello) to the end of its head, however it drips.
    std::chrono::milliseconds requestTimeout{5000};
    // A connection that moves no byte either way for this long is closed: an idle keep-alive, a
    // client that stopped reading its reply. A slow download that keeps moving is never cut.
    std::chrono::seconds idleTimeout{5};
    // Open connections in all; past it new ones are closed at once. Lowered to what the process's
    // file descriptor limit allows.
    unsigned maxConnections = 4096;
    // Open connections from one address, so that one client cannot take the others' room.
    unsigned maxConnectionsPerAddress = 64;
    // Memory for one connection's request head and reply headers (a longer head gets 414 or 431).
    // The library clears all of it after every request, so with thousands of kept-alive connections
    // a larger room costs a cache-cold clear of its whole size per request.
    size_t connectionMemory = 8 * 1024;
    // Serving threads, each with its own event loop; 0: one per core.
    unsigned threads = 0;
    int listenBacklog = 1024;
};

// An open file handed to the front end to send from its descriptor; closes it unless released.
class FileBody {
public:
    FileBody() = default;
    FileBody(int fd, uint64_t size) : fd_(fd), size_(size) {}
    ~FileBody();
    FileBody(FileBody&& other) noexcept : fd_(std::exchange(other.fd_, -1)), size_(other.size_) {}
    FileBody& operator=(FileBody&& other) noexcept;

    bool open() const { return fd_ >= 0; }
    uint64_t size() const { return size_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_ = -1;
    uint64_t size_ = 0;
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpReply {
    int status = 200;
    HttpHeaders headers; // besides Content-Length, Date and Connection
    std::string body;    // unless `file` is open
    FileBody file;
    // Headers many replies share, sent after `headers`: owned by the handler's maker for as long as
    // the front end serves, so that a reply names them instead of copying them.
    const HttpHeaders* sharedHeaders = nullptr;
    // The reply of an address that answers the same to everyone (a fixed text, the clock's second):
    // each serving thread keeps the response made for its last such reply (one for each set of
    // shared headers) and sends it again while the status, headers, body and the second of its Date
    // stay the same.
    bool repeats = false;
};

// The HTTP/1.1 front end of the publishing server, on libmicrohttpd: a pool of threads with an epoll
// loop each, the connection limits, time-outs, `Date`, `Host` and body framing of the library, files
// sent from their descriptors (sendfile), and TLS through GnuTLS. Around it only what the library
// lacks: a deadline for a whole request head, the absolute-form target and the `Host` rules.
// Request bodies are never read: a request with one is answered and its connection closed.
class HttpFrontEnd {
public:
    using Handler = std::function<HttpReply(const HttpRequestHead&)>;
    // Called after each reply the handler made, also for requests refused before it saw them
    // (then the method and path may be empty). Called from the serving threads, several at once.
    using Served = std::function<void(std::string_view method, std::string_view path, int status)>;

    struct Tls {
        std::string certificatePem; // the chain, PEM
        std::string keyPem;
    };

    // `tls` empty: plain HTTP.
    HttpFrontEnd(HttpServerLimits limits, Handler handler, Served served, std::shared_ptr<const Tls> tls);
    ~HttpFrontEnd(); // stops
    HttpFrontEnd(const HttpFrontEnd&) = delete;
    HttpFrontEnd& operator=(const HttpFrontEnd&) = delete;

    // Binds (port 0: any free one) and starts serving; returns the port. Throws std::runtime_error
    // when the address cannot be bound or the certificate and key are refused.
    int start(const std::string& address, int port);
    // Closes the listener and every connection, and joins the threads.
    void stop();
    bool running() const { return daemon_ != nullptr; }

private:
    struct Callbacks;
    class ThreadReplies;

    ThreadReplies& repliesOfThisThread();

    HttpServerLimits limits_;
    Handler handler_;
    Served served_;
    std::shared_ptr<const Tls> tls_;
    std::unique_ptr<HeadDeadlines> deadlines_;
    MHD_Daemon* daemon_ = nullptr;
    std::mutex threadRepliesMutex_; // guards threadReplies_
    std::vector<std::unique_ptr<ThreadReplies>> threadReplies_;
};

// The reason phrase of the statuses the server answers with ("Not Found").
std::string_view reasonPhrase(int status);

} // namespace grumb
