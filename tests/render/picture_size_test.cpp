// A picture's size read from its header must be the size the rasteriser gives it, or the layout of
// every picture drawn at its natural size would shift.

#include "render/picture_size.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace grumb {
namespace {

// Checks what pictureSizeFromHeader and pictureRasterScale read from a picture's bytes, first on
// the shipped pictures and then on small written tables. Each shipped SVG or PNG goes through both
// the header reader and SDL_image, and the two sizes must agree to the pixel. The tables pin down
// which spellings are accepted and which must be refused. Files are read in binary, since newline
// translation would corrupt a PNG.
std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PictureSize, HeaderSizeOfEveryShippedPictureMatchesTheRasterisedSize) {
    int checked = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(GRUMB_TEST_ASSETS_DIR) / "pictures")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".svg" && ext != ".png") continue;
        const std::string bytes = readBytes(entry.path());
        const bool svg = ext == ".svg";
        const auto size = pictureSizeFromHeader(bytes, svg);
        ASSERT_TRUE(size) << entry.path() << " states its size in no way the header reader knows";
        // The RWops reads straight from bytes without copying them, so bytes has to outlive it.
        // Neither loader closes it (IMG_Load_RW is told so by the 0), which leaves one SDL_RWclose
        // to serve both kinds.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        SDL_Surface* surface = svg ? IMG_LoadSVG_RW(rw) : IMG_Load_RW(rw, 0);
        SDL_RWclose(rw);
        ASSERT_NE(surface, nullptr) << entry.path();
        EXPECT_EQ(size->w, surface->w) << entry.path();
        EXPECT_EQ(size->h, surface->h) << entry.path();
        SDL_FreeSurface(surface);
        ++checked;
    }
    // A folder without pictures would otherwise pass with nothing compared.
    EXPECT_GT(checked, 0);
}

TEST(PictureSize, SizesStatedOtherwiseAreLeftToTheRasteriser) {
    // Whole positive numbers count, bare or in px: 96px gives 96, while 50%, 2.5mm, 12.5 and -4
    // give no size. A viewBox alone gives none, stroke-width must not be taken for width, and a
    // tag without its closing bracket is refused although both numbers are there.
    const struct {
        const char* svg;
        int w, h; // 0: no size from the header
    } cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="40">)", 96, 40},
        {R"(<svg width="96px" height="40px" viewBox="0 0 10 10">)", 96, 40},
        {R"(<?xml version="1.0"?><svg stroke-width="3" width="7" height="9">)", 7, 9},
        {R"(<svg viewBox="0 0 100 100">)", 0, 0},
        {R"(<svg width="50%" height="40">)", 0, 0},
        {R"(<svg width="2.5mm" height="40">)", 0, 0},
        {R"(<svg width="12.5" height="40">)", 0, 0},
        {R"(<svg stroke-width="3" height="40">)", 0, 0},
        {R"(<svg width="-4" height="40">)", 0, 0},
        {R"(<svg width="4" height="40")", 0, 0},
        {"not a picture", 0, 0},
    };
    for (const auto& c : cases) {
        const auto size = pictureSizeFromHeader(c.svg, true);
        // A w of 0 alone marks a refusal; h is not looked at then.
        if (c.w == 0) {
            EXPECT_FALSE(size) << c.svg;
        } else {
            ASSERT_TRUE(size) << c.svg;
            EXPECT_EQ(size->w, c.w) << c.svg;
            EXPECT_EQ(size->h, c.h) << c.svg;
        }
    }
    // These eight bytes are just the PNG signature and end before the IHDR chunk, which holds the
    // width and height.
    EXPECT_FALSE(pictureSizeFromHeader("\x89PNG\r\n\x1a\n", false)) << "a cut-off PNG";
}

TEST(PictureSize, RasterScaleOfASoftPicture) {
    // A scale must lie above 0 and reach at most 1. A missing attribute is valid and means 1, and
    // so does one on an inner g, since the root tag's own counts. A refused value also gives 1, so
    // valid is what tells it from a stated 1.
    const struct {
        const char* svg;
        float scale;
        bool valid;
    } cases[] = {
        {R"(<svg width="96" height="40">)", 1.0f, true},
        {R"(<svg width="96" height="40" data-raster-scale="0.5">)", 0.5f, true},
        {R"(<svg data-raster-scale="1" width="96">)", 1.0f, true},
        {R"(<svg width="96"><g data-raster-scale="0.5"/>)", 1.0f, true},
        {R"(<svg data-raster-scale="0">)", 1.0f, false},
        {R"(<svg data-raster-scale="1.5">)", 1.0f, false},
        {R"(<svg data-raster-scale="-0.5">)", 1.0f, false},
        {R"(<svg data-raster-scale="half">)", 1.0f, false},
        {R"(<svg data-raster-scale="0.5x">)", 1.0f, false},
        {R"(<svg data-raster-scale="">)", 1.0f, false},
    };
    for (const auto& c : cases) {
        const RasterScale got = pictureRasterScale(c.svg, true);
        EXPECT_EQ(got.scale, c.scale) << c.svg;
        EXPECT_EQ(got.valid, c.valid) << c.svg;
    }
    EXPECT_EQ(pictureRasterScale(R"(<svg data-raster-scale="0.5">)", false).scale, 1.0f) << "a PNG has one size";
}

} // namespace
} // namespace grumb
