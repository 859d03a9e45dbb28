#include "app/web_game.h"

#include "app/game_host.h"
#include "app/window_runner.h"
#include "platform/log.h"
#include "platform/profile_journal.h"
#include "ui/markup.h"
#include "ui/node.h"

#include <SDL.h>
#include <fmt/format.h>

#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// The page's side of the profile: the folder in IndexedDB (IDBFS, copied in full only now and then)
// and the journal of each frame's changes (web/journal.js), both read back before the game starts.
// clang-format off
EM_JS(void, grumb_mount_profile_folder, (), {
    FS.mkdir('/profile');
    FS.mount(IDBFS, {}, '/profile');
    Module.grumbFolderRead = 0;
    Module.grumbCopying = false;
    var journal = Module.grumbJournal;
    FS.syncfs(true, function(error) {
        if (error) console.error('grumb: the saved profile could not be read from the browser storage: ' + error);
        Module.grumbFolderRead = error ? -1 : 1;
    });
    if (journal) journal.load(); else console.error('grumb: the page has no profile journal');
});
// 0 while reading, 1 when the folder and the journal are read, -1 when either cannot be.
EM_JS(int, grumb_profile_ready, (), {
    var journal = Module.grumbJournal;
    var journalState = journal ? journal.state : -1;
    if (Module.grumbFolderRead === 0 || journalState === 0) return 0;
    return Module.grumbFolderRead < 0 || journalState < 0 ? -1 : 1;
});
EM_JS(int, grumb_journal_loaded_count, (), { return Module.grumbJournal ? Module.grumbJournal.loaded.length : 0; });
EM_JS(int, grumb_journal_loaded_size, (int index), { return Module.grumbJournal.loaded[index].length; });
EM_JS(void, grumb_journal_loaded_copy, (int index, char* out), {
    HEAPU8.set(Module.grumbJournal.loaded[index], out);
});
EM_JS(void, grumb_journal_forget_loaded, (), { if (Module.grumbJournal) Module.grumbJournal.loaded = []; });
EM_JS(void, grumb_journal_append, (const char* data, int size), {
    // slice(): IndexedDB cannot keep a view of the shared wasm memory.
    if (Module.grumbJournal) Module.grumbJournal.append(HEAPU8.slice(data, data + size));
});
// Copies the folder in full; once that is stored, the journal's records up to now are no longer
// needed, unless `keepJournal` (the file lacks some of them).
EM_JS(void, grumb_copy_profile_folder, (int keepJournal), {
    if (Module.grumbCopying) return;
    var journal = keepJournal ? null : Module.grumbJournal;
    var upTo = journal ? journal.lastId() : 0;
    Module.grumbCopying = true;
    FS.syncfs(false, function(error) {
        Module.grumbCopying = false;
        if (error) console.error('grumb: the profile could not be copied to the browser storage: ' + error);
        else if (journal) journal.dropUpTo(upTo);
    });
});
EM_JS(int, grumb_page_has_webgl, (), {
    var canvas = document.createElement('canvas');
    return canvas.getContext('webgl2') || canvas.getContext('webgl') ? 1 : 0;
});
EM_JS(void, grumb_show_fatal, (const char* text), {
    if (Module.grumbFatal) Module.grumbFatal(UTF8ToString(text));
});
// The screen keyboard's input element (web/text_field.js) over the focused text field.
EM_JS(void, grumb_text_field_show, (int left, int top, int width, int height, const char* value, int maxLength), {
    if (Module.grumbTextField) Module.grumbTextField.show(left, top, width, height, UTF8ToString(value), maxLength);
});
EM_JS(void, grumb_text_field_hide, (), { if (Module.grumbTextField) Module.grumbTextField.hide(); });
// clang-format on

namespace grumb {
namespace {

// Journal records since the last full copy after which the folder is copied again, so that the
// journal a start must apply stays short (a busy hour of play writes a few tens of thousands).
constexpr size_t kRecordsBetweenCopies = 20000;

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
        followTextField();
        if (recordsSinceCopy_ >= kRecordsBetweenCopies) copyFolder();
    }

    void journaled() { ++recordsSinceCopy_; }

