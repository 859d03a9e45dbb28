// The HTTP rules clients and proxies rely on, sent as raw bytes: a Date on every reply, Host
// required once, absolute-form targets, HEAD without a body, and request bodies never taken for
// requests.
#include "server/publishing_server.h"

#include "server/file_replies.h"
#include "server/local_sockets.h"
#include "support/temp_folder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>

namespace grumb {
namespace {

size_t count(std::string_view text, std::string_view part) {
    size_t found = 0;
    for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++found;
    return found;
}

// The value of a header in a raw reply; empty when missing.
std::string headerOf(std::string_view reply, std::string_view name) {
    const size_t at = reply.find("\r\n" + std::string(name) + ": ");
    if (at == std::string_view::npos) return {};
    const size_t start = at + 4 + name.size();
    return std::string(reply.substr(start, reply.find("\r\n", start) - start));
}

// What follows the first reply's head.
std::string_view bodyOf(std::string_view reply) {
    const size_t end = reply.find("\r\n\r\n");
    return end == std::string_view::npos ? std::string_view{} : reply.substr(end + 4);
}

TEST(HttpRules, DateHostAbsoluteFormHeadAndBodyFraming) {
    testing::TempFolder news;
    PublishingServerOptions options;
    options.port = 0;
    options.versionText = "2.0.0";
    options.newsDir = news.path();
    PublishingServer server(options);
    const int port = server.start();

    const std::string get = "GET /Pondelix/VersionGP.txt HTTP/1.1\r\n";
    const std::string close = "Connection: close\r\n\r\n";
    const std::string pipelinedTime = "GET /Pondelix/TimeGlobal.php HTTP/1.1\r\nHost: x\r\n\r\n";
    const struct {
        const char* name;
        std::string request;
        std::string_view statusLine;
        std::optional<std::string_view> body; // nothing: not checked
        size_t replies = 1;
    } cases[] = {
        {"origin form", get + "Host: x\r\n" + close, "HTTP/1.1 200 OK", "2.0.0"},
        {"no Host in HTTP/1.1", get + close, "HTTP/1.1 400", {}},
        {"two Hosts", get + "Host: x\r\nHost: y\r\n" + close, "HTTP/1.1 400", {}},
        {"two Hosts, one empty", get + "Host: x\r\nHost:\r\n" + close, "HTTP/1.1 400", {}},
        {"HTTP/1.0 needs no Host", "GET /Pondelix/VersionGP.txt HTTP/1.0\r\n\r\n", "HTTP/1.1 200 OK", "2.0.0"},
        {"absolute form", "GET http://game.example/Pondelix/VersionGP.txt HTTP/1.1\r\nHost: x\r\n" + close,
         "HTTP/1.1 200 OK", "2.0.0"},
        {"absolute form, port, query, upper case",
         "GET HTTP://game.example:8080/Pondelix/VersionGP.txt?v=1 HTTP/1.1\r\nHost: x\r\n" + close, "HTTP/1.1 200 OK",
         "2.0.0"},
        {"absolute form without a path", "GET http://game.example HTTP/1.1\r\nHost: x\r\n" + close, "HTTP/1.1 404", {}},
        {"HEAD: the length, no body", "HEAD /Pondelix/VersionGP.txt HTTP/1.1\r\nHost: x\r\n" + close, "HTTP/1.1 200 OK",
         ""},
        {"HEAD of a missing file", "HEAD /nothing HTTP/1.1\r\nHost: x\r\n" + close, "HTTP/1.1 404", ""},
        {"a body holding a request",
         "POST /Pondelix/VersionGP.txt HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(pipelinedTime.size()) +
             "\r\n\r\n" + pipelinedTime,
         "HTTP/1.1 405",
         {}},
        {"a GET body holding a request",
         get + "Host: x\r\nContent-Length: " + std::to_string(pipelinedTime.size()) + "\r\n\r\n" + pipelinedTime,
         "HTTP/1.1 200 OK", "2.0.0"},
        {"a chunked body holding a request",
         get + "Host: x\r\nTransfer-Encoding: chunked\r\n\r\n" + fmt::format("{:x}\r\n", pipelinedTime.size()) +
             pipelinedTime + "\r\n0\r\n\r\n",
         "HTTP/1.1 200 OK", "2.0.0"},
        {"pipelined requests, each answered",
         get + "Host: x\r\n\r\n" + get + "Host: x\r\n" + close,
         "HTTP/1.1 200 OK",
         {},
         2},
    };
    for (const auto& c : cases) {
        const std::string reply = test::rawExchange(port, c.request, 2000, true);
        EXPECT_TRUE(reply.starts_with(c.statusLine)) << c.name << ": " << reply.substr(0, 60);
        EXPECT_EQ(count(reply, "\r\nDate: "), c.replies) << c.name << ": " << reply;
        if (c.body && c.replies == 1) {
            EXPECT_EQ(bodyOf(reply), *c.body) << c.name;
        }
        // Every reply tells the server's time as an HTTP date (within a minute of the test's clock).
        const auto date = parseHttpDate(headerOf(reply, "Date"));
        ASSERT_TRUE(date) << c.name << ": " << reply.substr(0, 200);
        EXPECT_LT(std::abs(*date - std::time(nullptr)), 60) << c.name;
    }
}

TEST(HttpRules, AFailingHandlerIsAServerErrorAndServingGoesOn) {
    int calls = 0;
    HttpFrontEnd frontEnd(
        {},
        [&](const HttpRequestHead& request) -> HttpReply {
            if (++calls == 1) throw std::runtime_error("broken");
            return {200, {}, std::string(request.path), {}};
        },
        nullptr, nullptr);
    const int port = frontEnd.start("127.0.0.1", 0);
    const std::string request = "GET /again HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    EXPECT_TRUE(test::rawExchange(port, request).starts_with("HTTP/1.1 500")) << "the first request";
    const std::string second = test::rawExchange(port, request, 2000, true);
    EXPECT_TRUE(second.starts_with("HTTP/1.1 200")) << second;
    EXPECT_EQ(bodyOf(second), "/again");
}

TEST(HttpRules, HttpDatesRoundTripAndOtherFormsAreRefused) {
    EXPECT_EQ(httpDate(784111777), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(parseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"), 784111777);
    for (const char* bad :
         {"", "Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994", "Sun, 06 Nov 1994 08:49:37 UTC",
          "Sun, 6 Nov 1994 08:49:37 GMT ", "Sun, 06 Xyz 1994 08:49:37 GMT"})
        EXPECT_FALSE(parseHttpDate(bad)) << bad;
}

TEST(HttpRules, AcceptEncodingHonoursQualitiesAndTheWildcard) {
    const struct {
        const char* header;
        bool gzip;
        bool br;
    } cases[] = {
        {"", false, false},
        {"gzip, deflate, br", true, true},
        {"gzip;q=0.5, br;q=0", true, false},
        {"GZIP", true, false},
        {"*", true, true},
        {"*, gzip;q=0", false, true},
        {"identity", false, false},
        {"br;q=0.000, gzip ; q=1.0", true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(acceptsEncoding(c.header, "gzip"), c.gzip) << c.header;
        EXPECT_EQ(acceptsEncoding(c.header, "br"), c.br) << c.header;
    }
}

} // namespace
} // namespace grumb
