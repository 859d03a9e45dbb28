#include "server/publishing_server.h"

#include "server/local_sockets.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace grumb {
namespace {

using namespace std::chrono_literals;

// A real-time source the test moves by hand, read from the server's threads.
class ManualSteadyClock {
public:
    std::chrono::steady_clock::time_point now() const {
        return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(nanoseconds_.load()));
    }
    void advance(std::chrono::nanoseconds step) { nanoseconds_ += step.count(); }
    // The returned function keeps a pointer to this object, so the clock must outlive the options
    // and the server that hold the function.
    ServerClock::SteadyNow source() {
        return [this] { return now(); };
    }

private:
    std::atomic<int64_t> nanoseconds_{1'000'000'000};
};

class PublishingServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        news.write("NewUpdate(1).txt", "Новое в версии 2.0");
        news.write("NewUpdate(2).txt", "New in version 2.0\nsecond line");
        options.port = 0;
        options.versionText = "2.0.0";
        options.newsDir = news.path();
        options.clock = ServerClock(DateTime{2021, 2, 15, 9, 59, 50}, 60.0, realTime.source());
        options.requestLog = [this](std::string_view line) {
            const std::lock_guard lock(logMutex);
            logLines.emplace_back(line);
        };
    }

    // Builds the server from the options as they stand, so a test must change them before this
    // call. With port 0 the system picks a free port, and start() returns the one to connect to.
    httplib::Client start() {
        port = server.emplace(options).start();
        return httplib::Client("127.0.0.1", port);
    }

    static std::string get(httplib::Client& client, const std::string& path, int expectedStatus = 200) {
        const httplib::Result result = client.Get(path);
        if (!result) {
            // ADD_FAILURE is used because the ASSERT macros of gtest return without a value and do
            // not compile in a function that returns a string. The empty body lets the calling
            // test go on.
            ADD_FAILURE() << path << ": no response";
            return {};
        }
        EXPECT_EQ(result->status, expectedStatus) << path;
        return result->body;
    }

    testing::TempFolder news;
    ManualSteadyClock realTime;
    PublishingServerOptions options;
    std::mutex logMutex;
    std::vector<std::string> logLines; // written by the server's threads; read after the stop
    // Empty until start(). Declared after the clock source and the log lines that its threads use,
    // so it is destroyed before them.
    std::optional<PublishingServer> server;
    int port = 0;
};

TEST_F(PublishingServerTest, ServesTimeVersionAndNewsAsPlainText) {
    httplib::Client client = start();
    const auto time = client.Get("/Pondelix/TimeGlobal.php");
    ASSERT_TRUE(time);
    EXPECT_EQ(time->status, 200);
    EXPECT_EQ(time->body, "2021-02-15 09:59:50");
    EXPECT_EQ(time->get_header_value("Content-Type"), "text/plain; charset=utf-8");

    EXPECT_EQ(get(client, "/Pondelix/VersionGP.txt"), "2.0.0");
    EXPECT_EQ(get(client, "/Pondelix/NewUpdate(1).txt"), "Новое в версии 2.0");
    EXPECT_EQ(get(client, "/Pondelix/NewUpdate(2).txt"), "New in version 2.0\nsecond line");
}

TEST_F(PublishingServerTest, NewsAddressesMayEncodeTheirParentheses) {
    httplib::Client client = start();
    EXPECT_EQ(get(client, "/Pondelix/NewUpdate%281%29.txt"), "Новое в версии 2.0");
    EXPECT_EQ(get(client, "/Pondelix/NewUpdate%282%29.txt"), "New in version 2.0\nsecond line");
    EXPECT_EQ(get(client, "/Pondelix/NewUpdate(1%29.txt"), "Новое в версии 2.0");
}

