/*
 * Starts the grumb-server program as a child process and learns its address from the first line it
 * prints, since with port 0 the number is settled only at start. The constructor returns once that
 * line has been read, so the address is ready from then on. Stopping ends the process first and
 * then closes the pipe; the destructor takes the same path.
 */
#include "e2e/clocked_server.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <stdexcept>
#include <string_view>
#include <vector>

extern char** environ;

namespace grumb::e2e {

ClockedServer::ClockedServer(const std::string& clock) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> args = {GRUMB_SERVER_BINARY, "--bind", "127.0.0.1",    "--port",  "0",
                                     "--clock",           clock,    "--clock-rate", "0.000001"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&pid_, GRUMB_SERVER_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy of the write end closed, read reports the end as soon as the server
    // exits, instead of the loop waiting out its ten seconds.
    close(out[1]);
    stdout_ = out[0];
    if (spawned != 0) throw std::runtime_error("cannot start " GRUMB_SERVER_BINARY);

    // The first line names the address: "grumb-server listening on http://127.0.0.1:PORT".
    std::string output;
    constexpr std::string_view kListening = "listening on ";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (output.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd readable{stdout_, POLLIN, 0};
        if (poll(&readable, 1, 100) <= 0) continue;
        char buffer[256];
        const ssize_t count = read(stdout_, buffer, sizeof buffer);
        if (count <= 0) break;
        output.append(buffer, static_cast<size_t>(count));
    }
    const size_t at = output.find(kListening);
    const size_t end = output.find('\n');
    if (at == std::string::npos || end == std::string::npos) {
        // A constructor that throws gets no destructor call, so the child is ended here.
        stop();
        throw std::runtime_error("grumb-server did not start: " + output);
    }
    url_ = output.substr(at + kListening.size(), end - at - kListening.size());
}

ClockedServer::~ClockedServer() {
    stop();
}

void ClockedServer::stop() {
    // Resetting both members lets the destructor follow an explicit stop() without signalling or
    // closing twice.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    if (stdout_ >= 0) {
        close(stdout_);
        stdout_ = -1;
    }
}

} // namespace grumb::e2e
