#include "app/web_game.h"

#include "app/game_host.h"
#include "app/window_runner.h"
#include "platform/log.h"
#include "ui/markup.h"

#include <fmt/format.h>

#include <emscripten.h>

#include <string>

// The page's side of the profile folder. IDBFS keeps files only when asked to copy them.
// clang-format off
EM_JS(void, grumb_mount_profile_folder, (), {
    FS.mkdir('/profile');
    FS.mount(IDBFS, {}, '/profile');
    Module.grumbStoreReady = 0;
    Module.grumbSaving = false;
    Module.grumbSaveAgain = false;
    Module.grumbSave = function() {
        if (Module.grumbSaving) { Module.grumbSaveAgain = true; return; }
        Module.grumbSaving = true;
        FS.syncfs(false, function(error) {
            Module.grumbSaving = false;
            if (error) console.error('grumb: the profile could not be written to the browser storage: ' + error);
            if (Module.grumbSaveAgain) { Module.grumbSaveAgain = false; Module.grumbSave(); }
        });
    };
    FS.syncfs(true, function(error) {
        if (error) console.error('grumb: the saved profile could not be read from the browser storage: ' + error);
        Module.grumbStoreReady = error ? -1 : 1;
    });
});
EM_JS(int, grumb_profile_folder_ready, (), { return Module.grumbStoreReady | 0; });
EM_JS(void, grumb_save_profile_folder, (), { Module.grumbSave(); });
EM_JS(void, grumb_show_fatal, (const char* text), {
    if (Module.grumbFatal) Module.grumbFatal(UTF8ToString(text));
});
// clang-format on

namespace grumb {
namespace {

class BrowserGame {
public:
    BrowserGame(std::function<std::unique_ptr<GameHost>()> startHost, std::filesystem::path assetsDir, Log& log)
        : startHost_(std::move(startHost)), assetsDir_(std::move(assetsDir)), log_(log) {}

    void frame() {
        if (!game_) {
            start();
            return;
        }
        game_->frame();
        // Each commit of the writer reaches the browser's storage with the next copy.
        const uint64_t commits = host_->store().commitCount();
        if (commits != savedCommits_) {
            savedCommits_ = commits;
            grumb_save_profile_folder();
        }
    }

    // The page goes out of sight (another tab, the phone's home screen) or is being closed: what the
    // last frames changed is committed and copied now, as the page may never run again.
    void pageHidden() {
        if (!host_) return;
        host_->store().flush();
        savedCommits_ = host_->store().commitCount();
        grumb_save_profile_folder();
    }

    // For tests that drive the page with real input events: where the node at `path` is on the
    // canvas (its centre, in CSS pixels from the canvas's top left), whether it is shown, and its text.
    std::string describe(const std::string& path) const {
        if (!game_) return "starting";
        const Node* node = host_->session().scene().find(path);
        if (!node) return "missing";
        const Vec2 centre = node->layout.rect.center();
        int x = 0;
        int y = 0;
        game_->toWindow(centre.x, centre.y, x, y);
        const std::string text = node->text ? stripMarkup(node->text->markup) : std::string();
        return fmt::format("{} {} {} {}", node->activeInHierarchy() ? "shown" : "hidden", x, y, text);
    }

private:
    void start() {
        const int ready = grumb_profile_folder_ready();
        if (ready == 0) return; // still reading the saved profile
        if (ready < 0)
            log_.warning("the browser storage cannot be read; progress made now will not be kept after a reload");
        host_ = startHost_();
        if (!host_) return fail("The game could not start: see the browser console.");
        game_ = WindowGame::open(*host_, assetsDir_, log_, 450, 900);
        if (!game_) return fail("The game could not open its canvas: see the browser console.");
        // A profile that was just made or kept aside reaches the storage at once.
        grumb_save_profile_folder();
    }

    void fail(const char* text) {
        grumb_show_fatal(text);
        emscripten_cancel_main_loop();
    }

    std::function<std::unique_ptr<GameHost>()> startHost_;
    std::filesystem::path assetsDir_;
    Log& log_;
    std::unique_ptr<GameHost> host_;
    std::unique_ptr<WindowGame> game_;
    uint64_t savedCommits_ = 0;
};

// The page's game lives as long as the page: it is never destroyed, so nothing on main()'s stack
// is needed once the browser drives the frames.
BrowserGame* theGame = nullptr;

void onFrame(void* game) {
    static_cast<BrowserGame*>(game)->frame();
}

} // namespace

void startInBrowser(std::function<std::unique_ptr<GameHost>()> startHost, const std::filesystem::path& assetsDir,
                    Log& log) {
    grumb_mount_profile_folder();
    theGame = new BrowserGame(std::move(startHost), assetsDir, log);
    emscripten_set_main_loop_arg(onFrame, theGame, 0, 0);
}

} // namespace grumb

extern "C" EMSCRIPTEN_KEEPALIVE void grumb_web_page_hidden() {
    if (grumb::theGame) grumb::theGame->pageHidden();
}

// "shown|hidden X Y TEXT", "missing" or "starting"; valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* grumb_web_describe(const char* path) {
    static std::string answer;
    answer = grumb::theGame ? grumb::theGame->describe(path) : "starting";
    return answer.c_str();
}