TEST_F(PublishingServerTest, AnythingElseIsNotFound) {
    // Both files are arranged before the start. A known news address whose file is gone gives 404,
    // and secret.txt lies in the news folder itself, so its 404 shows that being in the folder is
    // not enough to be served. Dot segments, %2F and a trailing %00 must not be folded into a
    // valid address either.
    std::filesystem::remove(news.path() / "NewUpdate(2).txt");
    news.write("secret.txt", "must not leak");
    httplib::Client client = start();
    for (const char* path : {"/", "/Pondelix/", "/Pondelix/NewUpdate(3).txt", "/Pondelix/NewUpdate(2).txt",
                             "/Pondelix/NewUpdate(1).txt/", "/pondelix/versiongp.txt", "/Pondelix/VersionGP.txt%00",
                             "/Pondelix/../Pondelix/VersionGP.txt", "/Pondelix/..%2Fsecret.txt", "/Pondelix/secret.txt",
                             "/Pondelix/NewUpdate(1).txt%2F..%2F..%2Fsecret.txt", "/TimeGlobal.php"}) {
        get(client, path, 404);
    }
}

TEST_F(PublishingServerTest, AnswersHeadButRefusesOtherMethods) {
    httplib::Client client = start();
    const auto head = client.Head("/Pondelix/VersionGP.txt");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    EXPECT_EQ(head->body, "");
    EXPECT_EQ(head->get_header_value("Content-Length"), "5");

    const auto post = client.Post("/Pondelix/VersionGP.txt", "x", "text/plain");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 405);
    EXPECT_EQ(post->get_header_value("Allow"), "GET, HEAD");
    const auto del = client.Delete("/Pondelix/VersionGP.txt");
    ASSERT_TRUE(del);
    EXPECT_EQ(del->status, 405);
}

TEST_F(PublishingServerTest, ClockRunsFromItsStartAtItsRate) {
    httplib::Client client = start();
    EXPECT_EQ(get(client, "/Pondelix/TimeGlobal.php"), "2021-02-15 09:59:50");
    realTime.advance(10s); // 60 times faster: ten minutes
    EXPECT_EQ(get(client, "/Pondelix/TimeGlobal.php"), "2021-02-15 10:09:50");
    realTime.advance(999ms); // 59.94 s: whole seconds only
    EXPECT_EQ(get(client, "/Pondelix/TimeGlobal.php"), "2021-02-15 10:10:49");
    realTime.advance(24h); // 60 days, across the end of February
    // The 60 days split into 13 left in February 2021, 31 of March and 16 of April, and the time
    // of day stays the same.
    EXPECT_EQ(get(client, "/Pondelix/TimeGlobal.php"), "2021-04-16 10:10:49");
}

TEST_F(PublishingServerTest, WithoutAStartTheClockIsTheMachinesLocalTime) {
    options.clock = ServerClock();
    httplib::Client client = start();
    // The served second must lie between readings taken before and after the request; comparing
    // with a single reading would fail whenever a second ticks over in between.
    const auto before = toUnixSeconds(ServerClock::localNow());
    const auto served = parseDateTime(get(client, "/Pondelix/TimeGlobal.php"));
    const auto after = toUnixSeconds(ServerClock::localNow());
    ASSERT_TRUE(served);
    EXPECT_GE(toUnixSeconds(*served), before);
    EXPECT_LE(toUnixSeconds(*served), after);
}

TEST_F(PublishingServerTest, LogsMethodPathAndStatusOfEachRequest) {
    httplib::Client client = start();
    get(client, "/Pondelix/VersionGP.txt");
    get(client, "/Pondelix/NewUpdate%281%29.txt");
    get(client, "/nothing%0Ahere", 404);
    client.Post("/Pondelix/VersionGP.txt", "x", "text/plain");
    server->stop(); // joins the server's threads, so every line has been written
    // The news address is logged decoded, with its parentheses, while the unknown one keeps its
    // %0A, so an encoded line break does not split a log entry. One client sends the requests in
    // turn, which fixes the order.
    EXPECT_EQ(logLines,
              (std::vector<std::string>{"GET /Pondelix/VersionGP.txt 200", "GET /Pondelix/NewUpdate(1).txt 200",
                                        "GET /nothing%0Ahere 404", "POST /Pondelix/VersionGP.txt 405"}));
}

