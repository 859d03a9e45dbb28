/*
 * Runs the game binary as a child process cut off from the user's settings, and gathers its output
 * and the way it ended. Sandbox turns a script into a file and an argument list, starting a server
 * on first need, and GrumbProcess spawns the child with two pipes. wait() reads both pipes until
 * they close and then reaps the child; hasEnded() may reap it earlier, and status_ and reaped_
 * carry the outcome between them.
 */
#include "e2e/grumb_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace grumb::e2e {

namespace {

// The parent's environment without anything that would let a run reach the user's files, display
// or sound, plus a home of the test's own.
std::vector<std::string> isolatedEnvironment(const std::filesystem::path& home) {
    // The equals sign is part of each prefix, so "HOME=" does not also drop a variable such as
    // HOMEPAGE.
    static const char* const dropped[] = {
        "HOME=",         "XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "DISPLAY=", "WAYLAND_DISPLAY=",
        "GRUMB_ASSETS=", "SDL_AUDIODRIVER="};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        bool keep = true;
        for (const char* prefix : dropped) keep = keep && !entry.starts_with(prefix);
        if (keep) env.emplace_back(entry);
    }
    env.push_back("HOME=" + home.string());
    env.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
    env.push_back("XDG_DATA_HOME=" + (home / "data").string());
    env.push_back("SDL_AUDIODRIVER=dummy");
    return env;
}

// The result points into the given strings, so they must stay alive and unchanged until the spawn;
// the closing null is what posix_spawn needs to find the end.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Appends what is readable on `fd`; false once it reached its end.
bool drain(int fd, std::string& into) {
    // Makes a single read, which would block on an empty pipe, so call it only after poll has
    // reported the descriptor.
    char buffer[8192];
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count > 0) {
        into.append(buffer, static_cast<size_t>(count));
        return true;
    }
    return count < 0 && (errno == EINTR || errno == EAGAIN);
}

} // namespace

GrumbProcess::GrumbProcess(const std::vector<std::string>& args, const std::filesystem::path& home,
                           const std::vector<std::string>& extraEnvironment) {
    int out[2];
    int err[2];
    // Close-on-exec keeps these descriptors out of other children started meanwhile; a stray write
    // end there would hold back the end of output. The copies made by dup2 do not carry the flag
    // and stay open in the game.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    std::vector<std::string> argvStrings{GRUMB_BINARY};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<std::string> envStrings = isolatedEnvironment(home);
    // Added after the filtering, so a test can pass its own GRUMB_ASSETS.
    envStrings.insert(envStrings.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<char*> argv = pointers(argvStrings);
    std::vector<char*> envp = pointers(envStrings);
    const int spawned = posix_spawn(&pid_, GRUMB_BINARY, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    out_ = out[0];
    err_ = err[0];
    if (spawned != 0) {
        pid_ = -1;
        throw std::runtime_error(std::string("cannot start " GRUMB_BINARY ": ") + std::strerror(spawned));
    }
}

GrumbProcess::~GrumbProcess() {
    // A reaped process id may be given to another process, so it must not be signalled again.
    if (pid_ > 0 && !reaped_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status_, 0);
    }
    if (out_ >= 0) ::close(out_);
    if (err_ >= 0) ::close(err_);
}

void GrumbProcess::signal(int number) const {
    if (pid_ > 0 && !reaped_) ::kill(pid_, number);
}

bool GrumbProcess::hasEnded() {
    // With WNOHANG, waitpid returns 0 while the child still runs. Once it has ended, status_ is
    // kept for wait().
    if (!reaped_ && ::waitpid(pid_, &status_, WNOHANG) == pid_) reaped_ = true;
    return reaped_;
}

ProcessResult GrumbProcess::wait(std::chrono::seconds limit) {
    ProcessResult result;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool outOpen = true;
    bool errOpen = true;
    // Both pipes are read in turn, because a child blocked on one full pipe would never finish
    // while only the other was read.
    while (outOpen || errOpen) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            // The kill is reaped below like any other end, so a child still running at the limit
            // reports signal SIGKILL and exit code -1.
            result.timedOut = true;
            ::kill(pid_, SIGKILL);
            break;
        }
        // poll skips a negative descriptor, so a pipe that has reached its end no longer wakes the
        // loop.
        pollfd fds[2] = {{outOpen ? out_ : -1, POLLIN, 0}, {errOpen ? err_ : -1, POLLIN, 0}};
        if (::poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
        if (outOpen && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) outOpen = drain(out_, result.out);
        if (errOpen && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) errOpen = drain(err_, result.err);
    }
    if (!reaped_) {
        ::waitpid(pid_, &status_, 0);
        reaped_ = true;
    }
    if (WIFEXITED(status_)) result.exitCode = WEXITSTATUS(status_);
    if (WIFSIGNALED(status_)) result.signal = WTERMSIG(status_);
    return result;
}

ProcessResult Sandbox::run(const std::vector<std::string>& args, const std::vector<std::string>& env) const {
    return GrumbProcess(args, folder_.path(), env).wait();
}

std::vector<std::string> Sandbox::scriptArgs(std::string_view script, const std::vector<std::string>& extra) {
    // A new number for each script keeps a later run from overwriting the file of one still
    // running from startScript.
    const std::filesystem::path file = folder_.write("script-" + std::to_string(++scripts_) + ".txt", script);
    std::vector<std::string> args{"--headless",
                                  "--script",
                                  file.string(),
                                  "--profile",
                                  profile().string(),
                                  "--server",
                                  serverUrl_.empty() ? server().baseUrl() : serverUrl_};
    // Seed 1 unless the caller names its own.
    if (std::find(extra.begin(), extra.end(), "--seed") == extra.end()) args.insert(args.end(), {"--seed", "1"});
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

PublishingServer& Sandbox::server() {
    // Built once and kept, so all scripts of a sandbox talk to the same server. After useServer,
    // scriptArgs no longer calls this.
    if (!server_) {
        PublishingServerOptions options;
        options.port = 0;
        options.requestLog = [](std::string_view) {};
        server_ = std::make_unique<PublishingServer>(std::move(options));
        server_->start();
    }
    return *server_;
}

ProcessResult Sandbox::runScript(std::string_view script, const std::vector<std::string>& extra) {
    return run(scriptArgs(script, extra));
}

std::unique_ptr<GrumbProcess> Sandbox::startScript(std::string_view script, const std::vector<std::string>& extra) {
    // The child uses this sandbox's folder as its home, so the sandbox should outlive the returned
    // process.
    return std::make_unique<GrumbProcess>(scriptArgs(script, extra), folder_.path());
}

std::vector<std::string> readLines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    // A final newline adds no empty line: "a\nb\n" gives two entries. A file that cannot be opened
    // gives an empty list.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

} // namespace grumb::e2e
