#include "server/publishing_server.h"

#include <fmt/format.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace grumb {
namespace {

constexpr std::string_view timePath = "/Pondelix/TimeGlobal.php";
constexpr std::string_view versionPath = "/Pondelix/VersionGP.txt";
constexpr std::string_view newsPaths[] = {"/Pondelix/NewUpdate(1).txt", "/Pondelix/NewUpdate(2).txt"};
constexpr std::string_view newsPrefix = "/Pondelix/";

std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return std::move(text).str();
}

// A request path as it may go into a log line: no control characters, bounded length.
std::string printable(std::string_view text) {
    constexpr size_t maxLength = 200;
    std::string out;
    for (const char c : text.substr(0, maxLength)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            out += fmt::format("%{:02X}", byte);
        } else {
            out += c;
        }
    }
    if (text.size() > maxLength) out += "...";
    return out;
}

} // namespace

PublishingServer::PublishingServer(PublishingServerOptions options) : options_(std::move(options)) {}

PublishingServer::~PublishingServer() {
    stop();
}

int PublishingServer::start() {
    if (server_) throw std::runtime_error("the publishing server is already running");
    const bool https = !options_.certFile.empty() || !options_.keyFile.empty();
    if (https) {
        auto secure = std::make_unique<httplib::SSLServer>(options_.certFile.c_str(), options_.keyFile.c_str());
        if (!secure->is_valid()) {
            throw std::runtime_error(fmt::format("cannot load the certificate \"{}\" with the key \"{}\"",
                                                 options_.certFile, options_.keyFile));
        }
        server_ = std::move(secure);
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    configure();

    if (options_.port == 0) {
        port_ = server_->bind_to_any_port(options_.bindAddress);
    } else if (server_->bind_to_port(options_.bindAddress, options_.port)) {
        port_ = options_.port;
    } else {
        port_ = -1;
    }
    if (port_ <= 0) {
        server_.reset();
        port_ = 0;
        throw std::runtime_error(fmt::format("cannot listen on {}:{} (address in use or not available)",
                                             options_.bindAddress, options_.port));
    }
    // The socket already listens, so clients may connect before this thread gets to accept them.
    serving_ = true;
    listener_ = std::thread([this] {
        server_->listen_after_bind();
        serving_ = false;
    });
    // The library's stop() does nothing until its accept loop has begun, so a stop() right after
    // start() would wait for ever; wait here for the loop instead (it begins within microseconds).
    while (serving_ && !server_->is_running()) std::this_thread::sleep_for(std::chrono::microseconds(100));
    return port_;
}

void PublishingServer::stop() {
    if (!server_) return;
    server_->stop();
    if (listener_.joinable()) listener_.join();
    server_.reset();
}

bool PublishingServer::running() const {
    return serving_;
}

std::string PublishingServer::baseUrl() const {
    const bool https = !options_.certFile.empty() || !options_.keyFile.empty();
    const bool ipv6 = options_.bindAddress.find(':') != std::string::npos;
    return fmt::format("{}://{}{}{}:{}", https ? "https" : "http", ipv6 ? "[" : "", options_.bindAddress,
                       ipv6 ? "]" : "", port_);
}

void PublishingServer::configure() {
    httplib::Server& server = *server_;
    server.set_payload_max_length(4096); // GET and HEAD carry no body
    // SO_REUSEADDR lets a restarted server take its port back at once; unlike the library's
    // default SO_REUSEPORT it refuses a second server on a port that is in use.
    server.set_socket_options([](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);

    server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        if (request.method == "GET" || request.method == "HEAD") return httplib::Server::HandlerResponse::Unhandled;
        response.status = 405;
        response.set_header("Allow", "GET, HEAD");
        return httplib::Server::HandlerResponse::Handled;
    });

    // One handler for every path (HEAD is routed here as well): the published files are a fixed
    // table, and nothing from the request ever reaches the file system.
    server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string& path = request.path;
        std::optional<std::string> body;
        if (path == timePath) {
            body = formatDateTime(options_.clock.now());
        } else if (path == versionPath) {
            body = options_.versionText;
        } else if (path == newsPaths[0] || path == newsPaths[1]) {
            body = readFile(options_.newsDir / path.substr(newsPrefix.size()));
        }
        if (!body) {
            response.status = 404;
            response.set_content("not found\n", "text/plain; charset=utf-8");
            return;
        }
        response.status = 200;
        response.set_header("Cache-Control", "no-store");
        response.set_content(std::move(*body), "text/plain; charset=utf-8");
    });

    server.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        logRequest(request.method, request.path, response.status);
    });
}

void PublishingServer::logRequest(std::string_view method, std::string_view path, int status) {
    if (!options_.requestLog) return;
    const std::string line =
        fmt::format("{} {} {}", method.empty() ? "-" : printable(method), path.empty() ? "-" : printable(path), status);
    const std::lock_guard lock(logMutex_);
    options_.requestLog(line);
}

} // namespace grumb
