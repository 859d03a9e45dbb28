/*
 * Serves HTTP from one background thread that polls a wake pipe, the listening socket and the
 * client connections. start() binds and launches the thread, run() loops over poll, and stop()
 * writes to the pipe and joins. In each round advance() moves ready connections through reading,
 * replying and possibly lingering, then deadlines are checked, and only then are new clients
 * accepted. The connection list is local to run(), so it needs no lock, but the handler and the
 * served callback run on that same thread and hold up all clients while they work.
 */
#include "server/http_front_end.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace grumb {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr size_t kReadChunk = 4096;
// Requests answered on one connection before the others get their turn.
constexpr int kRequestsPerTurn = 8;
// After the last reply of a connection: how long and how much of the rest is read and dropped
// before closing, so that unread bytes do not turn the close into a reset that loses the reply.
constexpr auto kLingerTime = 1000ms;
constexpr size_t kLingerBytes = 64 * 1024;

} // namespace

std::string_view reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 414:
        return "URI Too Long";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    default:
        return "Unknown";
    }
}

// One client and its place in the cycle Reading, Writing, then back to Reading or on to Lingering.
// startReply() enters Writing; advance() makes the other phase changes.
struct HttpFrontEnd::Connection {
    enum class Phase { Reading, Writing, Lingering };

    std::unique_ptr<ConnectionTransport> transport;
    // Remembers its position in `in`, so bytes may be taken from the front of `in` only together
    // with a reset().
    HttpHeadReader reader;
    std::string in;
    std::string out;
    size_t sent = 0;
    Phase phase = Phase::Reading;
    bool closeAfterReply = false;
    bool requestUnderWay = false; // bytes of a request (or of the TLS handshake) have arrived
    bool moreToDo = false;        // stopped after kRequestsPerTurn with requests still buffered
    // What the next poll waits for, as the transport last reported it: a TLS read may have to wait
    // until the socket can be written.
    bool wantsRead = true;
    bool wantsWrite = false;
    size_t lingered = 0;
    Clock::time_point lastActive;
    Clock::time_point requestStarted;
    Clock::time_point phaseStarted;

    // A request is timed from its start, not from its last byte, so a client trickling one byte a
    // second is still cut off after requestTimeout, 5000 ms by default. A reply is likewise timed
    // as a whole. Only the idle wait counts from lastActive.
    Clock::time_point deadline(const HttpServerLimits& limits) const {
        switch (phase) {
        case Phase::Reading:
            return requestUnderWay ? requestStarted + limits.requestTimeout : lastActive + limits.idleTimeout;
        case Phase::Writing:
            return phaseStarted + limits.writeTimeout;
        case Phase::Lingering:
            return phaseStarted + kLingerTime;
        }
        return lastActive;
    }
    bool idle() const { return phase == Phase::Reading && !requestUnderWay; }
};

HttpFrontEnd::HttpFrontEnd(HttpServerLimits limits, Handler handler, Served served,
                           std::shared_ptr<const TlsContext> tls)
    : limits_(limits), handler_(std::move(handler)), served_(std::move(served)), tls_(std::move(tls)) {}

// A std::thread destroyed while joinable ends the process, so the thread has to be joined first.
HttpFrontEnd::~HttpFrontEnd() {
    stop();
}

int HttpFrontEnd::start(const std::string& address, int port) {
    if (running()) throw std::runtime_error("the server is already running");
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    const auto cannotListen = [&] {
        return std::runtime_error(
            fmt::format("cannot listen on {}:{} (address in use or not available)", address, port));
    };
    if (getaddrinfo(address.c_str(), service.c_str(), &hints, &found) != 0 || !found) throw cannotListen();
    int fd = -1;
    for (addrinfo* candidate = found; candidate && fd < 0; candidate = candidate->ai_next) {
        fd = ::socket(candidate->ai_family, candidate->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) continue;
        // SO_REUSEADDR lets a restarted server take its port back at once, yet (unlike
        // SO_REUSEPORT) refuses a second server on a port in use.
        const int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, candidate->ai_addr, candidate->ai_addrlen) != 0 || ::listen(fd, limits_.listenBacklog) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    if (fd < 0) throw cannotListen();

    // Port 0 lets the kernel choose, so the real port is asked back from the socket. It arrives in
    // network byte order, and its place depends on the address family.
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
    const int boundPort = bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                                                      : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0) {
        ::close(fd);
        throw std::runtime_error(fmt::format("cannot start the server: {}", std::strerror(errno)));
    }
    // The descriptors must be in place before the thread starts, because run() reads them without
    // a lock.
    listener_ = fd;
    wakeRead_ = pipeEnds[0];
    wakeWrite_ = pipeEnds[1];
    thread_ = std::thread([this] { run(); });
    return boundPort;
}

void HttpFrontEnd::stop() {
    if (!thread_.joinable()) return;
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(wakeWrite_, &byte, 1);
    thread_.join();
    // Only after the join: the thread polls these descriptors until it returns, and a closed
    // number could be reused by another open file.
    for (int* fd : {&listener_, &wakeRead_, &wakeWrite_}) {
        ::close(*fd);
        *fd = -1;
    }
}

