#pragma once

#include "server/publishing_server.h"

#include "support/temp_folder.h"

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace grumb::e2e {

using testing::readWholeFile;
using testing::TempFolder;

// How a run of the game ended and what it printed.
struct ProcessResult {
    int exitCode = -1; // the exit status; -1 when a signal ended the process
    int signal = 0;    // the signal that ended it, if one did
    bool timedOut = false;
    std::string out;
    std::string err;
};

// The built `grumb` running as a child process, its stdout and stderr read through pipes. `home`
// stands in for the user's home and config/data folders, and no display is passed on, so a run
// sees nothing of the machine it runs on. A process still running when this is dropped is killed.
class GrumbProcess {
public:
    // `extraEnvironment` ("NAME=value" entries) is added to the isolated environment.
    GrumbProcess(const std::vector<std::string>& args, const std::filesystem::path& home,
                 const std::vector<std::string>& extraEnvironment = {});
    ~GrumbProcess();
    GrumbProcess(const GrumbProcess&) = delete;
    GrumbProcess& operator=(const GrumbProcess&) = delete;

    void signal(int number) const;
    // True once the process has ended (it is reaped then; `wait` still reports how).
    bool hasEnded();
    // Reads all output until the process ends; kills it when it runs longer than `limit`.
    ProcessResult wait(std::chrono::seconds limit = std::chrono::seconds(60));

private:
    pid_t pid_ = -1;
    int status_ = 0;
    bool reaped_ = false;
    int out_ = -1;
    int err_ = -1;
};

// One test's own folder for runs of the game: a profile path, scripts, and the stand-in home.
class Sandbox {
public:
    const TempFolder& folder() const { return folder_; }
    std::filesystem::path profile() const { return folder_ / "profile.db"; }

    // grumb with exactly these arguments (and these extra environment variables).
    ProcessResult run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) const;
    // grumb --headless running `script` on this sandbox's profile with seed 1 (unless `extra` names a
    // --seed), plus `extra` options.
    ProcessResult runScript(std::string_view script, const std::vector<std::string>& extra = {});
    // The same, started without waiting for its end.
    std::unique_ptr<GrumbProcess> startScript(std::string_view script, const std::vector<std::string>& extra = {});

    // The publishing server the scripted runs talk to, started on 127.0.0.1 with the first script.
    PublishingServer& server();
    // Scripted runs talk to this server instead (a grumb-server program the test started).
    void useServer(std::string baseUrl) { serverUrl_ = std::move(baseUrl); }

private:
    std::vector<std::string> scriptArgs(std::string_view script, const std::vector<std::string>& extra);

    TempFolder folder_;
    int scripts_ = 0;
    std::unique_ptr<PublishingServer> server_;
    std::string serverUrl_;
};

// The whole text of a file, split into lines.
std::vector<std::string> readLines(const std::filesystem::path& file);

} // namespace grumb::e2e
