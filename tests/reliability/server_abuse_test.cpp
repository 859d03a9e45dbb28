// grumb-server under hostile clients: header floods, clients that drip a request a line at a time,
// idle connections past the cap. Memory must stay bounded and a well-behaved client must be
// answered promptly all along.

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <spawn.h>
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
    explicit ServerUnderTest(const grumb::testing::TempFolder& folder) : log_(folder / "server.log") {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> args = {GRUMB_SERVER_BINARY, "--port", "0", "--version", "9.9.9"};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, GRUMB_SERVER_BINARY, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        const std::regex listening(R"(listening on http://127\.0\.0\.1:(\d+))");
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

int connectTo(int port, bool nonBlocking) {
    const int fd = socket(AF_INET, SOCK_STREAM | (nonBlocking ? SOCK_NONBLOCK : 0), 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS) {
        close(fd);
        return -1;
    }
    return fd;
}

// A well-behaved client: a fresh connection, one GET, the whole reply. Its duration, or a minute
// when no proper reply came.
Clock::duration timedGoodRequest(int port) {
    const auto start = Clock::now();
    const int fd = connectTo(port, false);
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

// Hostile clients on one thread. Each kind reconnects whenever the server drops it.
class HostileClients {
public:
    enum class Kind { Flood, Drip, Idle };

    HostileClients(int port, std::vector<Kind> kinds) : port_(port) {
        for (const Kind kind : kinds) clients_.push_back({kind, -1, {}});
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
        Clock::time_point nextDrip;
    };

    void run() {
        std::string flood = "GET /Pondelix/VersionGP.txt HTTP/1.1\r\n";
        while (flood.size() < 64 * 1024) flood += "X-Flood: yyyyyyyyyyyyyyyy\r\n";
        char sink[16 * 1024];
        while (!stop_) {
            const auto now = Clock::now();
            for (Client& client : clients_) {
                if (client.fd < 0) {
                    client.fd = connectTo(port_, true);
                    ++reconnects_;
                    if (client.kind == Kind::Drip) {
                        send(client.fd, "GET /Pondelix/VersionGP.txt HTTP/1.1\r\n", 38, MSG_NOSIGNAL);
                        client.nextDrip = now + 200ms;
                    }
                    continue;
                }
                bool closed = false;
                if (client.kind == Kind::Flood) {
                    const ssize_t sent = send(client.fd, flood.data() + 38, flood.size() - 38, MSG_NOSIGNAL);
                    closed = sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK;
                } else if (client.kind == Kind::Drip && now >= client.nextDrip) {
                    closed = send(client.fd, "X-Drip: 1\r\n", 11, MSG_NOSIGNAL) < 0 && errno != EAGAIN;
                    client.nextDrip = now + 200ms;
                }
                const ssize_t got = recv(client.fd, sink, sizeof sink, MSG_DONTWAIT);
                closed = closed || got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
                if (closed) {
                    close(client.fd);
                    client.fd = -1;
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

std::vector<HostileClients::Kind> mix(int flood, int drip, int idle) {
    std::vector<HostileClients::Kind> kinds;
    kinds.insert(kinds.end(), flood, HostileClients::Kind::Flood);
    kinds.insert(kinds.end(), drip, HostileClients::Kind::Drip);
    kinds.insert(kinds.end(), idle, HostileClients::Kind::Idle);
    return kinds;
}

TEST(GrumbServerAbuse, FloodsDripsAndCrowdsNeitherExhaustItNorShutOutAGoodClient) {
    grumb::testing::TempFolder folder;
    ServerUnderTest server(folder);
    ASSERT_GT(server.port(), 0) << "grumb-server did not start";

    const struct {
        const char* name;
        std::vector<HostileClients::Kind> kinds;
    } attacks[] = {
        {"64 header floods", mix(64, 0, 0)},
        {"64 drips", mix(0, 64, 0)},
        {"64 mixed", mix(22, 21, 21)},
        // Past the connection cap: the server drops the longest idle to let new clients in.
        {"300 idle connections and 20 drips", mix(0, 20, 300)},
    };
    for (const auto& attack : attacks) {
        HostileClients hostile(server.port(), attack.kinds);
        std::this_thread::sleep_for(300ms); // let the attack get going
        std::vector<Clock::duration> times;
        for (const auto end = Clock::now() + 1500ms; Clock::now() < end; std::this_thread::sleep_for(20ms))
            times.push_back(timedGoodRequest(server.port()));
        ASSERT_GE(times.size(), 20u) << attack.name << ": too few good requests to judge";
        std::sort(times.begin(), times.end());
        const auto median = times[times.size() / 2];
        EXPECT_LT(times.back(), 1s) << attack.name << ": a good request went unanswered";
        // A loaded test machine may stall any one request; the typical one must stay quick.
        EXPECT_LT(median, 100ms) << attack.name;
        EXPECT_LT(times[times.size() * 9 / 10], 100ms) << attack.name;
    }
    EXPECT_LT(server.peakResidentKb(), kMemoryBoundKb) << "memory grew under the attacks";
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
            times[static_cast<size_t>(i)] = timedGoodRequest(server.port());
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
