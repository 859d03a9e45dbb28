#pragma once

#include "server/connection_transport.h"
#include "server/http_request_head.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace grumb {

// How much of the server one client may hold, and for how long.
struct HttpServerLimits {
    HttpHeadLimits head;
    // From the first byte of a request (or the TLS hello) to the end of its head.
    std::chrono::milliseconds requestTimeout{5000};
    // A kept-alive connection with no request under way is closed after this.
    std::chrono::milliseconds idleTimeout{5000};
    // A reply the client does not take within this is dropped with its connection.
    std::chrono::milliseconds writeTimeout{5000};
    // More connections than this: the one idle longest goes first, then the slowest request.
    size_t maxConnections = 256;
    int listenBacklog = 1024;
};

struct HttpReply {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers; // besides Content-Length and Connection
    std::string body;
};

// A small HTTP/1.1 server for GET-style requests: one thread polls every connection, so no client,
// however slow, holds a thread. Request bodies are never read (a request with one is answered and
// its connection closed). Replies go out as one buffer on sockets with TCP_NODELAY, so keep-alive
// requests do not wait for delayed acknowledgements.
class HttpFrontEnd {
public:
    using Handler = std::function<HttpReply(const HttpRequestHead&)>;
    // Called after each reply, also for requests refused before a handler saw them (then the
    // method and path may be empty).
    using Served = std::function<void(std::string_view method, std::string_view path, int status)>;

    HttpFrontEnd(HttpServerLimits limits, Handler handler, Served served, std::shared_ptr<const TlsContext> tls);
    ~HttpFrontEnd(); // stops
    HttpFrontEnd(const HttpFrontEnd&) = delete;
    HttpFrontEnd& operator=(const HttpFrontEnd&) = delete;

    // Binds (port 0: any free one) and starts serving; returns the port. Throws std::runtime_error
    // when the address cannot be bound.
    int start(const std::string& address, int port);
    // Closes the listener and every connection, and joins the thread.
    void stop();
    bool running() const { return thread_.joinable(); }

private:
    struct Connection;
    void run();
    void acceptAll(std::vector<std::unique_ptr<Connection>>& connections);
    void makeRoom(std::vector<std::unique_ptr<Connection>>& connections);
    // Moves the connection on as far as it can without blocking; false when it is to be closed.
    bool advance(Connection& connection);
    void startReply(Connection& connection, HttpReply reply, const HttpRequestHead& head, bool close);

    HttpServerLimits limits_;
    Handler handler_;
    Served served_;
    std::shared_ptr<const TlsContext> tls_;
    int listener_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::thread thread_;
};

// The reason phrase of the statuses the server answers with ("Not Found").
std::string_view reasonPhrase(int status);

} // namespace grumb
