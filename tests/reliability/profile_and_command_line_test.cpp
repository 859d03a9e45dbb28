// The real game binary against the ways a player's files and command line go wrong: a profile with a
// second name, rows of the wrong kind, files that are devices or never end, empty options, no display,
// full disks, and outside text with line breaks. Each run must end at once with a clear message and a
// status that says it failed, and leave the player's progress as it was.

#include "e2e/grumb_process.h"
#include "e2e/profile_file.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace grumb::e2e {
namespace {

namespace fs = std::filesystem;

struct Case {
    const char* what;
    // Prepares the sandbox and returns grumb's arguments.
    std::function<std::vector<std::string>(Sandbox&)> prepare;
    int exitCode;
    const char* said; // a part of what grumb printed on stderr
    // What must hold afterwards (optional).
    std::function<void(Sandbox&)> check;
};

// grumb --headless running `script` on `profile`, against the sandbox's publishing server.
std::vector<std::string> headless(Sandbox& sandbox, const fs::path& profile, const std::string& script = "frames 1\n") {
    return {"--headless",
            "--script",
            sandbox.folder().write("script.txt", script).string(),
            "--profile",
            profile.string(),
            "--server",
            sandbox.server().baseUrl()};
}

// A profile with progress worth keeping.
void writeProgress(const fs::path& file) {
    writeProfile(file, {{"StartGame", "float", 1.0}, {"RealJeton", "float", 4321.0}, {"Statistika_1", "float", 25.0}});
}

void expectProgressKept(const fs::path& file) {
    const ProfileFile profile(file);
    EXPECT_TRUE(profile.holdsFloat("RealJeton", 4321.0f));
    EXPECT_TRUE(profile.holdsFloat("Statistika_1", 25.0f));
}

// A server on 127.0.0.1 that answers every request with one fixed body, for as long as it lives.
class FixedReplyServer {
public:
    explicit FixedReplyServer(std::string body) : body_(std::move(body)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 16) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot start the fixed-reply server");
        url_ = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
        thread_ = std::thread([this] { serve(); });
    }
    ~FixedReplyServer() {
        stopping_ = true;
        thread_.join();
        ::close(listener_);
    }
    FixedReplyServer(const FixedReplyServer&) = delete;
    FixedReplyServer& operator=(const FixedReplyServer&) = delete;
    const std::string& url() const { return url_; }

private:
    void serve() {
        const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body_.size()) +
                                  "\r\nConnection: close\r\n\r\n" + body_;
        while (!stopping_) {
            pollfd ready{listener_, POLLIN, 0};
            if (::poll(&ready, 1, 20) <= 0) continue;
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) continue;
            // The request's head fits in one read on loopback; what it asks does not matter.
            char head[4096];
            pollfd readable{fd, POLLIN, 0};
            if (::poll(&readable, 1, 2000) > 0 && ::recv(fd, head, sizeof head, 0) > 0)
                ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(fd);
        }
    }

    std::string body_;
    std::string url_;
    int listener_ = -1;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
};

// The rows of the side table that keeps originals: "key|kind|value|reason".
std::vector<std::string> keptRows(const fs::path& file) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        sqlite3_exec(
            db, "SELECT key || '|' || kind || '|' || value || '|' || reason FROM profile_kept",
            [](void* out, int, char** values, char**) {
                static_cast<std::vector<std::string>*>(out)->emplace_back(values[0] ? values[0] : "NULL");
                return 0;
            },
            &rows, nullptr);
    sqlite3_close(db);
    return rows;
}

