#pragma once

#include "server/http_front_end.h"
#include "server/server_clock.h"
#include "server/static_files.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace grumb {

struct PublishingServerOptions {
    std::string bindAddress = "127.0.0.1";
    int port = 8080; // 0 picks a free port
    std::string versionText = GRUMB_VERSION_TEXT;
    std::filesystem::path newsDir = GRUMB_DEFAULT_NEWS_DIR; // holds "NewUpdate(1).txt" and "NewUpdate(2).txt"
    ServerClock clock;                                      // default: the machine's local time
    // The published season and event dates (writeCalendar's document); empty: none published (404).
    std::string calendarText;
    std::string certFile; // both set: serve HTTPS
    std::string keyFile;
    // Receives one line per request, "GET /path 200"; called from the server's threads, several at once.
    std::function<void(std::string_view)> requestLog;
    HttpServerLimits limits;
    // Set: the game's web build is served from this folder beside the game's own addresses, and every
    // reply carries the cross-origin isolation headers (COOP/COEP) its threads need.
    std::filesystem::path webDir;
};

// The maker's publishing server: the server time, the published version text, the what's-new
// texts and the season and event calendar (and, when asked, the game's web build), over HTTP(S)
// GET and HEAD. Every reply allows any origin to read it (CORS), the Date header included, so a web
// build served elsewhere can use it. Serves on its own threads between start() and stop(), so tests
// run it in-process.
class PublishingServer {
public:
    explicit PublishingServer(PublishingServerOptions options);
    ~PublishingServer(); // stops
    PublishingServer(const PublishingServer&) = delete;
    PublishingServer& operator=(const PublishingServer&) = delete;

    // Binds and starts serving; returns the bound port. Throws std::runtime_error saying why when
    // the certificate cannot be loaded, the web folder cannot be listed or the address cannot be bound.
    int start();
    // Stops accepting, finishes the requests under way and joins the server's threads.
    void stop();
    // True from a successful start() until stop(), or until serving ends by itself.
    bool running() const;

    int port() const { return port_; }
    // "http://127.0.0.1:PORT" (or https), for clients and the start-up line.
    std::string baseUrl() const;

private:
    // One of the game's own addresses: a text made when it is asked for; nothing answers 404.
    struct TextAddress {
        std::string_view path;
        std::function<std::optional<std::string>()> text;
        std::string_view contentType = "text/plain; charset=utf-8";
        HttpHeaders headers{}; // its replies' headers, made once
    };

    HttpReply answer(const HttpRequestHead& request) const;
    HttpReply answerPath(const HttpRequestHead& request) const;
    HttpReply notFound() const;
    void logRequest(std::string_view method, std::string_view path, int status);

    PublishingServerOptions options_;
    std::vector<TextAddress> textAddresses_;
    HttpHeaders everyReplyHeaders_; // CORS, and the isolation headers when serving the web build
    HttpHeaders notFoundHeaders_;
    StaticFiles webFiles_;
    std::unique_ptr<HttpFrontEnd> server_;
    int port_ = 0;
};

} // namespace grumb
