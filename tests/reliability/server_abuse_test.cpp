// grumb-server under hostile clients: header floods, a thousand clients that drip a request a line at
// a time (from one address and from many), idle connections, clients that ask for the largest web
// file and never read it, a flood of TLS handshakes. Memory must stay bounded and a well-behaved
// player, from an address of its own, must be answered promptly all along; a slow link downloads the
// whole web build. Every client runs on 127.0.0.0/8, bounded in count and time.

#include "server/test_certificate.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// What the server may hold at its peak. Built with AddressSanitizer (the test and the server are
// built alike) it also keeps shadow memory and a quarantine of freed blocks, so it gets more room;
// an unbounded server still goes far past either (gigabytes).
#if defined(__SANITIZE_ADDRESS__)
constexpr long kMemoryBoundKb = 400 * 1024;
#else
constexpr long kMemoryBoundKb = 100 * 1024;
#endif

// grumb-server on a free port; its output goes to a file so that a busy request log never blocks it.
class ServerUnderTest {
public:
    explicit ServerUnderTest(const grumb::testing::TempFolder& folder, std::vector<std::string> extra = {})
        : log_(folder / "server.log") {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> args = {GRUMB_SERVER_BINARY, "--port", "0", "--version", "9.9.9"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, GRUMB_SERVER_BINARY, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        const std::regex listening(R"(listening on https?://127\.0\.0\.1:(\d+))");
        for (const auto deadline = Clock::now() + 10s; pid_ > 0 && port_ == 0 && Clock::now() < deadline;) {
            std::smatch match;
            const std::string text = grumb::testing::readWholeFile(log_);
            if (std::regex_search(text, match, listening))
                port_ = std::stoi(match[1]);
            else
                std::this_thread::sleep_for(10ms);
        }
    }
    ~ServerUnderTest() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }

    int port() const { return port_; }
    // The most memory the process has held so far, in kilobytes.
    long peakResidentKb() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
        return -1;
    }

private:
    std::filesystem::path log_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// The players' address; the attackers come from 127.0.0.2 on, as they would from other hosts.
constexpr uint32_t kPlayerAddress = INADDR_LOOPBACK;

uint32_t attackerAddress(int index, int addresses) {
    return INADDR_LOOPBACK + 1 + static_cast<uint32_t>(index % addresses);
}

int connectTo(int port, bool nonBlocking, uint32_t from = kPlayerAddress, int receiveBuffer = 0) {
    const int fd = socket(AF_INET, SOCK_STREAM | (nonBlocking ? SOCK_NONBLOCK : 0), 0);
    if (fd < 0) return -1;
    if (receiveBuffer > 0) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(from);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS)) {
        close(fd);
        return -1;
    }
    return fd;
}

// Room for a thousand clients and the server's replies to them in this process.
void raiseDescriptorLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

// A good client's tries under each attack: the slowest but one must be quick.
constexpr size_t kTries = 100;

// The 99th percentile of the tries (the slowest but one in a hundred).
Clock::duration percentile99(std::vector<Clock::duration> times) {
    std::sort(times.begin(), times.end());
    return times[std::min(times.size() - 1, times.size() * 99 / 100)];
}

