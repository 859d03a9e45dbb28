#include "server/http_front_end.h"

#include "server/file_replies.h"
#include "server/head_deadlines.h"

#include <fmt/format.h>
#include <microhttpd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace grumb {
namespace {

// Descriptors the process keeps for itself beyond its connections: the listener, the threads'
// epoll and wake-up descriptors, the files being sent, the log.
constexpr unsigned kReservedDescriptors = 128;

unsigned descriptorRoom() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return UINT32_MAX;
    return limit.rlim_cur > kReservedDescriptors * 2 ? static_cast<unsigned>(limit.rlim_cur - kReservedDescriptors)
                                                     : static_cast<unsigned>(limit.rlim_cur / 2);
}

// Binds and listens; the front end hands the socket to the library, which closes it at the stop.
int listenOn(const std::string& address, int port, int backlog, int& boundPort) {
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
        if (::bind(fd, candidate->ai_addr, candidate->ai_addrlen) != 0 || ::listen(fd, backlog) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    if (fd < 0) throw cannotListen();
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
    boundPort = bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                                            : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    return fd;
}

// The Date of a reply made now, formatted once a second on each serving thread: the library's own
// would format it for every reply, under the C library's process-wide time zone lock.
struct ReplyDate {
    std::time_t second;
    const char* text;
};

ReplyDate replyDate() {
    thread_local std::time_t formattedSecond = -1;
    thread_local std::string text;
    const std::time_t now = std::time(nullptr);
    if (now != formattedSecond) {
        text = httpDate(now);
        formattedSecond = now;
    }
    return {now, text.c_str()};
}

void addHeaders(MHD_Response* response, const HttpHeaders& headers) {
    for (const auto& [name, value] : headers) MHD_add_response_header(response, name.c_str(), value.c_str());
}

// `close`: the connection closes after this reply.
MHD_Response* responseOf(HttpReply& reply, const char* date, bool close) {
    MHD_Response* response = nullptr;
    if (reply.file.open()) {
        const uint64_t size = reply.file.size();
        response = MHD_create_response_from_fd64(size, reply.file.release());
    } else {
        response = MHD_create_response_from_buffer(reply.body.size(), reply.body.data(), MHD_RESPMEM_MUST_COPY);
    }
    if (!response) return nullptr;
    addHeaders(response, reply.headers);
    if (reply.sharedHeaders) addHeaders(response, *reply.sharedHeaders);
    // Connection before Date: the library forgets a Date set before it and would add its own.
    if (close) MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
    MHD_add_response_header(response, MHD_HTTP_HEADER_DATE, date);
    return response;
}

// The response made for a repeating reply, sent again for the next one that is the same: most
// requests then cost the library no new response.
class LastReply {
public:
    LastReply() = default;
    ~LastReply() { forget(); }
    LastReply(const LastReply&) = delete;
    LastReply& operator=(const LastReply&) = delete;

    // The kept response when `reply` is the same as the one it was made for, within the same second.
    MHD_Response* matching(const HttpReply& reply, std::time_t second) const {
        const bool same = response_ && second == second_ && reply.status == status_ &&
                          reply.sharedHeaders == sharedHeaders_ && reply.body == body_ && reply.headers == headers_;
        return same ? response_ : nullptr;
    }

    // Keeps `response` (made from `reply`, whose content moves here) in place of the last one.
    void keep(HttpReply& reply, MHD_Response* response, std::time_t second) {
        forget();
        response_ = response;
        second_ = second;
        status_ = reply.status;
        sharedHeaders_ = reply.sharedHeaders;
        body_ = std::move(reply.body);
        headers_ = std::move(reply.headers);
    }

    void forget() {
        if (response_) MHD_destroy_response(response_); // the library holds its own count while sending it
        response_ = nullptr;
    }

    const HttpHeaders* sharedHeaders() const { return sharedHeaders_; }

private:
    MHD_Response* response_ = nullptr;
    std::time_t second_ = -1;
    int status_ = 0;
    const HttpHeaders* sharedHeaders_ = nullptr;
    std::string body_;
    HttpHeaders headers_;
};

} // namespace

// The responses one serving thread made for its last repeating replies, one for each set of shared
// headers (each fixed address of the server has its own), whichever connection asked: kept on the
// thread, they stay in its caches, and no other thread touches their counts.
class HttpFrontEnd::ThreadReplies {
public:
    LastReply& slotFor(const HttpHeaders* sharedHeaders) {
        for (LastReply& slot : slots_)
            if (slot.sharedHeaders() == sharedHeaders) return slot;
        return slots_[next_++ % slots_.size()];
    }

private:
    std::array<LastReply, 8> slots_;
    size_t next_ = 0;
};

namespace {

HttpReply plainReply(int status) {
    return {status, {{"Content-Type", "text/plain; charset=utf-8"}}, fmt::format("{}\n", reasonPhrase(status)), {}};
}

} // namespace

std::string_view reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 304:
        return "Not Modified";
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

