/*
 * Answers HTTP requests from a fixed table of text addresses and, when a web folder is set, from a
 * list of its files. The constructor builds the table and the header lists; start() lists the
 * folder, loads the certificate and gives HttpFrontEnd two callbacks, one to answer and one to
 * log. A request passes through answer() to answerPath(), which checks the method, then the text
 * table, then the file list, and otherwise gives the 404 reply. Replies point at header lists
 * owned by this object, so those lists must not change while the front end runs.
 */
#include "server/publishing_server.h"

#include "server/file_replies.h"

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace grumb {
namespace {

constexpr std::string_view timePath = "/Pondelix/TimeGlobal.php";
constexpr std::string_view versionPath = "/Pondelix/VersionGP.txt";
constexpr std::string_view calendarPath = "/Pondelix/Calendar.json";
constexpr std::string_view newsPaths[] = {"/Pondelix/NewUpdate(1).txt", "/Pondelix/NewUpdate(2).txt"};
// Cut off by length to get the file name under newsDir: "/Pondelix/NewUpdate(1).txt" leaves
// "NewUpdate(1).txt". The closing slash belongs to it, because a remainder starting with '/' would
// be an absolute path and replace newsDir in the join.
constexpr std::string_view newsPrefix = "/Pondelix/";

// Gives nullopt only when the file cannot be opened; an empty file gives an empty string. Nothing
// is cached, so a changed news text shows at the next request.
std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return std::move(text).str();
}

// Appends a request's method or path as it may go into a log line: no control characters, bounded
// length; "-" for none.
void appendPrintable(fmt::memory_buffer& out, std::string_view text) {
    constexpr size_t maxLength = 200;
    if (text.empty()) out.push_back('-');
    // The limit counts input bytes, so 200 control characters come out as 600 characters plus the
    // dots. A line feed becomes "%0A" and cannot split the log line.
    for (const char c : text.substr(0, maxLength)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            fmt::format_to(std::back_inserter(out), "%{:02X}", byte);
        } else {
            out.push_back(c);
        }
    }
    if (text.size() > maxLength) out.append(std::string_view("..."));
}

} // namespace

// The table's functions capture this and read options_ at each request, so they are tied to this
// one object.
PublishingServer::PublishingServer(PublishingServerOptions options) : options_(std::move(options)) {
    // The game's own addresses. Another text is one more line here.
    textAddresses_ = {
        {timePath, [this] { return std::optional<std::string>(formatDateTime(options_.clock.now())); }},
        {versionPath, [this] { return std::optional<std::string>(options_.versionText); }},
        {newsPaths[0], [this] { return readFile(options_.newsDir / newsPaths[0].substr(newsPrefix.size())); }},
        {newsPaths[1], [this] { return readFile(options_.newsDir / newsPaths[1].substr(newsPrefix.size())); }},
        // Without a published calendar the address answers 404.
        {calendarPath,
         [this] {
             return options_.calendarText.empty() ? std::nullopt : std::optional<std::string>(options_.calendarText);
         },
         "application/json"},
    };
    everyReplyHeaders_ = {{"Access-Control-Allow-Origin", "*"}, {"Access-Control-Expose-Headers", "Date"}};
    if (!options_.webDir.empty()) {
        // Cross-origin isolation: the web build's threads need SharedArrayBuffer.
        everyReplyHeaders_.insert(everyReplyHeaders_.end(), {{"Cross-Origin-Opener-Policy", "same-origin"},
                                                             {"Cross-Origin-Embedder-Policy", "require-corp"},
                                                             {"Cross-Origin-Resource-Policy", "same-origin"}});
    }
    // Copies everyReplyHeaders_ as it stands, so that list has to be complete before the first
    // call.
    const auto withEveryReplyHeaders = [this](HttpHeaders headers) {
        headers.insert(headers.end(), everyReplyHeaders_.begin(), everyReplyHeaders_.end());
        return headers;
    };
    // Replies keep pointers to these lists, so textAddresses_ must not grow or be reassigned once
    // serving has begun.
    for (TextAddress& address : textAddresses_)
        address.headers =
            withEveryReplyHeaders({{"Content-Type", std::string(address.contentType)}, {"Cache-Control", "no-store"}});
    notFoundHeaders_ = withEveryReplyHeaders({{"Content-Type", "text/plain; charset=utf-8"}});
}