// A well-behaved client: a fresh connection, one GET, the whole reply. Its duration, or a minute
// when no proper reply came.
Clock::duration timedGoodRequest(int port, uint32_t from = kPlayerAddress) {
    const auto start = Clock::now();
    const int fd = connectTo(port, false, from);
    if (fd < 0) return 60s;
    const int yes = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    const std::string request = "GET /Pondelix/VersionGP.txt HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string reply;
    char buffer[1024];
    pollfd readable{fd, POLLIN, 0};
    while (poll(&readable, 1, 2000) > 0) {
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        reply.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    const bool good = reply.starts_with("HTTP/1.1 200 OK") && reply.ends_with("\r\n\r\n9.9.9");
    return good ? Clock::now() - start : Clock::duration(60s);
}

// Hostile clients on one thread, spread over `addresses` source addresses. Each reconnects a little
// while after the server drops it.
class HostileClients {
public:
    enum class Kind { Flood, Drip, Idle, NonReader };

    HostileClients(int port, std::vector<Kind> kinds, int addresses = 1) : port_(port) {
        for (size_t i = 0; i < kinds.size(); ++i)
            clients_.push_back({kinds[i], -1, attackerAddress(static_cast<int>(i), addresses), {}, false});
        thread_ = std::thread([this] { run(); });
    }
    ~HostileClients() {
        stop_ = true;
        thread_.join();
        for (const Client& client : clients_)
            if (client.fd >= 0) close(client.fd);
    }
    long reconnects() const { return reconnects_; }

private:
    struct Client {
        Kind kind;
        int fd;
        uint32_t from;
        Clock::time_point next; // the next drip, or the next try to connect
        bool asked = false;     // the request (or its first line) has gone
    };

    static constexpr auto kDripEvery = 200ms;
    static constexpr auto kReconnectAfter = 20ms;

    void run() {
        std::string flood = "GET /Pondelix/VersionGP.txt HTTP/1.1\r\n";
        while (flood.size() < 64 * 1024) flood += "X-Flood: yyyyyyyyyyyyyyyy\r\n";
        const std::string_view bigFile = "GET /index.data HTTP/1.1\r\nHost: x\r\n\r\n";
        char sink[16 * 1024];
        while (!stop_) {
            const auto now = Clock::now();
            for (Client& client : clients_) {
                if (client.fd < 0) {
                    if (now < client.next) continue;
                    // A small receive buffer, as a client that means to hold the server's replies would
                    // use: the kernel keeps little for it.
                    client.fd = connectTo(port_, true, client.from, client.kind == Kind::NonReader ? 4096 : 0);
                    ++reconnects_;
                    client.asked = false;
                    client.next = now + 10ms; // the connection is made by then
                    continue;
                }
                // A flood sends at every turn; the others wake at their own pace, so that a thousand of
                // them cost the test machine little.
                if (client.kind != Kind::Flood && now < client.next) continue;
                bool closed = false;
                if (client.kind == Kind::Flood) {
                    const ssize_t sent = send(client.fd, flood.data(), flood.size(), MSG_NOSIGNAL);
                    closed = sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != ENOTCONN;
                } else if (client.kind != Kind::Idle && !(client.asked && client.kind == Kind::NonReader)) {
                    // Its first turn after the connection is made asks; a drip then adds a header line
                    // each turn and never ends its head.
                    std::string_view piece =
                        client.kind == Kind::NonReader ? bigFile : "GET /Pondelix/VersionGP.txt HTTP/1.1\r\n";
                    if (client.asked) piece = "X-Drip: 1\r\n";
                    const ssize_t sent = send(client.fd, piece.data(), piece.size(), MSG_NOSIGNAL);
                    closed = sent < 0 && errno != EAGAIN && errno != ENOTCONN;
                    client.asked = client.asked || sent > 0;
                }
                client.next = now + kDripEvery;
                if (client.kind != Kind::NonReader) {
                    const ssize_t got = recv(client.fd, sink, sizeof sink, MSG_DONTWAIT);
                    closed = closed || got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
                } else {
                    // Never reads; only notices the server closing.
                    pollfd hangup{client.fd, 0, 0};
                    closed = closed || (poll(&hangup, 1, 0) > 0 && (hangup.revents & (POLLHUP | POLLERR)));
                }
                if (closed) {
                    close(client.fd);
                    client.fd = -1;
                    client.next = now + kReconnectAfter;
                }
            }
            std::this_thread::sleep_for(2ms);
        }
    }

    int port_;
    std::vector<Client> clients_;
    std::atomic<bool> stop_ = false;
    std::atomic<long> reconnects_ = 0;
    std::thread thread_;
};

std::vector<HostileClients::Kind> mix(int flood, int drip, int idle, int nonReaders = 0) {
    std::vector<HostileClients::Kind> kinds;
    kinds.insert(kinds.end(), flood, HostileClients::Kind::Flood);
    kinds.insert(kinds.end(), drip, HostileClients::Kind::Drip);
    kinds.insert(kinds.end(), idle, HostileClients::Kind::Idle);
    kinds.insert(kinds.end(), nonReaders, HostileClients::Kind::NonReader);
    return kinds;
}

// The largest file of the test's web build: a few megabytes, so the tests stay quick.
constexpr size_t kBigFileBytes = 6 * 1024 * 1024;

std::string webBuild(const grumb::testing::TempFolder& folder) {
    std::filesystem::create_directories(folder / "web");
    folder.write("web/index.html", "<!doctype html>game");
    std::string data(kBigFileBytes, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 7919) >> 5);
    folder.write("web/index.data", data);
    return (folder / "web").string();
}