FileBody::~FileBody() {
    if (fd_ >= 0) ::close(fd_);
}

FileBody& FileBody::operator=(FileBody&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
    }
    return *this;
}

// The library's callbacks; `cls` is the front end.
struct HttpFrontEnd::Callbacks {
    static void connectionChanged(void* cls, MHD_Connection* connection, void** socketContext,
                                  MHD_ConnectionNotificationCode code) {
        auto& deadlines = *static_cast<HttpFrontEnd*>(cls)->deadlines_;
        if (code == MHD_CONNECTION_NOTIFY_STARTED) {
            const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
            *socketContext = info ? deadlines.add(info->connect_fd) : nullptr;
        } else if (*socketContext) {
            deadlines.remove(static_cast<WatchedConnection*>(*socketContext));
            *socketContext = nullptr;
        }
    }

    // Called once the request line is in: keeps the target as sent (the library would decode it and
    // lose what follows an encoded NUL), and starts the head's deadline.
    static void* requestLine(void* cls, const char* uri, MHD_Connection* connection) {
        const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
        auto* watched = info ? static_cast<WatchedConnection*>(info->socket_context) : nullptr;
        if (!watched) return nullptr;
        watched->target.assign(uri);
        watched->answered = false;
        watched->headSeen = false;
        static_cast<HttpFrontEnd*>(cls)->deadlines_->requestStarted(*watched);
        return watched;
    }

    static MHD_Result collectHeader(void* cls, MHD_ValueKind, const char* key, const char* value) {
        static_cast<WatchedConnection*>(cls)->headers.emplace_back(key, value ? value : "");
        return MHD_YES;
    }

    static bool hasBody(MHD_Connection* connection) {
        const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
        return MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_TRANSFER_ENCODING) ||
               (length && std::strcmp(length, "0") != 0);
    }

    static MHD_Result request(void* cls, MHD_Connection* connection, const char* url, const char* method,
                              const char* version, const char*, size_t* uploadSize, void** requestContext) {
        auto* request = static_cast<WatchedConnection*>(*requestContext);
        if (!request) return MHD_NO;
        WatchedConnection& watched = *request;
        if (watched.answered) {
            *uploadSize = 0; // a body after its reply was queued: dropped unread
            return MHD_YES;
        }
        if (!watched.headSeen) {
            watched.headSeen = true;
            HeadDeadlines::headComplete(watched);
            // A body is never read: the reply goes at once, and a reply queued before the request's
            // end closes its connection after it, so that no byte of the body is taken for a request.
            // Without one the reply waits for the library's second call, which keeps the connection.
            if (!hasBody(connection)) return MHD_YES;
        }
        watched.answered = true;
        return answer(*static_cast<HttpFrontEnd*>(cls), connection, watched, url, method, version);
    }

    static MHD_Result answer(HttpFrontEnd& self, MHD_Connection* connection, WatchedConnection& watched,
                             const char* url, const char* method, const char* version) {
        watched.headers.clear();
        MHD_get_connection_values(connection, MHD_HEADER_KIND, &collectHeader, &watched);
        HttpRequestHead head;
        head.method = method;
        head.target = watched.target.empty() ? std::string_view(url) : std::string_view(watched.target);
        head.http10 = std::strcmp(version, MHD_HTTP_VERSION_1_0) == 0;
        head.headers = std::move(watched.headers);
        const auto hosts = std::count_if(head.headers.begin(), head.headers.end(),
                                         [](const auto& header) { return equalsIgnoringCase(header.first, "Host"); });
        // HTTP/1.1 names its host exactly once: with none or two, which host was meant cannot be told.
        // (The library's own check sends its refusal's head twice, so it stays off.)
        const bool badHost = hosts > 1 || (hosts == 0 && !head.http10);
        HttpReply reply;
        if (badHost) {
            reply = plainReply(400);
        } else {
            // Nothing may unwind through the library's C frames: a failing handler is a 500.
            try {
                head.path = requestPath(head.target);
                reply = self.handler_(head);
            } catch (const std::exception&) {
                reply = plainReply(500);
            }
        }
        const int status = reply.status;
        const ReplyDate date = replyDate();
        const bool repeats = reply.repeats && !reply.file.open() && !badHost;
        LastReply* last = repeats ? &self.repliesOfThisThread().slotFor(reply.sharedHeaders) : nullptr;
        MHD_Response* response = last ? last->matching(reply, date.second) : nullptr;
        const bool kept = response != nullptr;
        if (!kept) response = responseOf(reply, date.text, badHost);
        watched.headers = std::move(head.headers); // its room is reused by the next request
        if (!response) return MHD_NO;
        const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(status), response);
        if (repeats && !kept) {
            last->keep(reply, response, date.second);
        } else if (!kept) {
            MHD_destroy_response(response);
        }
        if (self.served_) self.served_(method, badHost ? std::string_view{} : std::string_view(head.path), status);
        return queued;
    }

    static void completed(void* cls, MHD_Connection*, void** requestContext, MHD_RequestTerminationCode) {
        auto* request = static_cast<WatchedConnection*>(*requestContext);
        if (!request) return;
        WatchedConnection& watched = *request;
        watched.answered = false;
        watched.headSeen = false;
        watched.target.clear();
        static_cast<HttpFrontEnd*>(cls)->deadlines_->replyDone(watched);
    }

    // Nothing decoded in place: the handler decodes the target it was sent.
    static size_t keepEscapes(void*, MHD_Connection*, char* text) { return std::strlen(text); }
};