void HttpFrontEnd::run() {
    // OpenSSL writes to the socket without MSG_NOSIGNAL: a client gone mid-reply must not raise
    // SIGPIPE (aimed at the writing thread, so blocking it here is enough; write fails with EPIPE).
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    std::vector<std::unique_ptr<Connection>> connections;
    std::vector<pollfd> polled;
    for (;;) {
        const Clock::time_point now = Clock::now();
        bool moreToDo = false;
        Clock::time_point nearest = now + 1s;
        polled.clear();
        polled.push_back({wakeRead_, POLLIN, 0});
        polled.push_back({listener_, POLLIN, 0});
        // Connection i takes slot i + 2 of `polled`, after the pipe and the listener; the loop
        // below relies on this.
        for (const auto& connection : connections) {
            const short events =
                static_cast<short>((connection->wantsRead ? POLLIN : 0) | (connection->wantsWrite ? POLLOUT : 0));
            polled.push_back({connection->transport->fd(), events, 0});
            nearest = std::min(nearest, connection->deadline(limits_));
            moreToDo = moreToDo || connection->moreToDo;
        }
        // Rounded up: a deadline 0.3 ms away gives 1 ms, where rounding down would give 0 and spin
        // until it passed. A deadline already past gives 0.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(std::max(nearest - now, Clock::duration{}));
        // Requests still buffered raise no poll event, so with moreToDo set poll only looks and
        // returns at once.
        if (::poll(polled.data(), polled.size(), moreToDo ? 0 : static_cast<int>(wait.count())) < 0 && errno != EINTR)
            break;
        if (polled[0].revents != 0) break; // stop()

        const Clock::time_point after = Clock::now();
        const size_t existing = connections.size();
        for (size_t i = 0; i < existing; ++i) {
            Connection& connection = *connections[i];
            bool keep = true;
            if (polled[i + 2].revents != 0 || connection.moreToDo) {
                connection.moreToDo = false;
                keep = advance(connection);
            }
            // Checked after advance(), so that a request whose last bytes arrived in this round is
            // answered rather than timed out: the connection has moved on and has a later
            // deadline.
            if (keep && after >= connection.deadline(limits_)) {
                if (connection.phase == Connection::Phase::Reading && connection.requestUnderWay) {
                    // Best effort: the client learns why, if it still listens.
                    const std::string reply =
                        "HTTP/1.1 408 Request Timeout\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                    connection.transport->write(reply.data(), reply.size());
                    if (served_) served_(connection.reader.head().method, connection.reader.head().path, 408);
                }
                keep = false;
            }
            // Only emptied here, because erasing would shift the later connections away from their
            // slots in `polled`.
            if (!keep) connections[i].reset();
        }
        std::erase(connections, nullptr);
        // Last, because accepting appends connections that have no slot in `polled` and may drop
        // others through makeRoom().
        if (polled[1].revents != 0) acceptAll(connections);
    }
}

void HttpFrontEnd::acceptAll(std::vector<std::unique_ptr<Connection>>& connections) {
    for (;;) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            // Out of descriptors, the waiting client would keep the listener readable and poll
            // would return at once, round after round. Dropping a connection frees a descriptor
            // for the retry.
            if ((errno == EMFILE || errno == ENFILE) && !connections.empty()) {
                makeRoom(connections); // the descriptor is taken from the longest idle client
                continue;
            }
            return;
        }
        const int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        // Before adding, so the limit holds: with 256 of 256 in use one is dropped, leaving 255,
        // and the new one makes 256 again.
        if (connections.size() >= limits_.maxConnections) makeRoom(connections);

        auto connection = std::make_unique<Connection>();
        connection->reader = HttpHeadReader(limits_.head);
        connection->transport = tls_ ? tls_->accept(fd) : plainTransport(fd);
        if (!connection->transport) continue;
        connection->lastActive = Clock::now();
        // The TLS handshake counts as the start of the first request.
        connection->requestUnderWay = tls_ != nullptr;
        connection->requestStarted = connection->lastActive;
        connections.push_back(std::move(connection));
    }
}

void HttpFrontEnd::makeRoom(std::vector<std::unique_ptr<Connection>>& connections) {
    // The victim: a connection closing anyway, then the one idle longest, then the request that has
    // taken longest to arrive, then the oldest reply.
    const auto rank = [](const Connection& c) {
        if (c.phase == Connection::Phase::Lingering) return std::pair{0, c.phaseStarted};
        if (c.idle()) return std::pair{1, c.lastActive};
        if (c.phase == Connection::Phase::Reading) return std::pair{2, c.requestStarted};
        return std::pair{3, c.phaseStarted};
    };
    const auto victim = std::min_element(connections.begin(), connections.end(),
                                         [&](const auto& a, const auto& b) { return rank(*a) < rank(*b); });
    if (victim != connections.end()) connections.erase(victim);
}