TEST_F(PublishingServerTest, AnswersMalformedAndOversizedRequestsAndCarriesOn) {
    httplib::Client client = start();
    const std::string manyHeaders = [] {
        std::string request = "GET /Pondelix/VersionGP.txt HTTP/1.1\r\nHost: x\r\n";
        for (int i = 0; i < 5000; ++i) request += "X-" + std::to_string(i) + ": y\r\n";
        return request + "\r\n";
    }();
    // Each is refused with the status that says why, or, for what cannot even be read as a request,
    // by closing the connection: never a reply of the game's.
    const struct {
        std::string request;
        std::string_view statusLine; // empty: a 400 or the connection closed
    } cases[] = {
        {"GARBAGE\r\n\r\n", ""},
        {"GET\r\n\r\n", ""},
        {std::string("\0\xff\xfe\r\n\r\n", 7), ""},
        {"GET /Pondelix/VersionGP.txt HTTP/9.9\r\nHost: x\r\n\r\n", "HTTP/1.1 505 HTTP Version Not Supported"},
        {"GET /" + std::string(100'000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 414 URI Too Long"},
        {"GET /Pondelix/VersionGP.txt HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(200'000, 'a') + "\r\n\r\n",
         "HTTP/1.1 431 Request Header Fields Too Large"},
        {manyHeaders, "HTTP/1.1 431 Request Header Fields Too Large"},
        {"GET /%zz%%%2 HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 404 Not Found"},
        {"GET ../../etc/passwd HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 404 Not Found"},
    };
    for (const auto& c : cases) {
        const std::string reply = test::rawExchange(port, c.request);
        if (c.statusLine.empty()) {
            EXPECT_TRUE(reply.empty() || reply.starts_with("HTTP/1.1 400"))
                << c.request.substr(0, 40) << " -> " << reply;
        } else {
            EXPECT_TRUE(reply.starts_with(c.statusLine)) << c.request.substr(0, 40) << " -> " << reply.substr(0, 40);
        }
    }
    EXPECT_EQ(get(client, "/Pondelix/VersionGP.txt"), "2.0.0");
}

TEST_F(PublishingServerTest, KeepAliveRequestsAreNotHeldBackByDelayedAcknowledgements) {
    // A reply written in pieces without TCP_NODELAY waits for the client's delayed ACK, about
    // 40 ms a request; twenty requests on one connection then take the best part of a second.
    httplib::Client client = start();
    client.set_keep_alive(true);
    get(client, "/Pondelix/VersionGP.txt");
    // The median request, so that a busy machine's stray slow request cannot decide the outcome.
    std::vector<std::chrono::steady_clock::duration> took;
    for (int i = 0; i < 21; ++i) {
        const auto start = std::chrono::steady_clock::now();
        get(client, "/Pondelix/VersionGP.txt");
        took.push_back(std::chrono::steady_clock::now() - start);
    }
    // Of 21 samples the median is index 10, with ten on each side; nth_element places it without
    // sorting the rest. The 25 ms bound lies below the 40 ms of a delayed acknowledgement, so the
    // test fails if the typical reply is held back.
    std::nth_element(took.begin(), took.begin() + 10, took.end());
    EXPECT_LT(took[10], 25ms);
}

// Connects to 127.0.0.1:port; -1 when refused.
int openConnection(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    close(fd);
    return -1;
}

// True when the server closed the connection within `timeoutMs` (what it sent first is dropped).
bool closedByServer(int fd, int timeoutMs) {
    char buffer[512];
    pollfd readable{fd, POLLIN, 0};
    // The timeout starts over after each piece received. A recv of 0 (an orderly close) or an
    // error such as a reset counts as closed; one full timeout of silence ends the loop with
    // false.
    while (poll(&readable, 1, timeoutMs) > 0) {
        if (recv(fd, buffer, sizeof buffer, 0) <= 0) return true;
    }
    return false;
}

TEST_F(PublishingServerTest, EveryPipelinedRequestIsAnsweredPastOneConnectionsTurn) {
    // A connection gets a turn of a few requests before the others; the request that ends a turn must
    // still be answered on the next one, not left until it times out.
    start();
    const int fd = openConnection(port);
    ASSERT_GE(fd, 0);
    std::string requests;
    for (int i = 0; i < 20; ++i) requests += "GET /Pondelix/VersionGP.txt HTTP/1.1\r\nHost: x\r\n\r\n";
    ASSERT_EQ(send(fd, requests.data(), requests.size(), MSG_NOSIGNAL), static_cast<ssize_t>(requests.size()));
    std::string replies;
    char buffer[4096];
    pollfd readable{fd, POLLIN, 0};
    // Counts over everything received so far, since a status line can be split between two reads.
    const auto countOk = [&] {
        size_t count = 0;
        for (size_t at = replies.find("HTTP/1.1 200"); at != std::string::npos;
             at = replies.find("HTTP/1.1 200", at + 1))
            ++count;
        return count;
    };
    // A 408 means that a request was left until it timed out, so the loop ends early and the count
    // below fails. Otherwise it ends with the twentieth reply, a close or ten seconds of silence.
    while (countOk() < 20 && replies.find("HTTP/1.1 408") == std::string::npos && poll(&readable, 1, 10000) > 0) {
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        replies.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    EXPECT_EQ(countOk(), 20u) << replies.substr(0, 300);
}

TEST_F(PublishingServerTest, AWholeRequestMustArriveInTimeHoweverItDrips) {
    options.limits.requestTimeout = 400ms;
    start();
    const int fd = openConnection(port);
    ASSERT_GE(fd, 0);
    const auto begin = std::chrono::steady_clock::now();
    send(fd, "GET /Pondelix/VersionGP.txt HTTP/1.1\r\n", 38, MSG_NOSIGNAL);
    // A header line every 100 ms: each line is quick, the request as a whole is not.
    bool closed = false;
    // closedByServer doubles as the 100 ms pause. With 400 ms for the whole request the close is
    // due after about four lines; if each line restarted the limit, all twenty would pass in about
    // 2 s with the connection still open.
    for (int line = 0; line < 20 && !closed; ++line) {
        send(fd, "X-Drip: 1\r\n", 11, MSG_NOSIGNAL);
        closed = closedByServer(fd, 100);
    }
    EXPECT_TRUE(closed);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 1500ms);
    close(fd);
}

// Connects from `from` (a 127.0.0.x address) to 127.0.0.1:port; -1 when refused.
int openConnectionFrom(const char* from, int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
        connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        return fd;
    close(fd);
    return -1;
}

TEST_F(PublishingServerTest, OneAddressCannotTakeTheRoomOfTheOthers) {
    options.limits.maxConnectionsPerAddress = 4;
    options.limits.threads = 2;
    httplib::Client client = start();
    std::vector<int> crowd;
    for (int i = 0; i < 6; ++i) crowd.push_back(openConnectionFrom("127.0.0.2", port));
    std::this_thread::sleep_for(100ms);
    // The connections past the address's share are closed at once; the first four stay.
    int closed = 0;
    for (const int fd : crowd) closed += closedByServer(fd, 200) ? 1 : 0;
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(get(client, "/Pondelix/VersionGP.txt"), "2.0.0") << "another address is served all along";
    for (const int fd : crowd) close(fd);
    // Once they are gone, the address has its room back.
    std::this_thread::sleep_for(100ms);
    const int again = openConnectionFrom("127.0.0.2", port);
    const std::string request = "GET /Pondelix/VersionGP.txt HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    send(again, request.data(), request.size(), MSG_NOSIGNAL);
    char reply[16] = {};
    pollfd readable{again, POLLIN, 0};
    ASSERT_GT(poll(&readable, 1, 2000), 0);
    EXPECT_GT(recv(again, reply, sizeof reply - 1, 0), 0);
    EXPECT_TRUE(std::string_view(reply).starts_with("HTTP/1.1 200")) << reply;
    close(again);
}

TEST_F(PublishingServerTest, StopsCleanlyAndReportsATakenPort) {
    httplib::Client client = start();
    PublishingServerOptions samePort = options;
    // Port 0 would give the second server a free port of its own; the first one's real port
    // provokes the clash, which is expected from start() and not from the constructor.
    samePort.port = port;
    PublishingServer second(samePort);
    EXPECT_THROW(second.start(), std::runtime_error);

    EXPECT_TRUE(server->running());
    server->stop();
    EXPECT_FALSE(server->running());
    EXPECT_FALSE(client.Get("/Pondelix/VersionGP.txt"));
}

} // namespace
} // namespace grumb
