#include "server/publishing_server.h"

#include <fmt/format.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace grumb {
namespace {

constexpr std::string_view timePath = "/Pondelix/TimeGlobal.php";
constexpr std::string_view versionPath = "/Pondelix/VersionGP.txt";
constexpr std::string_view calendarPath = "/Pondelix/Calendar.json";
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
    if (!options_.webDir.empty()) webFiles_ = StaticFiles::scan(options_.webDir);
    std::shared_ptr<const TlsContext> tls;
    if (https) tls = std::make_shared<const TlsContext>(options_.certFile, options_.keyFile);
    auto server = std::make_unique<HttpFrontEnd>(
        options_.limits, [this](const HttpRequestHead& request) { return answer(request); },
        [this](std::string_view method, std::string_view path, int status) { logRequest(method, path, status); },
        std::move(tls));
    port_ = server->start(options_.bindAddress, options_.port);
    server_ = std::move(server);
    return port_;
}

void PublishingServer::stop() {
    if (!server_) return;
    server_->stop();
    server_.reset();
}

bool PublishingServer::running() const {
    return server_ && server_->running();
}

std::string PublishingServer::baseUrl() const {
    const bool https = !options_.certFile.empty() || !options_.keyFile.empty();
    const bool ipv6 = options_.bindAddress.find(':') != std::string::npos;
    return fmt::format("{}://{}{}{}:{}", https ? "https" : "http", ipv6 ? "[" : "", options_.bindAddress,
                       ipv6 ? "]" : "", port_);
}

// One answer for every path: the published files are a fixed table, the web build a list made at
// start, and nothing from the request ever reaches the file system.
HttpReply PublishingServer::answer(const HttpRequestHead& request) const {
    HttpReply reply = answerPath(request);
    reply.headers.emplace_back("Access-Control-Allow-Origin", "*");
    reply.headers.emplace_back("Access-Control-Expose-Headers", "Date");
    if (!options_.webDir.empty()) {
        // Cross-origin isolation: the web build's threads need SharedArrayBuffer.
        reply.headers.emplace_back("Cross-Origin-Opener-Policy", "same-origin");
        reply.headers.emplace_back("Cross-Origin-Embedder-Policy", "require-corp");
        reply.headers.emplace_back("Cross-Origin-Resource-Policy", "same-origin");
    }
    return reply;
}

HttpReply PublishingServer::answerPath(const HttpRequestHead& request) const {
    if (request.method != "GET" && request.method != "HEAD")
        return {405, {{"Allow", "GET, HEAD"}, {"Content-Type", "text/plain; charset=utf-8"}}, "method not allowed\n"};
    const std::string& path = request.path;
    std::optional<std::string> body;
    if (path == timePath) {
        body = formatDateTime(options_.clock.now());
    } else if (path == versionPath) {
        body = options_.versionText;
    } else if (path == calendarPath && !options_.calendarText.empty()) {
        return {200, {{"Content-Type", "application/json"}, {"Cache-Control", "no-store"}}, options_.calendarText};
    } else if (path == newsPaths[0] || path == newsPaths[1]) {
        body = readFile(options_.newsDir / path.substr(newsPrefix.size()));
    } else if (const StaticFile* file = webFiles_.find(path)) {
        if (auto content = readFile(file->path)) {
            // The build changes with each rebuild under the same names: the browser asks again.
            return {200, {{"Content-Type", file->contentType}, {"Cache-Control", "no-cache"}}, std::move(*content)};
        }
    }
    if (!body) return {404, {{"Content-Type", "text/plain; charset=utf-8"}}, "not found\n"};
    return {200, {{"Content-Type", "text/plain; charset=utf-8"}, {"Cache-Control", "no-store"}}, std::move(*body)};
}

void PublishingServer::logRequest(std::string_view method, std::string_view path, int status) {
    if (!options_.requestLog) return;
    options_.requestLog(fmt::format("{} {} {}", method.empty() ? "-" : printable(method),
                                    path.empty() ? "-" : printable(path), status));
}

} // namespace grumb