// Builds the whole reply in `out` and switches to Writing; advance() does the sending. served_ is
// called at this point, so a reported status does not show that the client received the reply.
void HttpFrontEnd::startReply(Connection& connection, HttpReply reply, const HttpRequestHead& head, bool close) {
    std::string& out = connection.out;
    out = fmt::format("HTTP/1.1 {} {}\r\n", reply.status, reasonPhrase(reply.status));
    for (const auto& [name, value] : reply.headers) out += fmt::format("{}: {}\r\n", name, value);
    out += fmt::format("Content-Length: {}\r\n", reply.body.size());
    // HTTP/1.1 keeps a connection open unless told otherwise, while an HTTP/1.0 client has to be
    // told that it stays open.
    if (close)
        out += "Connection: close\r\n";
    else if (head.http10)
        out += "Connection: keep-alive\r\n";
    out += "\r\n";
    if (head.method != "HEAD") out += reply.body;
    connection.sent = 0;
    connection.closeAfterReply = close;
    connection.phase = Connection::Phase::Writing;
    connection.phaseStarted = Clock::now();
    if (served_) served_(head.method, head.path, reply.status);
}

// Loops until the transport would block, the connection is finished or its turn is used up. A
// phase change just continues the loop, so one call can read a request, send its reply and start
// on the next one already buffered.
bool HttpFrontEnd::advance(Connection& connection) {
    char buffer[kReadChunk];
    int answered = 0;
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (connection.phase == Connection::Phase::Reading) {
            if (!connection.in.empty()) {
                const HttpHeadReader::Status status = connection.reader.scan(connection.in);
                if (status == HttpHeadReader::Status::Complete) {
                    // The limit is tested only on a further complete head: eight are answered and
                    // the ninth stays in `in`. With moreToDo set, run() calls again without
                    // waiting for the socket.
                    if (answered == kRequestsPerTurn) {
                        // The reader has consumed this head: read it again on the connection's next turn.
                        connection.reader.reset();
                        connection.moreToDo = true;
                        return true;
                    }
                    ++answered;
                    // A copy, because reset() clears the reader's head while the handler and
                    // startReply() still need it.
                    const HttpRequestHead head = connection.reader.head();
                    connection.in.erase(0, head.size);
                    connection.reader.reset();
                    // An unread body would be taken for the next request head, so a request with
                    // one ends the connection.
                    startReply(connection, handler_(head), head, !head.keepAlive || head.hasBody);
                    continue;
                }
                if (status != HttpHeadReader::Status::Incomplete) {
                    const int code = HttpHeadReader::statusOf(status);
                    HttpReply reply{
                        code, {{"Content-Type", "text/plain; charset=utf-8"}}, fmt::format("{}\n", reasonPhrase(code))};
                    // Where the next request would begin is unknown after a refused head, so
                    // everything buffered is dropped and the connection closes after the reply.
                    const HttpRequestHead head = connection.reader.head();
                    connection.in.clear();
                    startReply(connection, std::move(reply), head, true);
                    continue;
                }
            }
            const IoResult got = connection.transport->read(buffer, sizeof buffer);
            if (got.state == IoResult::State::Closed) return false;
            if (got.state == IoResult::State::WouldBlock) {
                connection.wantsRead = got.wantsRead;
                connection.wantsWrite = got.wantsWrite;
                return true;
            }
            if (!connection.requestUnderWay) {
                connection.requestUnderWay = true;
                connection.requestStarted = now;
            }
            connection.in.append(buffer, got.bytes);
            connection.lastActive = now;
        } else if (connection.phase == Connection::Phase::Writing) {
            while (connection.sent < connection.out.size()) {
                const IoResult put = connection.transport->write(connection.out.data() + connection.sent,
                                                                 connection.out.size() - connection.sent);
                if (put.state == IoResult::State::Closed) return false;
                if (put.state == IoResult::State::WouldBlock) {
                    connection.wantsRead = put.wantsRead;
                    connection.wantsWrite = put.wantsWrite;
                    return true;
                }
                connection.sent += put.bytes;
                connection.lastActive = now;
            }
            connection.out.clear();
            connection.wantsRead = true;
            connection.wantsWrite = false;
            if (connection.closeAfterReply) {
                connection.transport->shutdownWrite();
                connection.phase = Connection::Phase::Lingering;
                connection.phaseStarted = now;
            } else {
                connection.phase = Connection::Phase::Reading;
                // Bytes already buffered belong to a next request, whose time starts now; with
                // none the connection is idle.
                connection.requestUnderWay = !connection.in.empty();
                connection.requestStarted = now;
            }
        } else {
            // Read only to be thrown away, until the client closes, the deadline passes in run(),
            // or more than 64 KiB have come.
            const IoResult got = connection.transport->read(buffer, sizeof buffer);
            if (got.state == IoResult::State::Closed) return false;
            if (got.state == IoResult::State::WouldBlock) {
                connection.wantsRead = got.wantsRead;
                connection.wantsWrite = got.wantsWrite;
                return true;
            }
            connection.lingered += got.bytes;
            if (connection.lingered > kLingerBytes) return false;
        }
    }
}

} // namespace grumb