// The callbacks held by HttpFrontEnd use this, so serving has to end before any member is
// destroyed.
PublishingServer::~PublishingServer() {
    stop();
}

// server_ is set only after a successful bind, so a failed start() can simply be tried again. The
// web folder is listed anew at each start.
int PublishingServer::start() {
    if (server_) throw std::runtime_error("the publishing server is already running");
    // One of the two files is enough to ask for HTTPS: if the other is not set, reading it fails
    // and start() throws instead of falling back to plain HTTP.
    const bool https = !options_.certFile.empty() || !options_.keyFile.empty();
    if (!options_.webDir.empty()) webFiles_ = StaticFiles::scan(options_.webDir);
    std::shared_ptr<const HttpFrontEnd::Tls> tls;
    if (https) {
        auto certificate = readFile(options_.certFile);
        auto key = readFile(options_.keyFile);
        if (!certificate || !key)
            throw std::runtime_error(fmt::format("cannot load the certificate \"{}\" with the key \"{}\"",
                                                 options_.certFile, options_.keyFile));
        tls = std::make_shared<const HttpFrontEnd::Tls>(HttpFrontEnd::Tls{std::move(*certificate), std::move(*key)});
    }
    auto server = std::make_unique<HttpFrontEnd>(
        options_.limits, [this](const HttpRequestHead& request) { return answer(request); },
        [this](std::string_view method, std::string_view path, int status) { logRequest(method, path, status); },
        std::move(tls));
    try {
        port_ = server->start(options_.bindAddress, options_.port);
    } catch (const std::runtime_error& error) {
        // With HTTPS the failure may come from the certificate as well as from the address, so the
        // message below names both files.
        if (!https) throw;
        throw std::runtime_error(fmt::format("{}: the certificate \"{}\" with the key \"{}\"", error.what(),
                                             options_.certFile, options_.keyFile));
    }
    server_ = std::move(server);
    return port_;
}

// Does nothing when not started, so the destructor can call it after an explicit stop(). Resetting
// server_ is what lets start() run again.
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
    // Fills in for replies without a list of their own, such as the 405. The text and 404 lists
    // already had these headers merged in by the constructor.
    if (!reply.sharedHeaders) reply.sharedHeaders = &everyReplyHeaders_;
    return reply;
}

HttpReply PublishingServer::answerPath(const HttpRequestHead& request) const {
    // Checked before the path, so a POST to an unknown address gets 405 and not 404.
    if (request.method != "GET" && request.method != "HEAD")
        return {
            405, {{"Allow", "GET, HEAD"}, {"Content-Type", "text/plain; charset=utf-8"}}, "method not allowed\n", {}};
    const std::string& path = request.path;
    for (const TextAddress& address : textAddresses_) {
        if (path != address.path) continue;
        std::optional<std::string> body = address.text();
        // Reached when a news file cannot be opened or no calendar is published.
        if (!body) return notFound();
        // The same text for everyone, so each connection sends its last such reply again while the
        // text (and the second) stays the same.
        return {200, {}, std::move(*body), {}, &address.headers, true};
    }
    // The text table comes first, so a web build file with the same path as a text address is not
    // served. Without webDir the list is empty and the lookup finds nothing.
    if (const StaticFile* file = webFiles_.find(path)) return fileReply(webFiles_, path, *file, request);
    return notFound();
}

HttpReply PublishingServer::notFound() const {
    return {404, {}, "not found\n", {}, &notFoundHeaders_, true};
}

void PublishingServer::logRequest(std::string_view method, std::string_view path, int status) {
    if (!options_.requestLog) return;
    // Made on the stack outside any lock: the serving threads only meet in the log itself.
    fmt::memory_buffer line;
    appendPrintable(line, method);
    line.push_back(' ');
    appendPrintable(line, path);
    fmt::format_to(std::back_inserter(line), " {}", status);
    // The view points into the stack buffer, so requestLog must copy whatever it keeps after
    // returning.
    options_.requestLog(std::string_view(line.data(), line.size()));
}

} // namespace grumb