TEST(ProfileAndCommandLine, EachLoopholeEndsTheRunWithAClearMessageAndKeepsTheProgress) {
    // Its time reply carries a second line that would pass for a log line of the game's own.
    const FixedReplyServer forger("2030-01-01 00:00:00\ngrumb: error: forged");
    const Case cases[] = {
        {"a profile with a second name (hard link)",
         [](Sandbox& s) {
             writeProgress(s.profile());
             fs::create_hard_link(s.profile(), s.folder() / "hard.db");
             return headless(s, s.folder() / "hard.db");
         },
         1, "has 2 names on disk (hard links)",
         [](Sandbox& s) {
             // Under its first name too: either name could replay its own log over the other's play.
             const ProcessResult again = s.run(headless(s, s.profile()));
             EXPECT_EQ(again.exitCode, 1);
             EXPECT_NE(again.err.find("hard links"), std::string::npos) << again.err;
             EXPECT_FALSE(fs::exists(s.folder() / "hard.db-wal"));
             expectProgressKept(s.profile());
         }},
        {"a write-ahead log that is a link to another profile's",
         [](Sandbox& s) {
             writeProgress(s.profile());
             writeProfile(s.folder() / "other.db", {});
             fs::create_symlink(s.folder() / "other.db-wal", s.folder() / "profile.db-wal");
             return headless(s, s.profile());
         },
         1, "profile.db-wal of the profile", [](Sandbox& s) { expectProgressKept(s.profile()); }},
        {"a float key stored as an int row, then written over by play",
         [](Sandbox& s) {
             // The first fighter's passive income writes the tokens once the server time is known.
             writeProfile(s.profile(), {{"StartGame", "float", 1.0}, {"RealJeton", "int", 5000}});
             return headless(s, s.profile(), "wait 1.5\nsettle 2\nwait 3\n");
         },
         0, "profile key \"RealJeton\" holds an int but was read as a float",
         [](Sandbox& s) {
             EXPECT_EQ(ProfileFile(s.profile()).row("RealJeton")->kind, "float") << "the game played on";
             EXPECT_EQ(keptRows(s.profile()), std::vector<std::string>{"RealJeton|int|5000|written over as float"});
         }},
        {"an empty profile name",
         [](Sandbox& s) {
             std::vector<std::string> args = headless(s, s.profile());
             args[4] = "";
             return args;
         },
         2, "--profile: needs a value",
         [](Sandbox& s) {
             EXPECT_FALSE(fs::exists(s.folder() / "data" / "grumb")) << "the default profile is untouched";
         }},
        {"a settings file that never ends",
         [](Sandbox& s) {
             std::vector<std::string> args = headless(s, s.profile());
             args.insert(args.end(), {"--settings", "/dev/zero"});
             return args;
         },
         0,
         "settings file /dev/zero cannot be read (it is not a regular file); using the default settings",
         {}},
        {"a settings file far larger than any",
         [](Sandbox& s) {
             std::vector<std::string> args = headless(s, s.profile());
             const fs::path big = s.folder().write("settings.json", "{" + std::string(100 * 1024, ' ') + "}");
             args.insert(args.end(), {"--settings", big.string()});
             return args;
         },
         0,
         "cannot be read (it is larger than 65536 bytes)",
         {}},
        {"a script that is a pipe nobody writes to",
         [](Sandbox& s) {
             const fs::path pipe = s.folder() / "script.fifo";
             EXPECT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
             std::vector<std::string> args = headless(s, s.profile());
             args[2] = pipe.string();
             return args;
         },
         2,
         "script.fifo: it is not a regular file",
         {}},
        {"a script with a byte-order mark and tabs",
         [](Sandbox& s) {
             const std::string dump = (s.folder() / "dump.txt").string();
             return headless(s, s.profile(),
                             "\xEF\xBB\xBF"
                             "frames\t2\n\tdump\t" +
                                 dump + "\t\n");
         },
         0, "", [](Sandbox& s) { EXPECT_FALSE(readLines(s.folder() / "dump.txt").empty()) << "the dump was made"; }},
        {"the window without a display",
         [](Sandbox& s) {
             writeProgress(s.profile());
             return std::vector<std::string>{"--profile", s.profile().string(), "--server", s.server().baseUrl()};
         },
         1, "no display available. To run without a window use: grumb --headless --script FILE",
         [](Sandbox& s) { expectProgressKept(s.profile()); }},
        {"a screenshot onto a full disk",
         [](Sandbox& s) { return headless(s, s.profile(), "frames 1\nscreenshot /dev/full\nframes 1\n"); },
         1,
         "script line 2: cannot write /dev/full",
         {}},
        {"a dump onto a full disk",
         [](Sandbox& s) { return headless(s, s.profile(), "frames 1\ndump /dev/full\nframes 1\n"); },
         1,
         "script line 2: cannot write /dev/full",
         {}},
        {"a bad time reply with a line break",
         [&forger](Sandbox& s) {
             std::vector<std::string> args = headless(s, s.profile(), "wait 1.5\nsettle 2\n");
             args.back() = forger.url();
             return args;
         },
         0,
         "not a date-time: \"2030-01-01 00:00:00\\ngrumb: error: forged\"",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sandbox sandbox;
        // A run that does not end soon is one of the faults looked for: it is cut short.
        const ProcessResult run =
            GrumbProcess(c.prepare(sandbox), sandbox.folder().path()).wait(std::chrono::seconds(30));
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("\ngrumb: error: forged"), std::string::npos) << "no line is forged";
        if (c.check) c.check(sandbox);
    }
}

} // namespace
} // namespace grumb::e2e
