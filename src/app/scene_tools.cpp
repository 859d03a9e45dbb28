/*
 * Two command-line tools that load the game's scenes through a GameSession on offline services, so
 * neither needs the player's profile or a window. One checks that the assets the scenes and roster
 * tables refer to can be opened and decoded, gathering every problem before printing. The other
 * walks the loaded node tree and prints which method each control or animation event calls. Both
 * return 0 or 1, which main passes on as the exit status. SDL_ttf must be started before the font
 * check.
 */
#include "app/scene_tools.h"

#include "fighters/roster_tables.h"
#include "platform/log.h"
#include "render/picture_size.h"
#include "runtime/game_session.h"
#include "runtime/offline_services.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace grumb {

namespace {

// Joins the method with whichever arguments it has, the number before the text: method "A.B" with
// number 3 and text "x" gives "A.B 3 x". listNode also uses the result as its key for spotting
// repeats.
std::string describe(const MethodCall& call) {
    std::string s = call.method;
    if (call.hasArg) {
        s += ' ';
        s += std::to_string(call.arg);
    }
    if (!call.textArg.empty()) {
        s += ' ';
        s += call.textArg;
    }
    return s;
}

// Visits a node before its children, so lines follow the tree's order. The root, having no parent,
// prints nothing for itself but its children are still walked.
void listNode(const Node& node, std::ostream& out) {
    if (node.parent()) {
        if (node.button)
            for (const MethodCall& call : node.button->onClick) out << node.path() << '\t' << describe(call) << '\n';
        if (node.animation) {
            // Clips of one node often fire the same call, or fire it several times; each distinct
            // call is printed once per node. Button calls are not merged this way.
            std::set<std::string> seen;
            for (const AnimationClip* clip : node.animation->clips)
                for (const AnimationEvent& e : clip->events)
                    if (seen.insert(describe(e.call)).second) out << node.path() << '\t' << describe(e.call) << '\n';
        }
        if (node.textInput && !node.textInput->submitMethod.empty())
            out << node.path() << '\t' << node.textInput->submitMethod << '\n';
    }
    for (const auto& child : node.children()) listNode(*child, out);
}

// Whether the picture's file reads as a picture. An SVG is parsed whole but rasterised only a pixel
// or so large: the parse finds what is wrong with a file, and its natural size would take many times longer.
bool pictureLoads(const std::filesystem::path& folder, const std::string& name, std::string& problem) {
    // The first extension found decides: with both files present the .svg alone is checked, and a
    // broken one fails even if the .png is good.
    for (const char* ext : {".svg", ".png"}) {
        const std::filesystem::path file = folder / (name + ext);
        if (!std::filesystem::exists(file)) continue;
        SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
        // Neither loader closes the stream here (IMG_Load_RW is told so by its 0), so it is closed
        // below whether or not decoding worked.
        SDL_Surface* surface = !rw                               ? nullptr
                               : std::string_view(ext) == ".svg" ? IMG_LoadSizedSVG_RW(rw, 1, 1)
                                                                 : IMG_Load_RW(rw, 0);
        if (rw) SDL_RWclose(rw);
        if (!surface) {
            problem = "picture \"" + name + "\" cannot be read: " + IMG_GetError();
            return false;
        }
        SDL_FreeSurface(surface);
        if (std::string_view(ext) == ".svg") {
            // The image loader does not check the raster scale attribute, so the file is read
            // again as text for it.
            std::ifstream in(file, std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            if (!pictureRasterScale(bytes, true).valid) {
                problem = "picture \"" + name + "\": data-raster-scale must be a number above 0 and at most 1";
                return false;
            }
        }
        return true;
    }
    problem = "missing picture \"" + name + "\" (assets/pictures/" + name + ".svg)";
    return false;
}

} // namespace

int validateAssets(const std::filesystem::path& assetsDir, std::ostream& out) {
    // Log lines are captured instead of printed, leaving the output to the problem list alone.
    std::vector<std::string> logLines;
    Log log = Log::capturing(logLines);
    OfflineServices offline(log);
    GameSession session(offline.services, assetsDir);
    const SceneLoadReport& report = session.load();
    std::vector<std::string> problems = report.errors;
    std::vector<std::string> pictures = report.pictures;
    // Pictures named in the roster tables rather than in a scene file would otherwise go
    // unchecked.
    for (std::string_view picture : roster::tablePictures()) pictures.emplace_back(picture);
    for (const std::string& picture : pictures) {
        std::string problem;
        if (!pictureLoads(assetsDir / "pictures", picture, problem)) problems.push_back(problem);
    }
    // The size is arbitrary for this purpose; opening the font is the whole test.
    for (const char* font : {"Play-Regular.ttf", "Play-Bold.ttf"}) {
        TTF_Font* f = TTF_OpenFont((assetsDir / "fonts" / font).string().c_str(), 24);
        if (!f)
            problems.push_back(std::string("font ") + font + " cannot be opened: " + TTF_GetError());
        else
            TTF_CloseFont(f);
    }
    for (const std::string& sound : report.sounds) {
        const std::filesystem::path file = assetsDir / "sounds" / (sound + ".wav");
        SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
        if (!rw) {
            problems.push_back("missing sound \"" + sound + "\" (assets/sounds/" + sound + ".wav)");
            continue;
        }
        SDL_AudioSpec format;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        // The 1 hands the stream to SDL, which closes it even on failure, so there is no
        // SDL_RWclose here. Decoding needs no audio device. The buffer exists only on success and
        // is freed only then.
        if (!SDL_LoadWAV_RW(rw, 1, &format, &buffer, &length))
            problems.push_back("sound \"" + sound + "\" cannot be read: " + SDL_GetError());
        else
            SDL_FreeWAV(buffer);
    }
    for (const std::string& p : problems) out << p << '\n';
    if (problems.empty()) out << "all scene files, pictures, fonts and sounds are fine\n";
    return problems.empty() ? 0 : 1;
}

int listBindings(const std::filesystem::path& assetsDir, std::ostream& out, Log& log) {
    OfflineServices offline(log);
    GameSession session(offline.services, assetsDir);
    const SceneLoadReport& report = session.load();
    if (!report.ok()) {
        // Load errors go to the log, not to out, so whatever reads the listing sees only bindings.
        for (const std::string& e : report.errors) log.error(e);
        return 1;
    }
    listNode(session.scene().root(), out);
    return 0;
}

} // namespace grumb