TEST(GrumbServerAbuse, FloodsDripsAndCrowdsNeitherExhaustItNorShutOutAGoodClient) {
    raiseDescriptorLimit();
    grumb::testing::TempFolder folder;
    ServerUnderTest server(folder, {"--web", webBuild(folder)});
    ASSERT_GT(server.port(), 0) << "grumb-server did not start";

    const struct {
        const char* name;
        std::vector<HostileClients::Kind> kinds;
        int addresses;
    } attacks[] = {
        {"64 header floods", mix(64, 0, 0), 1},
        {"64 mixed", mix(22, 21, 21), 1},
        {"1000 drips from one address", mix(0, 1000, 0), 1},
        {"1000 drips from 64 addresses", mix(0, 1000, 0), 64},
        {"300 idle connections and 20 drips from 64 addresses", mix(0, 20, 300), 64},
        {"400 clients of the largest file that never read", mix(0, 0, 0, 400), 64},
    };
    for (const auto& attack : attacks) {
        HostileClients hostile(server.port(), attack.kinds, attack.addresses);
        std::this_thread::sleep_for(500ms); // let the attack get going
        std::vector<Clock::duration> times;
        for (const auto end = Clock::now() + 10s; times.size() < kTries && Clock::now() < end;
             std::this_thread::sleep_for(10ms))
            times.push_back(timedGoodRequest(server.port()));
        ASSERT_EQ(times.size(), kTries) << attack.name << ": too few good requests to judge";
        EXPECT_LT(*std::max_element(times.begin(), times.end()), 2s)
            << attack.name << ": a good request went unanswered";
        EXPECT_LT(percentile99(times), 100ms) << attack.name;
        ::testing::Test::RecordProperty(
            attack.name,
            std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(percentile99(times)).count()));
    }
    ::testing::Test::RecordProperty("peak_rss_kb", std::to_string(server.peakResidentKb()));
    EXPECT_LT(server.peakResidentKb(), kMemoryBoundKb) << "memory grew under the attacks";
}

TEST(GrumbServerAbuse, AFloodOfTlsHandshakesLeavesRoomForAPlayer) {
    grumb::testing::TempFolder folder;
    const std::string cert = folder.write("cert.pem", grumb::test::localhostCertificate).string();
    const std::string key = folder.write("key.pem", grumb::test::localhostPrivateKey).string();
    ServerUnderTest server(folder, {"--cert", cert, "--key", key});
    ASSERT_GT(server.port(), 0) << "grumb-server did not start";

    // Each flooding thread opens a connection, completes the handshake, asks once and hangs up, as
    // fast as it can.
    std::atomic<bool> stop = false;
    std::atomic<long> handshakes = 0;
    std::vector<std::thread> flood;
    for (int i = 0; i < 2; ++i)
        flood.emplace_back([&] {
            while (!stop) {
                httplib::SSLClient client("127.0.0.1", server.port());
                client.enable_server_certificate_verification(false);
                client.set_tcp_nodelay(true);
                client.set_connection_timeout(2s);
                if (client.Get("/Pondelix/VersionGP.txt")) ++handshakes;
            }
        });
    std::this_thread::sleep_for(300ms);
    std::vector<Clock::duration> times;
    for (const auto end = Clock::now() + 10s; times.size() < kTries && Clock::now() < end;
         std::this_thread::sleep_for(10ms)) {
        const auto start = Clock::now();
        httplib::SSLClient player("127.0.0.1", server.port());
        player.enable_server_certificate_verification(false);
        player.set_tcp_nodelay(true);
        const auto reply = player.Get("/Pondelix/VersionGP.txt");
        times.push_back(reply && reply->body == "9.9.9" ? Clock::now() - start : Clock::duration(60s));
    }
    stop = true;
    for (std::thread& thread : flood) thread.join();
    ::testing::Test::RecordProperty("handshakes", std::to_string(handshakes));
    ::testing::Test::RecordProperty(
        "player_p99_us",
        std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(percentile99(times)).count()));
    EXPECT_GT(handshakes, 100) << "the flood did not get going";
    ASSERT_EQ(times.size(), kTries);
    EXPECT_LT(percentile99(times), 100ms);
    EXPECT_LT(server.peakResidentKb(), kMemoryBoundKb);
}

