// The game against a publishing server that misbehaves in every way a reply can: a scripted server
// on 127.0.0.1 answers each request of the game's real HTTP client with one kind of bad reply. The
// game must keep its frames short, show the error panel, adopt nothing of the bad reply and lose
// nothing of the profile. (The HTTP client's own handling of statuses, body caps, redirects and
// time-outs is tested in tests/platform/http_curl_client_test.cpp.)

#include "core/keys.h"
#include "online/global_time.h"
#include "platform/curl_http_client.h"
#include "support/game_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace grumb {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A TCP server on 127.0.0.1 that reads each request's head and hands the connection to `behave`.
class ScriptedServer {
public:
    // Writes to the connection; false once the peer has gone or the server is stopping.
    using Send = std::function<bool(std::string_view)>;
    using Behaviour = std::function<void(const std::string& requestHead, const Send& send)>;

    // Port 0 asks the kernel for a free port and getsockname reads back which one it gave, so test
    // runs side by side do not collide. The acceptor starts last, when the socket is listening and
    // port_ is set.
    explicit ScriptedServer(Behaviour behave) : behave_(std::move(behave)) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener_, 64) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot start the scripted server");
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    // The acceptor is joined first, so connections_ cannot grow while its threads are joined, and
    // the listener is closed when nobody polls it any more. The socket loops wait in steps of 20
    // ms and check stopping_, which keeps the teardown short.
    ~ScriptedServer() {
        stopping_ = true;
        acceptor_.join();
        std::lock_guard lock(mutex_);
        for (std::thread& t : connections_) t.join();
        close(listener_);
    }
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int port() const { return port_; }
    bool stopping() const { return stopping_; }

private:
    void acceptLoop() {
        while (!stopping_) {
            pollfd ready{listener_, POLLIN, 0};
            if (::poll(&ready, 1, 20) <= 0) continue;
            const int fd = accept(listener_, nullptr, nullptr);
            if (fd < 0) continue;
            std::lock_guard lock(mutex_);
            // A thread per connection lets a held-open reply go on while others are answered.
            // Finished threads stay in the vector until the destructor joins them.
            connections_.emplace_back([this, fd] { serve(fd); });
        }
    }

    void serve(int fd) {
        std::string head;
        char buffer[4096];
        const auto deadline = Clock::now() + 3s;
        // An empty line ends the request's head. A client that closes early, or has not sent it
        // within 3 s, leaves the head incomplete, and then behave_ is not called at all.
        while (head.find("\r\n\r\n") == std::string::npos && !stopping_ && Clock::now() < deadline) {
            pollfd readable{fd, POLLIN, 0};
            if (::poll(&readable, 1, 20) <= 0) continue;
            const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            head.append(buffer, static_cast<size_t>(got));
        }
        const Send send = [this, fd](std::string_view bytes) {
            if (stopping_) return false;
            for (size_t sent = 0; sent < bytes.size();) {
                if (stopping_) return false;
                pollfd writable{fd, POLLOUT, 0};
                if (::poll(&writable, 1, 20) <= 0) continue;
                // MSG_NOSIGNAL turns a write to a closed connection into an error return;
                // otherwise SIGPIPE would end the whole test program. A send may take just part of
                // the bytes, so the loop goes on from `sent`.
                const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) return false;
                sent += static_cast<size_t>(n);
            }
            return true;
        };
        if (head.find("\r\n\r\n") != std::string::npos) behave_(head, send);
        close(fd);
    }

    Behaviour behave_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_ = false;
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> connections_;
};

// Holds the connection open (sending nothing more) until the client gives up or the server stops.
void holdOpen(const ScriptedServer::Send& send) {
    while (send("")) std::this_thread::sleep_for(20ms);
}

