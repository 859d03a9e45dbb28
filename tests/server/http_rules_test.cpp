// The HTTP rules clients and proxies rely on, sent as raw bytes: a Date on every reply, Host
// required once, absolute-form targets, HEAD without a body, and request bodies never taken for
// requests.
#include "server/publishing_server.h"

#include "server/file_replies.h"
#include "server/local_sockets.h"
#include "support/temp_folder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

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

// A server on a free port publishing version 2.0.0 and the news in `news`.
PublishingServerOptions versionTwoOn(const testing::TempFolder& news) {
    PublishingServerOptions options;
    options.port = 0;
    options.versionText = "2.0.0";
    options.newsDir = news.path();
    return options;
}

TEST(HttpRules, DateHostAbsoluteFormHeadAndBodyFraming) {
    testing::TempFolder news;
    PublishingServerOptions options = versionTwoOn(news);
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

// One reply of a raw stream: its head, and its body as long as its Content-Length says (none for
// the reply to a HEAD).
struct RawReply {
    std::string head;
    std::string body;
};

// The whole replies at the start of what came back on a kept-alive connection, `heads[i]` true
// for a HEAD.
std::vector<RawReply> splitReplies(std::string_view stream, const std::vector<bool>& heads) {
    std::vector<RawReply> replies;
    for (const bool head : heads) {
        const size_t end = stream.find("\r\n\r\n");
        if (end == std::string_view::npos) break;
        RawReply reply{std::string(stream.substr(0, end + 2)), {}};
        const size_t length = head ? 0 : std::stoul("0" + headerOf(reply.head, "Content-Length"));
        if (stream.size() < end + 4 + length) break;
        reply.body = std::string(stream.substr(end + 4, length));
        stream.remove_prefix(end + 4 + length);
        replies.push_back(std::move(reply));
    }
    return replies;
}

// Sends `request` on `connection` and reads until the replies it asks for are in (or nothing more
// comes for two seconds).
std::vector<RawReply> exchange(test::RawConnection& connection, std::string_view request,
                               const std::vector<bool>& heads) {
    connection.send(request);
    std::string stream;
    std::vector<RawReply> replies;
    while (replies.size() < heads.size()) {
        const std::string more = connection.receive();
        if (more.empty()) break;
        stream += more;
        replies = splitReplies(stream, heads);
    }
    return replies;
}

TEST(HttpRules, RepeatedRepliesOnOneConnectionFollowTheirTextAndTheSecond) {
    // A clock that runs a million times too fast: every time request gets another text, while the
    // version stays the same; one connection sends them all, as a kept-alive client does.
    testing::TempFolder news;
    PublishingServerOptions options = versionTwoOn(news);
    options.clock = ServerClock(DateTime{2027, 1, 1, 0, 0, 0}, 1'000'000.0);
    PublishingServer server(options);
    const int port = server.start();
    test::RawConnection connection(port);

    const std::string time = "GET /Pondelix/TimeGlobal.php HTTP/1.1\r\nHost: x\r\n\r\n";
    const std::string version = "GET /Pondelix/VersionGP.txt HTTP/1.1\r\nHost: x\r\n\r\n";
    const std::string versionHead = "HEAD /Pondelix/VersionGP.txt HTTP/1.1\r\nHost: x\r\n\r\n";
    const std::string missing = "GET /nothing HTTP/1.1\r\nHost: x\r\n\r\n";
    std::vector<RawReply> first;
    for (const std::string& request : {time, time, version, versionHead, version, missing, versionHead}) {
        const bool head = request == versionHead;
        const auto replies = exchange(connection, request, {head});
        ASSERT_EQ(replies.size(), 1u) << request;
        first.push_back(replies[0]);
    }
    EXPECT_NE(first[0].body, first[1].body) << "the clock's text moved on";
    EXPECT_EQ(first[1].body.size(), 19u);
    for (const size_t i : {2, 4}) EXPECT_EQ(first[i].body, "2.0.0");
    for (const size_t i : {3, 6}) {
        EXPECT_TRUE(first[i].head.starts_with("HTTP/1.1 200")) << first[i].head;
        EXPECT_EQ(headerOf(first[i].head, "Content-Length"), "5") << "HEAD tells the length of GET";
    }
    EXPECT_TRUE(first[5].head.starts_with("HTTP/1.1 404")) << first[5].head;
    for (const RawReply& reply : first) {
        EXPECT_EQ(count(reply.head, "\r\nDate: "), 1u) << reply.head;
        EXPECT_EQ(headerOf(reply.head, "Access-Control-Allow-Origin"), "*") << reply.head;
    }
    // Pipelined the same way: each reply whole, a HEAD's without its body.
    const auto pipelined = exchange(connection, version + versionHead + version + time, {false, true, false, false});
    ASSERT_EQ(pipelined.size(), 4u);
    EXPECT_EQ(pipelined[0].body, "2.0.0");
    EXPECT_EQ(pipelined[2].body, "2.0.0");
    EXPECT_TRUE(pipelined[3].head.starts_with("HTTP/1.1 200")) << pipelined[3].head;

    // A second later the same text carries the new second's Date.
    const std::string firstDate = headerOf(first[4].head, "Date");
    while (httpDate(std::time(nullptr)) == firstDate) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto later = exchange(connection, version, {false});
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].body, "2.0.0");
    EXPECT_GT(*parseHttpDate(headerOf(later[0].head, "Date")), *parseHttpDate(firstDate));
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
