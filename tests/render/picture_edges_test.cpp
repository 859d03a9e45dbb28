// Pictures drawn over other things must fade out inside their own square: light, rays or glows that
// run into the picture's edge are cut there in a straight line, and the player sees a translucent
// rectangle (the box burst, the cards' corners). Opaque pictures (backgrounds) may fill it.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace grumb {
namespace {

// The longest run of translucent pixels along one edge line of the picture, as a share of its length.
struct EdgeRun {
    float share = 0;
    const char* edge = "";
};

EdgeRun longestTranslucentEdge(SDL_Surface* s) {
    auto alpha = [s](int x, int y) { return static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3]; };
    EdgeRun worst;
    auto scan = [&](const char* edge, int length, auto at) {
        int run = 0;
        for (int i = 0; i < length; ++i) {
            const Uint8 a = at(i);
            run = a >= 6 && a <= 245 ? run + 1 : 0;
            const float share = static_cast<float>(run) / static_cast<float>(length);
            if (share > worst.share) worst = {share, edge};
        }
    };
    scan("top", s->w, [&](int i) { return alpha(i, 0); });
    scan("bottom", s->w, [&](int i) { return alpha(i, s->h - 1); });
    scan("left", s->h, [&](int i) { return alpha(0, i); });
    scan("right", s->h, [&](int i) { return alpha(s->w - 1, i); });
    return worst;
}

// Stretchable (nine-slice) pictures are shapes that fill their square by design; the pictures' README
// lists them with their borders.
std::set<std::string> stretchablePictures(const std::filesystem::path& folder) {
    std::set<std::string> names;
    std::ifstream in(folder / "README.md");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("| `", 0) != 0) continue;
        const size_t end = line.find('`', 3);
        const size_t lastCell = line.rfind('|', line.size() - 2);
        if (end == std::string::npos || lastCell == std::string::npos) continue;
        const std::string border = line.substr(lastCell + 1);
        if (border.find_first_of("0123456789") != std::string::npos) names.insert(line.substr(3, end - 3));
    }
    return names;
}

TEST(PictureEdges, NoTranslucentLayerIsCutByThePictureEdge) {
    const std::filesystem::path folder = std::filesystem::path(GRUMB_TEST_ASSETS_DIR) / "pictures";
    const std::set<std::string> stretchable = stretchablePictures(folder);
    ASSERT_TRUE(stretchable.count("panel")) << "the pictures' README no longer lists the nine-slice borders";
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".svg" || stretchable.count(entry.path().stem().string())) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string bytes = text.str();
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        SDL_Surface* loaded = IMG_LoadSVG_RW(rw);
        SDL_RWclose(rw);
        ASSERT_NE(loaded, nullptr) << entry.path();
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(rgba, nullptr);
        const EdgeRun run = longestTranslucentEdge(rgba);
        SDL_FreeSurface(rgba);
        // An outline's soft pixels touching the edge are short; a cut-off layer runs along it.
        EXPECT_LT(run.share, 0.2f) << entry.path().filename().string() << ": translucent along its " << run.edge
                                   << " edge for " << static_cast<int>(run.share * 100) << " % of it";
        ++checked;
    }
    EXPECT_GT(checked, 50);
}

} // namespace
} // namespace grumb