TEST(GrumbServerAbuse, ASlowLinkDownloadsTheWholeWebBuild) {
    // 1 MB/s, a phone's link: the download takes longer than any time-out on a request, and moves.
    grumb::testing::TempFolder folder;
    ServerUnderTest server(folder, {"--web", webBuild(folder)});
    ASSERT_GT(server.port(), 0) << "grumb-server did not start";
    const int fd = connectTo(server.port(), false, kPlayerAddress, 64 * 1024);
    ASSERT_GE(fd, 0);
    const std::string request = "GET /index.data HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    constexpr size_t kBytesPerSecond = 1024 * 1024;
    constexpr size_t kChunk = 32 * 1024;
    std::string reply;
    std::vector<char> buffer(kChunk);
    const auto start = Clock::now();
    pollfd readable{fd, POLLIN, 0};
    while (Clock::now() - start < 20s && poll(&readable, 1, 10000) > 0) {
        const ssize_t got = recv(fd, buffer.data(), buffer.size(), 0);
        if (got <= 0) break;
        reply.append(buffer.data(), static_cast<size_t>(got));
        // Paced: the bytes so far may not run ahead of the link's rate.
        std::this_thread::sleep_until(start + std::chrono::microseconds(reply.size() * 1'000'000 / kBytesPerSecond));
    }
    close(fd);
    const size_t head = reply.find("\r\n\r\n");
    ASSERT_NE(head, std::string::npos);
    EXPECT_TRUE(reply.starts_with("HTTP/1.1 200")) << reply.substr(0, 80);
    EXPECT_EQ(reply.size() - head - 4, kBigFileBytes) << "the download was cut";
    EXPECT_GT(Clock::now() - start, 5s) << "the link was not slow";
}

TEST(GrumbServerAbuse, ABurstOfConnectionsIsAnsweredWithoutWaitingForASynRetry) {
    // With a short listen backlog, connections past it are dropped by the kernel and retried by the
    // client a whole second later; with a real one, a burst is answered at once.
    grumb::testing::TempFolder folder;
    ServerUnderTest server(folder);
    ASSERT_GT(server.port(), 0) << "grumb-server did not start";
    constexpr int kBurst = 200;
    std::vector<std::thread> clients;
    std::vector<Clock::duration> times(kBurst);
    std::atomic<int> ready = 0;
    std::atomic<bool> go = false;
    for (int i = 0; i < kBurst; ++i)
        clients.emplace_back([&, i] {
            ++ready;
            while (!go) std::this_thread::yield();
            // Many players at once, from many addresses (a few from each).
            times[static_cast<size_t>(i)] = timedGoodRequest(server.port(), attackerAddress(i, 64));
        });
    while (ready < kBurst) std::this_thread::yield();
    go = true;
    for (std::thread& client : clients) client.join();
    std::sort(times.begin(), times.end());
    EXPECT_LT(times.back(), 10s) << "a request of the burst went unanswered";
    EXPECT_LT(times[times.size() / 2], 500ms);
    EXPECT_LT(times[times.size() * 9 / 10], 900ms) << "connections waited for a retry";
}

} // namespace