    // The page goes out of sight (another tab, the phone's home screen) or is being closed: the
    // changes of every frame shown are journaled already; ones the writer could not take yet
    // (its ring full) are handed over now, as the page may never run again.
    void pageHidden() {
        if (host_) host_->store().flush();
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
        const int ready = grumb_profile_ready();
        if (ready == 0) return; // still reading the saved profile
        if (ready < 0)
            log_.warning("the browser storage cannot be read; progress made now may not be kept after a reload");
        applySavedJournal();
        host_ = startHost_();
        if (!host_) return fail("The game could not start: see the browser console.");
        // Without WebGL the frame is drawn in software into the canvas at its CSS size; at the
        // screen's own pixel density that picture would fill only part of the canvas.
        if (!grumb_page_has_webgl()) {
            log_.warning("this browser has no WebGL: the game draws in software, at the page's pixel size");
            SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "1");
        }
        game_ = WindowGame::open(*host_, assetsDir_, log_, 450, 900);
        if (!game_) return fail("The game could not open its canvas: see the browser console.");
        // The journal just applied, a profile just made or one kept aside: copied now in full.
        copyFolder();
    }

    // What the last visit journaled after its last full copy goes into the profile file first.
    void applySavedJournal() {
        const int count = grumb_journal_loaded_count();
        if (count == 0) return;
        std::vector<std::string> records(static_cast<size_t>(count));
        for (int n = 0; n < count; ++n) {
            records[static_cast<size_t>(n)].resize(static_cast<size_t>(grumb_journal_loaded_size(n)));
            grumb_journal_loaded_copy(n, records[static_cast<size_t>(n)].data());
        }
        grumb_journal_forget_loaded();
        std::string error;
        if (applyJournal(kBrowserProfilePath, records, log_, error)) return;
        // The records stay in the browser's storage for the next start to apply.
        keepJournal_ = true;
        log_.error("the last changes could not be applied to the profile: " + error);
    }

    void copyFolder() {
        recordsSinceCopy_ = 0;
        host_->store().flush();
        grumb_copy_profile_folder(keepJournal_ ? 1 : 0);
    }

    // Keeps the page's input element over the focused text field, with its text, so that a phone
    // brings up its keyboard there; hidden when no field has the focus.
    void followTextField() {
        const Node* field = host_->session().scene().focusedInput();
        if (field && (!field->textInput || !field->activeInHierarchy())) field = nullptr;
        if (!field) {
            if (fieldShown_) grumb_text_field_hide();
            fieldShown_ = false;
            return;
        }
        const Rect& r = field->layout.rect;
        int left = 0, top = 0, right = 0, bottom = 0;
        game_->toWindow(r.x, r.y + r.h, left, top);
        game_->toWindow(r.x + r.w, r.y, right, bottom);
        const int place[4] = {left, top, right - left, bottom - top};
        const std::string& value = field->textInput->value;
        if (fieldShown_ && std::equal(place, place + 4, fieldPlace_) && value == fieldValue_) return;
        std::copy(place, place + 4, fieldPlace_);
        fieldValue_ = value;
        fieldShown_ = true;
        grumb_text_field_show(left, top, place[2], place[3], value.c_str(),
                              static_cast<int>(field->textInput->maxLength));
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
    size_t recordsSinceCopy_ = 0;
    bool keepJournal_ = false; // the journal could not be applied: no copy may replace it
    bool fieldShown_ = false;
    int fieldPlace_[4] = {};
    std::string fieldValue_;
};

// The page's game lives as long as the page: it is never destroyed, so nothing on main()'s stack
// is needed once the browser drives the frames.
BrowserGame* theGame = nullptr;

void onFrame(void* game) {
    static_cast<BrowserGame*>(game)->frame();
}

// Puts a key press and release into SDL's queue, as the keyboard would.
void pushKey(SDL_Keycode key) {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
}

} // namespace

void startInBrowser(std::function<std::unique_ptr<GameHost>()> startHost, const std::filesystem::path& assetsDir,
                    Log& log) {
    grumb_mount_profile_folder();
    theGame = new BrowserGame(std::move(startHost), assetsDir, log);
    emscripten_set_main_loop_arg(onFrame, theGame, 0, 0);
}

std::unique_ptr<StoreBackend> journalInBrowser(std::unique_ptr<StoreBackend> backend) {
    return std::make_unique<JournalingBackend>(std::move(backend), [](std::string_view record) {
        grumb_journal_append(record.data(), static_cast<int>(record.size()));
        if (theGame) theGame->journaled();
    });
}

} // namespace grumb

extern "C" EMSCRIPTEN_KEEPALIVE void grumb_web_page_hidden() {
    if (grumb::theGame) grumb::theGame->pageHidden();
}

// What the screen keyboard did in the input element: `backspaces` characters deleted, then `text`
// typed. It reaches the game as the same key and text events a physical keyboard makes.
extern "C" EMSCRIPTEN_KEEPALIVE void grumb_web_type(int backspaces, const char* text) {
    for (int n = 0; n < backspaces; ++n) grumb::pushKey(SDLK_BACKSPACE);
    // A text event holds under 32 bytes: the text goes in pieces that end on whole characters.
    const size_t size = std::strlen(text);
    for (size_t at = 0; at < size;) {
        size_t end = std::min(size, at + SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
        while (end < size && end > at && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::memcpy(e.text.text, text + at, end - at);
        SDL_PushEvent(&e);
        at = end;
    }
}

// A key of the screen keyboard that is no text: 0 Enter (done), 1 Escape.
extern "C" EMSCRIPTEN_KEEPALIVE void grumb_web_key(int which) {
    grumb::pushKey(which == 0 ? SDLK_RETURN : SDLK_ESCAPE);
}

// "shown|hidden X Y TEXT", "missing" or "starting"; valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* grumb_web_describe(const char* path) {
    static std::string answer;
    answer = grumb::theGame ? grumb::theGame->describe(path) : "starting";
    return answer.c_str();
}
