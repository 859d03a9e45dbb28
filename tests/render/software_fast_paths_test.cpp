// The software renderer's fast paths must draw what the plain paths draw: a background composed with
// its shade, a stretched picture rasterised at its exact size, nine-slice parts filled row by row.

#include "platform/log.h"
#include "render/backdrop.h"
#include "render/compositor.h"
#include "render/nine_slice.h"
#include "render/picture_cache.h"
#include "render/picture_raster.h"
#include "render/software_compositor.h"
#include "render/software_rotator.h"
#include "render/software_scaler.h"
#include "support/software_canvas.h"
#include "support/temp_folder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace grumb {
namespace {

// A vertical gradient panel, half transparent, with a darker border: its middle rows are flat.
constexpr const char* kPanel =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120" viewBox="0 0 120 120">
<defs><linearGradient id="g" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="#2a2150" stop-opacity="0.78"/>
<stop offset="1" stop-color="#d02040" stop-opacity="0.9"/></linearGradient></defs>
<rect x="0" y="0" width="120" height="120" rx="20" fill="url(#g)"/></svg>)svg";
// A wide stripe picture: red left half, blue right half.
constexpr const char* kStripes =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100">
<rect x="0" y="0" width="100" height="100" fill="#ff0000"/><rect x="100" y="0" width="100" height="100" fill="#0000ff"/></svg>)";

using Canvas = testing::SoftwareCanvas;

// The stripes stretched over the whole canvas, as a texture of its renderer. Unfiltered, as headless
// runs draw (an earlier test may have asked SDL for filtering): a filtered picture drawn scaled is not
// composed but drawn as it comes.
SDL_Texture* stripesFilling(Canvas& canvas) {
    SDL_Surface* picture = rasterisePicture(kStripes, true, canvas.surface->w, canvas.surface->h, true, 200, 100);
    SDL_Texture* texture = picture ? textureFromSurface(canvas.renderer, picture) : nullptr;
    if (picture) SDL_FreeSurface(picture);
    if (texture) SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    return texture;
}

int largestDifference(const std::vector<Uint8>& a, const std::vector<Uint8>& b) {
    int most = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) most = std::max(most, std::abs(a[i] - b[i]));
    return most;
}

TEST(SoftwareFastPaths, ABackgroundWithTheSameShadeAndPicturesIsComposedOnceAndLooksTheSame) {
    Canvas canvas(90, 160);
    SDL_Texture* texture = stripesFilling(canvas);
    ASSERT_NE(texture, nullptr);
    Backdrop backdrop(canvas.renderer, nullptr);
    const SDL_Rect src{0, 0, 90, 160};
    const SDL_FRect all{0, 0, 90, 160};
    std::vector<std::vector<Uint8>> frames;
    for (const SDL_Color shade : {SDL_Color{10, 20, 30, 160}, SDL_Color{10, 20, 30, 160}, SDL_Color{10, 20, 30, 160},
                                  SDL_Color{10, 20, 30, 160}, SDL_Color{200, 0, 0, 60}}) {
        canvas.clear();
        backdrop.beginFrame(90, 160);
        SDL_SetTextureAlphaMod(texture, 255); // as the renderer sets each picture's before drawing it
        ASSERT_TRUE(backdrop.offerPicture("stripes", texture, src, all));
        ASSERT_TRUE(backdrop.offerFill(all, shade));
        // A translucent picture lying still on it, scaled down.
        SDL_SetTextureAlphaMod(texture, 128);
        ASSERT_TRUE(backdrop.offerCopy(texture, 1, src, SDL_FRect{10, 20, 30, 50}));
        backdrop.flush();
        frames.push_back(canvas.pixels());
    }
    // Drawn, drawn again (now known to hold still), then composed and copied.
    EXPECT_EQ(backdrop.compositions(), 1);
    for (int frame = 1; frame < 4; ++frame)
        EXPECT_EQ(largestDifference(frames[0], frames[static_cast<size_t>(frame)]), 0);
    // Another shade is drawn as it comes, not from the stale composition.
    EXPECT_GT(largestDifference(frames[0], frames[4]), 20);
    SDL_DestroyTexture(texture);
}

