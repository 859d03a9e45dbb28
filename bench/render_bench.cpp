// Cost of drawing the main screen with SDL's software renderer into a 720x1280 surface, the way
// headless screenshots are made, once every picture and text is cached.

#include "alloc_counter.h"
#include "box_opening_play.h"
#include "core/keys.h"
#include "main_screen_session.h"
#include "render/picture_raster.h"
#include "render/scene_renderer.h"
#include "render/software_rotator.h"
#include "render/text_renderer.h"
#include "render_targets.h"
#include "ui/node.h"
#include "ui/scene.h"

#include <unistd.h>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace grumb::bench {
namespace {

constexpr int kWidth = RenderTarget::kWidth;
constexpr int kHeight = RenderTarget::kHeight;
constexpr int kCountedRenders = 100;
using Kind = RenderTarget::Kind;

// The phone sizes the rows run at, named by their width: 720x1280 and 1080x2400.
int heightFor(int64_t width) {
    return width >= 1080 ? 2400 : 1280;
}
void phoneSizes(benchmark::internal::Benchmark* b, std::vector<int64_t> before = {}) {
    for (const int64_t width : {720, 1080}) {
        std::vector<int64_t> args = before;
        args.push_back(width);
        b->Args(args);
    }
}

// Skips the benchmark with the reason when the render target or the scene could not be set up.
bool skippedUnlessReady(benchmark::State& state, const RenderTarget& target, const MainScreenSession& main) {
    const std::string& error = !target.error().empty() ? target.error() : main.error();
    if (error.empty()) return false;
    state.SkipWithError(error.c_str());
    return true;
}

void renderMainScreen(benchmark::State& state, Kind kind, int widthArgument = 0) {
    const int width = static_cast<int>(state.range(widthArgument));
    const int height = heightFor(width);
    RenderTarget target(kind, width, height);
    MainScreenSession main(width, height);
    if (skippedUnlessReady(state, target, main)) return;
    Log quiet([](LogLevel, std::string_view) {});
    // Destroyed before the target, which owns the renderer its textures belong to.
    SceneRenderer renderer(target.renderer(), GRUMB_DEFAULT_ASSETS_DIR, quiet);
    const Scene& scene = main.session().scene();
    auto renderFrame = [&] {
        renderer.render(scene, width, height);
        target.finish();
    };
    for (int i = 0; i < 3; ++i) renderFrame(); // rasterise every picture and text once

    for (auto _ : state) renderFrame();

    // Not timed: what a cached frame still allocates.
    AllocationWindow window(allocationStacksWanted());
    for (int i = 0; i < kCountedRenders; ++i) renderFrame();
    const AllocationTally tally = window.close();
    state.counters["allocs/frame"] = static_cast<double>(tally.count) / kCountedRenders;
    printRecordedAllocationStacks("BM_RenderMainScreen");
}
void BM_RenderMainScreen(benchmark::State& state) {
    renderMainScreen(state, Kind::Software);
}
BENCHMARK(BM_RenderMainScreen)->Apply([](auto* b) { phoneSizes(b); }) -> Unit(benchmark::kMicrosecond);
void BM_GlRenderMainScreen(benchmark::State& state) {
    renderMainScreen(state, Kind::Gl);
}
BENCHMARK(BM_GlRenderMainScreen)->Apply([](auto* b) { phoneSizes(b); }) -> Unit(benchmark::kMicrosecond);

// The main screen with the window's software renderer in a hidden window, shown every frame:
// argument 0 drawing onto the window's own surface (the earlier way), 1 into an ARGB8888 frame copied
// to it, as the game does now. Compare with `BM_RenderMainScreen`, which draws offscreen.
void BM_SoftwareWindowRenderMainScreen(benchmark::State& state) {
    renderMainScreen(state, state.range(0) == 0 ? Kind::SoftwareOnWindowSurface : Kind::SoftwareWindow, 1);
}
BENCHMARK(BM_SoftwareWindowRenderMainScreen)
    ->Apply([](auto* b) {
        for (const int64_t mode : {0, 1}) phoneSizes(b, {mode});
    }) -> Unit(benchmark::kMicrosecond);

// The screens a player visits, reached by their real buttons from the main screen.
struct ScreenRoute {
    const char* name;
    std::vector<std::string> taps;
};
const std::vector<ScreenRoute>& screenRoutes() {
    static const std::vector<ScreenRoute> table = [] {
        const std::string menu = "Canvas/Screens/НачальноеМеню/Menu/";
        const std::string card =
            "Canvas/Screens/ScrollGrumbers/DragArea/List/Card_" + keys::fighters().front().id + "/Face/Open";
        return std::vector<ScreenRoute>{
            {"fighter details", {menu + "Fighters", card}},
            {"store", {menu + "Store"}},
            {"pass", {menu + "Pass"}},
            {"daily calendar", {"Canvas/Screens/НачальноеМеню/DailyButton"}},
            {"profile", {menu + "Profile"}},
        };
    }();
    return table;
}

// One steady frame (step + render) of a screen, argument 0 the screen of `screenRoutes()`, after
// two seconds there; `allocs/frame` over 100 more frames, outside the timing.
void renderScreen(benchmark::State& state, Kind kind) {
    const ScreenRoute& route = screenRoutes()[static_cast<size_t>(state.range(0))];
    const int width = static_cast<int>(state.range(1));
    const int height = heightFor(width);
    state.SetLabel(route.name);
    RenderTarget target(kind, width, height);
    MainScreenSession main(width, height);
    if (skippedUnlessReady(state, target, main)) return;
    Log quiet([](LogLevel, std::string_view) {});
    SceneRenderer renderer(target.renderer(), GRUMB_DEFAULT_ASSETS_DIR, quiet);
    auto frame = [&] {
        main.step();
        renderer.render(main.session().scene(), width, height);
        target.finish();
    };
    for (const std::string& path : route.taps) {
        if (std::string error = main.tapButton(path); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        for (int i = 0; i < 30; ++i) frame();
    }
    for (int i = 0; i < 120; ++i) frame();
    for (auto _ : state) frame();
    AllocationWindow window(allocationStacksWanted());
    for (int i = 0; i < kCountedRenders; ++i) frame();
    const AllocationTally tally = window.close();
    state.counters["allocs/frame"] = static_cast<double>(tally.count) / kCountedRenders;
    printRecordedAllocationStacks(route.name);
}
void screenArgs(benchmark::internal::Benchmark* b) {
    for (int64_t screen = 0; screen < static_cast<int64_t>(screenRoutes().size()); ++screen) phoneSizes(b, {screen});
}
void BM_RenderScreen(benchmark::State& state) {
    renderScreen(state, Kind::Software);
}
BENCHMARK(BM_RenderScreen)->Apply(screenArgs)->Unit(benchmark::kMicrosecond);
void BM_GlRenderScreen(benchmark::State& state) {
    renderScreen(state, Kind::Gl);
}
BENCHMARK(BM_GlRenderScreen)->Apply(screenArgs)->Unit(benchmark::kMicrosecond);

// Texts larger than any texture: argument 0 is a 100 000-letter name on one line, 1 an 8 KB news
// text of one word in a wrapping box.
std::string hugeText(int64_t which) {
    std::string text;
    for (int i = 0; i < (which == 0 ? 100000 : 8192); ++i) text += which == 0 ? "Ж" : "w";
    return text;
}

TextComponent hugeTextStyle(int64_t which) {
    TextComponent style;
    style.fontSize = 40;
    style.wrap = which != 0;
    return style;
}

// What laying out and cutting such a text costs, once: every iteration draws it for a new element.
void BM_HugeTextFirstDraw(benchmark::State& state) {
    RenderTarget target(Kind::Software);
    if (!target.error().empty()) {
        state.SkipWithError(target.error().c_str());
        return;
    }
    Log quiet([](LogLevel, std::string_view) {});
    TextRenderer texts(target.renderer(), std::filesystem::path(GRUMB_DEFAULT_ASSETS_DIR) / "fonts", quiet);
    const std::string text = hugeText(state.range(0));
    const TextComponent style = hugeTextStyle(state.range(0));
    std::vector<char> owners(static_cast<size_t>(state.max_iterations) + 1);
    size_t next = 0;
    for (auto _ : state) {
        texts.draw(&owners[next++ % owners.size()], style, text, SDL_FRect{60, 100, 900, 120}, 1.5f, 1.0f);
        texts.endFrame();
    }
}
BENCHMARK(BM_HugeTextFirstDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What every later frame costs for it: drawn from the cached texture.
void BM_HugeTextCachedDraw(benchmark::State& state) {
    RenderTarget target(Kind::Software);
    if (!target.error().empty()) {
        state.SkipWithError(target.error().c_str());
        return;
    }
    Log quiet([](LogLevel, std::string_view) {});
    TextRenderer texts(target.renderer(), std::filesystem::path(GRUMB_DEFAULT_ASSETS_DIR) / "fonts", quiet);
    const std::string text = hugeText(state.range(0));
    const TextComponent style = hugeTextStyle(state.range(0));
    const char owner = 0;
    texts.draw(&owner, style, text, SDL_FRect{60, 100, 900, 120}, 1.5f, 1.0f);
    const uint64_t built = texts.texturesBuilt();
    for (auto _ : state) {
        texts.draw(&owner, style, text, SDL_FRect{60, 100, 900, 120}, 1.5f, 1.0f);
        texts.endFrame();
    }
    if (texts.texturesBuilt() != built) state.SkipWithError("the cached text was laid out again");
}
BENCHMARK(BM_HugeTextCachedDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Resident memory of the process now, in bytes (Linux: /proc/self/statm).
std::size_t residentBytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long pages = 0;
    unsigned long resident = 0;
    const int read = std::fscanf(f, "%lu %lu", &pages, &resident);
    std::fclose(f);
    return read == 2 ? static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

constexpr const char* kMenu = "Canvas/Screens/НачальноеМеню/Menu/";
constexpr const char* kBack = "Canvas/КнопкаНазад";

// A finger drags the fighter list sideways and back, 12 units a frame, five times, with `frames(1)`
// stepping and rendering each frame.
template <typename Frames> void dragList(MainScreenSession& main, Frames& frames) {
    const Node* area = main.session().scene().find("Canvas/Screens/ScrollGrumbers/DragArea");
    if (!area) return;
    const Vec2 start = area->layout.rect.center();
    for (int round = 0; round < 5; ++round) {
        const float way = round % 2 == 0 ? -12.0f : 12.0f;
        main.session().pointerDown(start);
        for (int i = 1; i <= 20; ++i) {
            main.session().pointerMove({start.x + way * static_cast<float>(i), start.y});
            frames(1);
        }
        main.session().pointerUp({start.x + way * 20.0f, start.y});
        frames(60);
    }
}

// Every screen rendered on every frame, each for two seconds (the fighter list also dragged and a
// fighter's details opened), then the daily calendar and three box openings: argument 0 is the
// previous path (16/64 pixel size steps, every texture kept), 1 the cache as it is; argument 1 the
// output's width. 1 runs first so that memory the allocator keeps from the other does not count.
// `peakRssMB` is the process's resident peak over the run, `textureMB` the cache's peak texture pixels,
// `textMB` the peak pixels of kept texts.
void BM_RenderAllScreensMemory(benchmark::State& state) {
    const int width = static_cast<int>(state.range(1));
    const int height = heightFor(width);
    RenderTarget target(Kind::Software, width, height);
    if (!target.error().empty()) {
        state.SkipWithError(target.error().c_str());
        return;
    }
    for (auto _ : state) {
        MainScreenSession main(width, height);
        if (!main.error().empty()) {
            state.SkipWithError(main.error().c_str());
            return;
        }
        Log quiet([](LogLevel, std::string_view) {});
        SceneRenderer renderer(target.renderer(), GRUMB_DEFAULT_ASSETS_DIR, quiet);
        if (state.range(0) == 0) {
            renderer.pictures().setBudgetBytes(SIZE_MAX);
            renderer.pictures().setPixelSteps(true);
        }
        std::size_t peakRss = residentBytes();
        std::size_t peakTextures = 0;
        std::size_t peakTexts = 0;
        auto sample = [&] {
            peakRss = std::max(peakRss, residentBytes());
            peakTextures = std::max(peakTextures, renderer.pictures().bytes());
            peakTexts = std::max(peakTexts, renderer.texts().keptBytes());
        };
        auto frames = [&](int count) {
            for (int i = 0; i < count; ++i) {
                main.step();
                renderer.render(main.session().scene(), width, height);
                SDL_RenderFlush(target.renderer());
                sample();
            }
        };
        auto render = [&] {
            renderer.render(main.session().scene(), width, height);
            SDL_RenderFlush(target.renderer());
            sample();
        };
        frames(30);
        for (const char* screen : {"Store", "Fighters", "Profile", "Pass"}) {
            main.tapNode((std::string(kMenu) + screen).c_str());
            frames(120);
            if (std::string(screen) == "Fighters") {
                dragList(main, frames);
                for (const std::string& path : screenRoutes().front().taps) {
                    main.tapButton(path);
                    frames(30);
                }
                frames(90);
                main.tapNode(kBack);
                frames(30);
            }
            main.tapNode(kBack);
            frames(30);
        }
        for (const std::string& path : screenRoutes()[3].taps) {
            main.tapButton(path);
            frames(120);
        }
        main.tapNode(kBack);
        frames(30);
        for (const int kind : {boxes::kBox, boxes::kBigBox, boxes::kMegaBox}) playOpening(main, kind, render);
        state.counters["peakRssMB"] = static_cast<double>(peakRss) / (1 << 20);
        state.counters["textureMB"] = static_cast<double>(peakTextures) / (1 << 20);
        state.counters["textMB"] = static_cast<double>(peakTexts) / (1 << 20);
        state.counters["rasterisations"] = renderer.pictures().rasterisations();
    }
}
BENCHMARK(BM_RenderAllScreensMemory)
    ->Args({1, 720})
    ->Args({1, 1080})
    ->Args({0, 720})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// One frame of the fighter list as it turns, stepped and rendered, once its pictures are cached:
// argument 0 with the previous 16/64 pixel size steps, 1 with 1/8 octave steps.
// `rasterisations/frame` should be 0.
void renderTurningFighterList(benchmark::State& state, Kind kind) {
    const int width = static_cast<int>(state.range(1));
    const int height = heightFor(width);
    RenderTarget target(kind, width, height);
    MainScreenSession main(width, height);
    if (skippedUnlessReady(state, target, main)) return;
    Log quiet([](LogLevel, std::string_view) {});
    SceneRenderer renderer(target.renderer(), GRUMB_DEFAULT_ASSETS_DIR, quiet);
    renderer.pictures().setPixelSteps(state.range(0) == 0);
    if (state.range(0) == 2) renderer.pictures().setBudgetBytes(SIZE_MAX);
    main.tapAndSettle(std::string(kMenu) + "Fighters", 30);
    // A finger drags the list sideways, 12 units a frame for 20 frames, lifts and drags again.
    const Node* dragArea = main.session().scene().find("Canvas/Screens/ScrollGrumbers/DragArea");
    const Vec2 start = dragArea ? dragArea->layout.rect.center() : Vec2{360, 640};
    int frameIndex = 0;
    auto frame = [&] {
        const int phase = frameIndex++ % 24;
        const Vec2 at{start.x + (phase <= 20 ? 120.0f - 12.0f * static_cast<float>(phase) : -120.0f), start.y};
        if (phase == 0) main.session().pointerDown(at);
        if (phase > 0 && phase <= 20) main.session().pointerMove(at);
        if (phase == 20) main.session().pointerUp(at);
        main.step();
        renderer.render(main.session().scene(), width, height);
        target.finish();
    };
    for (int i = 0; i < 480; ++i) frame(); // more than a full turn: every card has been at the front
    const int before = renderer.pictures().rasterisations();
    const uint64_t textsBefore = renderer.texts().texturesBuilt();
    std::int64_t count = 0;
    for (auto _ : state) {
        frame();
        ++count;
    }
    const double frames = static_cast<double>(std::max<std::int64_t>(1, count));
    state.counters["rasterisations/frame"] =
        static_cast<double>(renderer.pictures().rasterisations() - before) / frames;
    state.counters["texts/frame"] = static_cast<double>(renderer.texts().texturesBuilt() - textsBefore) / frames;
    // Not timed: what those frames allocate, over four whole drags.
    AllocationWindow window(allocationStacksWanted());
    for (int i = 0; i < 96; ++i) frame();
    const AllocationTally tally = window.close();
    state.counters["allocs/frame"] = static_cast<double>(tally.count) / 96.0;
    printRecordedAllocationStacks("BM_RenderTurningFighterList");
}
void BM_RenderTurningFighterList(benchmark::State& state) {
    renderTurningFighterList(state, Kind::Software);
}
BENCHMARK(BM_RenderTurningFighterList)
    ->Args({0, 720})
    ->Args({1, 720})
    ->Args({2, 720})
    ->Args({1, 1080})
    ->Unit(benchmark::kMicrosecond);
void BM_GlRenderTurningFighterList(benchmark::State& state) {
    renderTurningFighterList(state, Kind::Gl);
}
BENCHMARK(BM_GlRenderTurningFighterList)->Apply([](auto* b) { phoneSizes(b, {1}); }) -> Unit(benchmark::kMicrosecond);

// Whole box openings, every frame stepped and rendered, after one opening has cached what they draw:
// `ms/frame` is the average frame (step and render, wall clock), `worstMs` the slowest frame,
// `rasterisations/frame` the pictures rasterised during the measured openings and
// `inFrame/frame` those of them rasterised inside a frame. Argument 0 rasterises every new size in
// the frame that needs it (the earlier path), 1 on the window's worker.
void renderBoxOpening(benchmark::State& state, Kind kind) {
    const int width = static_cast<int>(state.range(1));
    const int height = heightFor(width);
    RenderTarget target(kind, width, height);
    MainScreenSession main(width, height);
    if (skippedUnlessReady(state, target, main)) return;
    Log quiet([](LogLevel, std::string_view) {});
    SceneRenderer renderer(target.renderer(), GRUMB_DEFAULT_ASSETS_DIR, quiet);
    renderer.pictures().setAsync(state.range(0) == 1);
    using Clock = std::chrono::steady_clock;
    double worst = 0.0;
    double total = 0.0;
    Clock::time_point frameStart = Clock::now();
    auto render = [&] {
        renderer.render(main.session().scene(), width, height);
        target.finish();
        const Clock::time_point now = Clock::now();
        const double ms = std::chrono::duration<double, std::milli>(now - frameStart).count();
        worst = std::max(worst, ms);
        total += ms;
        frameStart = now;
    };
    if (playOpening(main, boxes::kBox, render) == 0) {
        state.SkipWithError("an opening did not end");
        return;
    }
    renderer.pictures().finishPending();
    const int before = renderer.pictures().rasterisations();
    const int beforeInFrame = renderer.pictures().frameRasterisations();
    const uint64_t textsBefore = renderer.texts().texturesBuilt();
    const uint64_t numbersBefore = renderer.texts().numbersComposed();
    worst = 0.0;
    total = 0.0;
    std::int64_t frames = 0;
    AllocationTally allocations;
    for (auto _ : state) {
        frameStart = Clock::now();
        AllocationWindow window(allocationStacksWanted());
        frames += playOpening(main, boxes::kBox, render);
        const AllocationTally& tally = window.close();
        allocations.count += tally.count;
    }
    printRecordedAllocationStacks("BM_RenderBoxOpening");
    const double count = static_cast<double>(std::max<std::int64_t>(1, frames));
    state.counters["ms/frame"] = total / count;
    state.counters["worstMs"] = worst;
    state.counters["allocs/frame"] = static_cast<double>(allocations.count) / count;
    state.counters["texts/frame"] = static_cast<double>(renderer.texts().texturesBuilt() - textsBefore) / count;
    // Of those, numbers composed from kept glyphs, which lay out nothing.
    state.counters["numbers/frame"] = static_cast<double>(renderer.texts().numbersComposed() - numbersBefore) / count;
    renderer.pictures().finishPending();
    state.counters["rasterisations/frame"] = static_cast<double>(renderer.pictures().rasterisations() - before) / count;
    state.counters["inFrame/frame"] =
        static_cast<double>(renderer.pictures().frameRasterisations() - beforeInFrame) / count;
}
void boxOpeningArgs(benchmark::internal::Benchmark* b) {
    for (const int64_t mode : {0, 1}) phoneSizes(b, {mode});
}
void BM_RenderBoxOpening(benchmark::State& state) {
    renderBoxOpening(state, Kind::Software);
}
BENCHMARK(BM_RenderBoxOpening)->Apply(boxOpeningArgs)->Unit(benchmark::kMillisecond);
void BM_GlRenderBoxOpening(benchmark::State& state) {
    renderBoxOpening(state, Kind::Gl);
}
BENCHMARK(BM_GlRenderBoxOpening)->Apply(boxOpeningArgs)->Unit(benchmark::kMillisecond);

// A box bought right after the last opening ended, as the window plays it (pictures made on the
// worker): every iteration starts the game anew, plays one opening, waits argument 0 frames and
// plays the next, whose slowest frame is `worstMs` (and `inFrame` the pictures it rasterised inside
// a frame). The first opening's own slowest frame is `firstWorstMs`.
void renderBoxRebuy(benchmark::State& state, Kind kind) {
    const int gap = static_cast<int>(state.range(0));
    const int width = static_cast<int>(state.range(1));
    const int height = heightFor(width);
    RenderTarget target(kind, width, height);
    if (!target.error().empty()) {
        state.SkipWithError(target.error().c_str());
        return;
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> worstOfSecond;
    double worstOfFirst = 0.0;
    int inFrame = 0;
    for (auto _ : state) {
        MainScreenSession main(width, height);
        if (!main.error().empty()) {
            state.SkipWithError(main.error().c_str());
            return;
        }
        Log quiet([](LogLevel, std::string_view) {});
        SceneRenderer renderer(target.renderer(), GRUMB_DEFAULT_ASSETS_DIR, quiet);
        renderer.pictures().setAsync(true);
        for (int i = 0; i < 5; ++i) {
            main.step();
            renderer.render(main.session().scene(), width, height);
            target.finish();
        }
        double worst = 0.0;
        Clock::time_point frameStart = Clock::now();
        auto render = [&] {
            renderer.render(main.session().scene(), width, height);
            target.finish();
            const Clock::time_point now = Clock::now();
            worst = std::max(worst, std::chrono::duration<double, std::milli>(now - frameStart).count());
            frameStart = now;
        };
        playOpening(main, boxes::kBox, render);
        worstOfFirst = std::max(worstOfFirst, worst);
        for (int i = 0; i < gap; ++i) {
            main.step();
            render();
        }
        const int beforeInFrame = renderer.pictures().frameRasterisations();
        worst = 0.0;
        frameStart = Clock::now();
        playOpening(main, boxes::kBox, render);
        worstOfSecond.push_back(worst);
        inFrame += renderer.pictures().frameRasterisations() - beforeInFrame;
        renderer.pictures().finishPending();
    }
    std::sort(worstOfSecond.begin(), worstOfSecond.end());
    state.counters["worstMs"] = worstOfSecond.empty() ? 0.0 : worstOfSecond[worstOfSecond.size() / 2];
    state.counters["firstWorstMs"] = worstOfFirst;
    state.counters["inFrame"] =
        static_cast<double>(inFrame) / static_cast<double>(std::max<size_t>(1, worstOfSecond.size()));
}
void rebuyArgs(benchmark::internal::Benchmark* b) {
    for (const int64_t gap : {0, 6, 15}) phoneSizes(b, {gap});
}
void BM_RenderBoxRebuy(benchmark::State& state) {
    renderBoxRebuy(state, Kind::Software);
}
BENCHMARK(BM_RenderBoxRebuy)->Apply(rebuyArgs)->Iterations(3)->Unit(benchmark::kMillisecond);
void BM_GlRenderBoxRebuy(benchmark::State& state) {
    renderBoxRebuy(state, Kind::Gl);
}
BENCHMARK(BM_GlRenderBoxRebuy)->Apply(rebuyArgs)->Iterations(3)->Unit(benchmark::kMillisecond);

// One large glow drawn turned and scaled, as a box opening's burst draws it: argument 0 through SDL's
// own turned copy (scale, rotate, blend), 1 through SoftwareRotator.
void BM_SoftwareTurnedCopy(benchmark::State& state) {
    RenderTarget target(Kind::Software);
    if (!target.error().empty()) {
        state.SkipWithError(target.error().c_str());
        return;
    }
    Log quiet([](LogLevel, std::string_view) {});
    PictureCache pictures(target.renderer(), std::filesystem::path(GRUMB_DEFAULT_ASSETS_DIR) / "pictures", quiet);
    SoftwareRotator rotator(target.renderer());
    rotator.beginFrame(kWidth, kHeight);
    SDL_Texture* glow = pictures.stepped("flash", 940, 940).texture;
    int tw = 0, th = 0;
    SDL_QueryTexture(glow, nullptr, nullptr, &tw, &th);
    const SDL_Rect src{0, 0, tw, th};
    const SDL_FRect dst{360.0f - 457.0f, 640.0f - 457.0f, 914.0f, 914.0f};
    SDL_SetTextureAlphaMod(glow, 160);
    double degrees = 0.0;
    for (auto _ : state) {
        degrees += 1.5;
        if (state.range(0) == 0 || !rotator.copy(glow, src, dst, degrees, false))
            SDL_RenderCopyExF(target.renderer(), glow, &src, &dst, degrees, nullptr, SDL_FLIP_NONE);
        target.finish();
    }
}
BENCHMARK(BM_SoftwareTurnedCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace
} // namespace grumb::bench