// `headers` must be empty or end each line with \r\n, since Content-Length follows directly. The
// length is counted from the body, so the framing is right and the reply is bad only in the way
// its case intends.
std::string reply(const std::string& statusLine, const std::string& headers, const std::string& body) {
    return "HTTP/1.1 " + statusLine + "\r\n" + headers + "Content-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

constexpr const char* kGarbage = "<html>not a time: 9999-99-99 99:99:99</html>";

struct Case {
    const char* what;
    std::function<void(const std::string&, const ScriptedServer::Send&, const ScriptedServer&)> behave;
};

// Each case gets its own server, client and game, so nothing carries over to the next. Declaration
// order sets the lifetimes: the game goes first, then the client it was given by address, then the
// server.
TEST(HostileServer, EveryBadReplyKeepsFramesShortShowsTheErrorPanelAndLosesNothing) {
    const Case cases[] = {
        {"garbage for the time", [](auto&, auto& send, auto&) { send(reply("200 OK", "", kGarbage)); }},
        {"a time in another format",
         [](auto&, auto& send, auto&) { send(reply("200 OK", "", "17.02.2021 09:59:30")); }},
        {"a 100 MB body",
         [](auto&, auto& send, auto&) {
             // 104857600 bytes are 1600 blocks of 64 KiB, 400 times the client's cap of 256 KiB.
             // `send` turns false once the client hangs up, which ends the loop early.
             if (!send("HTTP/1.1 200 OK\r\nContent-Length: 104857600\r\n\r\n")) return;
             const std::string block(64 * 1024, 'x');
             for (int i = 0; i < 1600 && send(block); ++i) {
             }
         }},
        {"an endless chunked body",
         [](auto&, auto& send, auto&) {
             if (!send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n")) return;
             // Chunk sizes are hexadecimal: 8000 announces 32768 bytes, the same as 0x8000. The
             // closing chunk of size 0 never comes.
             const std::string chunk = "8000\r\n" + std::string(0x8000, 'y') + "\r\n";
             while (send(chunk)) {
             }
         }},
        {"a reply that drips a byte at a time",
         [](auto&, auto& send, auto&) {
             // The reply is valid but 77 bytes long: at 300 ms a byte it would take about 23 s,
             // far beyond the 2 s total time-out. Bytes keep arriving, so a limit on idle time
             // alone might not stop it.
             const std::string whole = reply("200 OK", "", "2021-02-17 09:59:30");
             for (const char c : whole) {
                 if (!send(std::string_view(&c, 1))) return;
                 std::this_thread::sleep_for(300ms);
             }
         }},
        {"headers that never end",
         [](auto&, auto& send, auto&) {
             send("HTTP/1.1 200 OK\r\n");
             for (int i = 0; send("X-Pad-" + std::to_string(i) + ": " + std::string(1000, 'p') + "\r\n"); ++i) {
             }
         }},
        {"a redirect loop",
         [](const std::string& head, auto& send, auto&) {
             // Takes the path from the request line, after the four characters of "GET ". For "GET
             // /time HTTP/1.1" the next space is at 9, so 9 - 4 = 5 characters give /time, and the
             // redirect leads back to itself.
             const std::string path = head.substr(4, head.find(' ', 4) - 4);
             send(reply("302 Found", "Location: " + path + "\r\n", ""));
         }},
        {"a redirect to a file",
         [](auto&, auto& send, auto&) {
             send(reply("301 Moved Permanently", "Location: file:///etc/hostname\r\n", ""));
         }},
        {"a redirect to ftp",
         [](auto&, auto& send, auto& server) {
             // Points at this same server's port, so a client that did follow would find something
             // listening rather than a refused connection.
             send(reply("302 Found", "Location: ftp://127.0.0.1:" + std::to_string(server.port()) + "/time\r\n", ""));
         }},
        {"a redirect to gopher",
         [](auto&, auto& send, auto&) { send(reply("302 Found", "Location: gopher://127.0.0.1:70/1\r\n", "")); }},
        {"a 301 without a Location", [](auto&, auto& send, auto&) { send(reply("301 Moved", "", "9.9.9")); }},
        {"a 204 without content",
         [](auto&, auto& send, auto&) { send("HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n"); }},
        {"a 206 with part of a time",
         [](auto&, auto& send, auto&) {
             send(reply("206 Partial Content", "Content-Range: bytes 0-9/19\r\n", "2021-02-17"));
         }},
        {"a 100 Continue and nothing more",
         [](auto&, auto& send, auto&) {
             // 100 is an interim status: the client has to go on waiting for the final reply, so
             // its time-out is what ends the request.
             send("HTTP/1.1 100 Continue\r\n\r\n");
             holdOpen(send);
         }},
        {"a body shorter than announced",
         [](auto&, auto& send, auto&) { send("HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n2021-02-17 09:59:30"); }},
        {"a bad chunk size",
         [](auto&, auto& send, auto&) {
             // zz is not a hexadecimal size, yet a well-formed time follows it, which a client
             // careless about chunks could adopt.
             send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n2021-02-17 09:59:30\r\n0\r\n\r\n");
         }},
        {"no HTTP at all", [](auto&, auto& send, auto&) { send("SSH-2.0-OpenSSH_9.2\r\n\x01\x02\x03\r\n\r\n"); }},
        {"headers cut off", [](auto&, auto& send, auto&) { send("HTTP/1.1 200 OK\r\nContent-Le"); }},
        {"silence", [](auto&, auto& send, auto&) { holdOpen(send); }},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The handler needs the server, which is not there until its constructor has returned. The
        // pointer is filled right after, before the client is created, so no request of the game
        // can find it null.
        ScriptedServer* self = nullptr;
        ScriptedServer server(
            [&](const std::string& head, const ScriptedServer::Send& send) { c.behave(head, send, *self); });
        self = &server;
        // The game's limits, with shorter time-outs so that the slow cases end within seconds.
        CurlHttpClient http(HttpLimits{.connectTimeoutMs = 1000, .totalTimeoutMs = 2000, .maxBodyBytes = 256 * 1024});
        testing::GameFixture game(
            [&](OfflineServices& s) {
                testing::namedPlayer(s);
                s.store.setFloat(keys::RealJeton, 500.0f);
                s.store.setFloat(keys::RealGems, 33.0f);
                s.settings.serverUrl = server.url();
            },
            1, nullptr, &http);
        auto& time = game.controller<GlobalTime>();

        // Frames at the game's pace until the time request has failed, each timed as a whole step.
        auto slowest = Clock::duration::zero();
        // Ten seconds outlast the 2 s time-out. Checking pending() as well keeps the loop going
        // until no request is left open; should the failure never come, the loop still ends and
        // the checks below report it.
        const auto deadline = Clock::now() + 10s;
        while ((time.ERROR == 0 || http.pending() > 0) && Clock::now() < deadline) {
            const auto begin = Clock::now();
            game.frames(1);
            slowest = std::max(slowest, Clock::now() - begin);
            std::this_thread::sleep_for(2ms);
        }
        game.frames(2);
        // The bound lies well under the 1 s and 2 s time-outs, so a frame that blocked on a silent
        // server until then would break it.
        EXPECT_LT(slowest, 250ms) << "a frame waited for the server";
        EXPECT_EQ(time.ERROR, 1) << "the failure is noticed";
        EXPECT_TRUE(game.node("Canvas/ErrorPanel").active) << "and shown";
        EXPECT_EQ(time.Time, "") << "no time is adopted";
        // 9.9.9 is the body sent with the 301 without a Location. The check searches for it
        // instead of comparing, so other text in Versiy does not matter.
        EXPECT_EQ(time.Versiy.find("9.9.9"), std::string::npos) << "nor a version";
        EXPECT_EQ(time.UpdateNew, "");
        EXPECT_EQ(game.store().getFloat(keys::RealJeton), 500.0f);
        EXPECT_EQ(game.store().getFloat(keys::RealGems), 33.0f);
        EXPECT_EQ(game.store().getString(keys::PlayerName), "Tester");
    }
}

} // namespace
} // namespace grumb