HttpFrontEnd::HttpFrontEnd(HttpServerLimits limits, Handler handler, Served served, std::shared_ptr<const Tls> tls)
    : limits_(limits), handler_(std::move(handler)), served_(std::move(served)), tls_(std::move(tls)) {}

// A std::thread destroyed while joinable ends the process, so the thread has to be joined first.
HttpFrontEnd::~HttpFrontEnd() {
    stop();
}

int HttpFrontEnd::start(const std::string& address, int port) {
    if (running()) throw std::runtime_error("the server is already running");
    int boundPort = 0;
    const int listener = listenOn(address, port, limits_.listenBacklog, boundPort);
    deadlines_ = std::make_unique<HeadDeadlines>(limits_.idleTimeout, limits_.requestTimeout, tls_ == nullptr);

    const unsigned threads =
        limits_.threads > 0 ? limits_.threads : std::clamp(std::thread::hardware_concurrency(), 1u, 64u);
    const unsigned connections = std::max(threads, std::min(limits_.maxConnections, descriptorRoom()));
    std::vector<MHD_OptionItem> options = {
        {MHD_OPTION_LISTEN_SOCKET, listener, nullptr},
        {MHD_OPTION_THREAD_POOL_SIZE, static_cast<intptr_t>(threads), nullptr},
        {MHD_OPTION_CONNECTION_LIMIT, static_cast<intptr_t>(connections), nullptr},
        {MHD_OPTION_PER_IP_CONNECTION_LIMIT, static_cast<intptr_t>(limits_.maxConnectionsPerAddress), nullptr},
        {MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<intptr_t>(limits_.connectionMemory), nullptr},
        {MHD_OPTION_CONNECTION_TIMEOUT, static_cast<intptr_t>(limits_.idleTimeout.count()), nullptr},
        {MHD_OPTION_LISTEN_BACKLOG_SIZE, limits_.listenBacklog, nullptr},
        {MHD_OPTION_NOTIFY_CONNECTION, reinterpret_cast<intptr_t>(&Callbacks::connectionChanged), this},
        {MHD_OPTION_URI_LOG_CALLBACK, reinterpret_cast<intptr_t>(&Callbacks::requestLine), this},
        {MHD_OPTION_NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(&Callbacks::completed), this},
        {MHD_OPTION_UNESCAPE_CALLBACK, reinterpret_cast<intptr_t>(&Callbacks::keepEscapes), nullptr},
    };
    unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_USE_ITC;
    if (tls_) {
        flags |= MHD_USE_TLS;
        options.push_back({MHD_OPTION_HTTPS_MEM_CERT, 0, const_cast<char*>(tls_->certificatePem.c_str())});
        options.push_back({MHD_OPTION_HTTPS_MEM_KEY, 0, const_cast<char*>(tls_->keyPem.c_str())});
        options.push_back({MHD_OPTION_HTTPS_PRIORITIES, 0,
                           const_cast<char*>("NORMAL:-VERS-ALL:+VERS-TLS1.3:+VERS-TLS1.2:%SERVER_PRECEDENCE")});
    }
    options.push_back({MHD_OPTION_END, 0, nullptr});
    daemon_ = MHD_start_daemon(flags, 0, nullptr, nullptr, &Callbacks::request, this, MHD_OPTION_ARRAY, options.data(),
                               MHD_OPTION_END);
    if (!daemon_) {
        ::close(listener);
        deadlines_.reset();
        throw std::runtime_error(tls_ ? "cannot serve HTTPS with this certificate and key (do they match?)"
                                      : "cannot start the server's threads");
    }
    return boundPort;
}

void HttpFrontEnd::stop() {
    if (!daemon_) return;
    MHD_stop_daemon(daemon_); // joins the serving threads
    daemon_ = nullptr;
    deadlines_.reset();
    const std::lock_guard lock(threadRepliesMutex_);
    threadReplies_.clear();
}

// A serving thread belongs to one daemon for its whole life, so its first request here makes its
// replies, and they go at the stop, after the thread has been joined.
HttpFrontEnd::ThreadReplies& HttpFrontEnd::repliesOfThisThread() {
    thread_local ThreadReplies* mine = nullptr;
    thread_local const HttpFrontEnd* owner = nullptr;
    if (owner != this || !mine) {
        const std::lock_guard lock(threadRepliesMutex_);
        mine = threadReplies_.emplace_back(std::make_unique<ThreadReplies>()).get();
        owner = this;
    }
    return *mine;
}

} // namespace grumb
