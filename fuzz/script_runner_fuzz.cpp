// libFuzzer target: any bytes as a headless script, run against the real scene (loaded once). The
// runner must never crash, must end with status 0, 1 or 2, and must say why in a short message
// with no control bytes of the script in it. Each input gets a budget of frames so that a `wait`
// of a million seconds ends the input rather than the run; scripts that would write files (`dump`,
// `screenshot`) are skipped.

#include "runtime/game_session.h"
#include "runtime/offline_services.h"
#include "runtime/script_runner.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

namespace {

struct OutOfFrames {};

constexpr int kFramesPerInput = 240;
constexpr size_t kLongestMessage = 600;

struct Game {
    std::vector<std::string> lines;
    grumb::Log log = grumb::Log::capturing(lines);
    grumb::OfflineServices offline{log};
    grumb::GameSession session{offline.services, GRUMB_FUZZ_ASSETS_DIR};
    int framesLeft = 0;
    std::unique_ptr<grumb::ScriptRunner> runner;

    Game() {
        session.setScreenSize(720, 1280);
        if (!session.load().ok()) std::abort();
        grumb::ScriptRunner::Driver driver;
        driver.step = [this](float dt) {
            if (--framesLeft < 0) throw OutOfFrames{};
            session.step(dt);
        };
        runner = std::make_unique<grumb::ScriptRunner>(session, 60, false, nullptr, driver);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Game game;
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    if (script.find("dump") != std::string_view::npos || script.find("screenshot") != std::string_view::npos) return -1;
    game.lines.clear();
    game.framesLeft = kFramesPerInput;
    std::istringstream in{std::string(script)};
    std::string error;
    int status = 0;
    try {
        status = game.runner->run(in, error);
    } catch (const OutOfFrames&) {
        return 0;
    }
    if (status != 0 && status != 1 && status != grumb::ScriptRunner::kNotAScript) std::abort();
    if ((status == 0) != error.empty()) std::abort();
    if (error.size() > kLongestMessage) std::abort();
    for (const char c : error)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f) std::abort();
    return 0;
}