// What lies over the stripes in one frame, bottom first: a shade over everything, or a translucent
// copy of part of the stripes at a place.
struct Over {
    bool shade = false;
    SDL_Rect part{0, 0, 0, 0};
    SDL_FRect place{0, 0, 0, 0};
};
constexpr SDL_Color kShade{10, 20, 30, 160};

// The frame drawn straight onto the canvas, and drawn through the backdrop.
std::vector<Uint8> drawnPlainly(Canvas& canvas, SDL_Texture* stripes, const std::vector<Over>& layers) {
    canvas.clear();
    SDL_SetTextureAlphaMod(stripes, 255);
    SDL_SetTextureBlendMode(stripes, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(canvas.renderer, stripes, nullptr, nullptr);
    SDL_SetTextureBlendMode(stripes, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(stripes, 200);
    for (const Over& over : layers) {
        if (!over.shade) {
            SDL_RenderCopyF(canvas.renderer, stripes, &over.part, &over.place);
            continue;
        }
        SDL_SetRenderDrawColor(canvas.renderer, kShade.r, kShade.g, kShade.b, kShade.a);
        SDL_RenderFillRect(canvas.renderer, nullptr);
    }
    return canvas.pixels();
}

std::vector<Uint8> drawnHeldBack(Canvas& canvas, Backdrop& backdrop, SDL_Texture* stripes,
                                 const std::vector<Over>& layers) {
    const SDL_FRect all{0, 0, static_cast<float>(canvas.surface->w), static_cast<float>(canvas.surface->h)};
    const SDL_Rect whole{0, 0, canvas.surface->w, canvas.surface->h};
    canvas.clear();
    backdrop.beginFrame(canvas.surface->w, canvas.surface->h);
    SDL_SetTextureAlphaMod(stripes, 255);
    EXPECT_TRUE(backdrop.offerPicture("stripes", stripes, whole, all));
    SDL_SetTextureAlphaMod(stripes, 200);
    for (const Over& over : layers)
        EXPECT_TRUE(over.shade ? backdrop.offerFill(all, kShade)
                               : backdrop.offerCopy(stripes, 1, over.part, over.place));
    backdrop.flush();
    return canvas.pixels();
}

TEST(SoftwareFastPaths, WhatMovesOnAStillBackdropIsDrawnOverOrMendedInItsCompositionAndLooksTheSame) {
    const SDL_Rect whole{0, 0, 90, 160};
    struct Case {
        const char* name;
        // The layers of frame n.
        std::vector<Over> (*layers)(int frame);
        int compositions;
        int mends;
    };
    const Case cases[] = {
        // A box bouncing over the shade: a new place every frame, drawn over the shade's composition.
        {"a box over the shade",
         [](int frame) {
             return std::vector<Over>{{true},
                                      {false, {0, 0, 90, 160}, {static_cast<float>(5 + 7 * frame), 20, 30, 50}}};
         },
         1, 0},
        // Two blue decorations on the red half under the shade, held still for two frames, then
        // drifting a pixel or two a frame, one of them partly off the output: mended on each of the
        // five frames that moved.
        {"decorations under the shade",
         [](int frame) {
             const float step = static_cast<float>(std::max(0, frame - 1));
             return std::vector<Over>{{false, {50, 0, 20, 30}, {10 + step, 40 + 2 * step, 20, 30}},
                                      {false, {50, 0, 20, 30}, {-8 + step, 120 - step, 20, 30}},
                                      {true}};
         },
         1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(whole.w, whole.h);
        SDL_Texture* stripes = stripesFilling(canvas);
        ASSERT_NE(stripes, nullptr);
        Backdrop backdrop(canvas.renderer, nullptr);
        for (int frame = 0; frame < 7; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            const std::vector<Over> layers = c.layers(frame);
            const std::vector<Uint8> plain = drawnPlainly(canvas, stripes, layers);
            EXPECT_EQ(largestDifference(plain, drawnHeldBack(canvas, backdrop, stripes, layers)), 0);
        }
        EXPECT_EQ(backdrop.compositions(), c.compositions);
        EXPECT_EQ(backdrop.mends(), c.mends);
        SDL_DestroyTexture(stripes);
    }
}

TEST(SoftwareFastPaths, AStretchedPictureIsRasterisedAtExactlyTheSizeItIsDrawnAt) {
    for (const auto& [w, h] : {std::pair{90, 160}, std::pair{301, 40}, std::pair{64, 64}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        SDL_Surface* stretched = rasterisePicture(kStripes, true, w, h, true, 200, 100);
        ASSERT_NE(stretched, nullptr);
        EXPECT_EQ(stretched->w, w);
        EXPECT_EQ(stretched->h, h);
        // Red on the left quarter, blue on the right quarter, from top to bottom.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(stretched, SDL_PIXELFORMAT_RGBA32, 0);
        auto at = [&](int x, int y) { return static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4; };
        EXPECT_GT(at(w / 4, h - 1)[0], 200);
        EXPECT_GT(at(w * 3 / 4, 0)[2], 200);
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(stretched);
        // Kept aspect, the picture fits inside the size instead.
        SDL_Surface* kept = rasterisePicture(kStripes, true, w, h, false, 200, 100);
        ASSERT_NE(kept, nullptr);
        EXPECT_TRUE(kept->w < w || kept->h < h || w == 2 * h);
        SDL_FreeSurface(kept);
    }
}

TEST(SoftwareFastPaths, NineSlicePartsFilledOrStretchedInTwoStepsMatchTheStretchedParts) {
    testing::TempFolder folder;
    folder.write("panel.svg", kPanel);
    Log log;
    const float slice[4] = {30, 30, 30, 30};
    for (const SDL_FRect dst :
         {SDL_FRect{5, 7, 280, 390}, SDL_FRect{0, 0, 300, 100}, SDL_FRect{20.4f, 11.6f, 77, 333}}) {
        std::vector<Uint8> drawn[2];
        for (int filled = 0; filled < 2; ++filled) {
            Canvas canvas(300, 400);
            PictureCache pictures(canvas.renderer, folder.path(), log);
            canvas.clear();
            const SlicedTexture& parts = pictures.sliced("panel", 1.0f, slice);
            ASSERT_FALSE(parts.rowColours[1][1].empty()) << "the middle's rows are flat";
            SDL_SetTextureAlphaMod(parts.texture, 200);
            SoftwareScaler scaler(canvas.renderer);
            scaler.beginFrame(300, 400);
            drawNineSlice(canvas.renderer, parts, dst, filled == 1 ? &scaler : nullptr);
            drawn[filled] = canvas.pixels();
        }
        // Only the blend's rounding may differ.
        EXPECT_LE(largestDifference(drawn[0], drawn[1]), 2);
    }
}

// The share of colour channels that differ by more than `tolerance`.
double shareDiffering(const std::vector<Uint8>& a, const std::vector<Uint8>& b, int tolerance) {
    size_t far = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) far += std::abs(a[i] - b[i]) > tolerance ? 1 : 0;
    return a.empty() ? 1.0 : static_cast<double>(far) / static_cast<double>(a.size());
}

TEST(SoftwareFastPaths, ATurnedCopyInOnePassMatchesSdlsTurnedCopy) {
    // Red left, blue right: a mirrored copy differs from an unmirrored one. Each copy covers enough of
    // the output to be one the one-pass path makes.
    SDL_Surface* picture = rasterisePicture(kStripes, true, 120, 60, false, 200, 100);
    ASSERT_NE(picture, nullptr);
    struct Case {
        double degrees;
        bool mirrored;
        SDL_FRect dst;
        Uint8 alpha;
        SDL_Color tint;
    };
    const Case cases[] = {
        {30.0, false, {40, 60, 150, 150}, 255, {255, 255, 255, 255}},     // turned and enlarged
        {-75.0, false, {-20, 40, 110, 160}, 140, {255, 255, 255, 255}},   // narrowed, stretched, half seen
        {0.0, true, {30.5f, 40.2f, 150, 120}, 255, {255, 255, 255, 255}}, // a card's back: mirrored only
        {200.0, true, {-60, 150, 260, 260}, 200, {255, 180, 90, 255}},    // past the edge, tinted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.degrees) + (c.mirrored ? " mirrored" : ""));
        std::vector<Uint8> drawn[2];
        for (int own = 0; own < 2; ++own) {
            Canvas canvas(200, 300);
            canvas.clear();
            SDL_Texture* texture = textureFromSurface(canvas.renderer, picture);
            ASSERT_NE(texture, nullptr);
            // Unfiltered, as headless runs draw (an earlier test may have asked SDL for filtering).
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
            SDL_SetTextureAlphaMod(texture, c.alpha);
            SDL_SetTextureColorMod(texture, c.tint.r, c.tint.g, c.tint.b);
            const SDL_Rect src{0, 0, 120, 60};
            SoftwareRotator rotator(canvas.renderer);
            rotator.beginFrame(200, 300);
            if (own == 1)
                ASSERT_TRUE(rotator.copy(texture, src, c.dst, c.degrees, c.mirrored));
            else
                SDL_RenderCopyExF(canvas.renderer, texture, &src, &c.dst, c.degrees, nullptr,
                                  c.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
            drawn[own] = canvas.pixels();
            SDL_DestroyTexture(texture);
        }
        // Both sample the nearest texel; along the turned edges they may pick the neighbouring one.
        EXPECT_LT(shareDiffering(drawn[0], drawn[1], 24), 0.01);
        EXPECT_GT(largestDifference(drawn[0], std::vector<Uint8>(drawn[0].size(), 0)), 0) << "something is drawn";
    }
    SDL_FreeSurface(picture);
}

TEST(SoftwareFastPaths, AFrameComposedThroughTheFastPathsLooksLikeTheSameDrawsMadeStraight) {
    testing::TempFolder folder;
    folder.write("panel.svg", kPanel);
    Log log;
    const float slice[4] = {30, 30, 30, 30};
    SDL_Surface* small = rasterisePicture(kStripes, true, 120, 60, false, 200, 100);
    ASSERT_NE(small, nullptr);
    // Three frames of one scene: the background with a shade, a panel and a picture on it, then a
    // picture that moves over it, a stretched text and a turned picture: what the fast paths hold back,
    // compose, mend and draw over must come out as the straight draws do.
    std::vector<Uint8> drawn[2][3];
    for (int fast = 0; fast < 2; ++fast) {
        Canvas canvas(180, 320);
        PictureCache pictures(canvas.renderer, folder.path(), log);
        SDL_Texture* background = stripesFilling(canvas);
        SDL_Texture* stripes = textureFromSurface(canvas.renderer, small);
        ASSERT_NE(background, nullptr);
        ASSERT_NE(stripes, nullptr);
        SDL_SetTextureScaleMode(stripes, SDL_ScaleModeNearest);
        std::unique_ptr<Compositor> out;
        if (fast == 1)
            out = std::make_unique<SoftwareCompositor>(canvas.renderer);
        else
            out = std::make_unique<DirectCompositor>(canvas.renderer);
        const SlicedTexture& parts = pictures.sliced("panel", 1.0f, slice);
        for (int frame = 0; frame < 3; ++frame) {
            canvas.clear();
            out->beginFrame(180, 320);
            SDL_SetTextureBlendMode(background, SDL_BLENDMODE_NONE);
            out->copy({background, "stripes", 1, {0, 0, 180, 320}, {0, 0, 180, 320}, 0.0, false, true});
            out->fill({0, 0, 180, 320}, {10, 20, 30, 140});
            SDL_SetTextureAlphaMod(parts.texture, 220);
            out->nineSlice(parts, {10, 40, 160, 200});
            SDL_SetTextureBlendMode(stripes, SDL_BLENDMODE_BLEND);
            SDL_SetTextureAlphaMod(stripes, 255);
            const float x = 20.0f + 9.0f * static_cast<float>(frame);
            out->copy({stripes, "small", 2, {0, 0, 120, 60}, {x, 60, 90, 45}, 0.0, false, false});
            out->text(stripes, {0, 0, 120, 60}, {5, 270, 170, 40});
            out->copy({stripes, "small", 2, {0, 0, 120, 60}, {30, 150, 140, 140}, 35.0, frame == 2, false});
            out->flush();
            drawn[fast][frame] = canvas.pixels();
        }
        SDL_DestroyTexture(stripes);
        SDL_DestroyTexture(background);
    }
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        // Stretches and turns may round to the neighbouring texel along edges, blends by a step or two.
        EXPECT_LT(shareDiffering(drawn[0][frame], drawn[1][frame], 24), 0.01);
    }
    SDL_FreeSurface(small);
}

} // namespace
} // namespace grumb
