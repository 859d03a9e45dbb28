// Renders SVG pictures through SDL_image (nanosvg) into one contact-sheet PNG,
// so the artwork can be checked exactly as the game will rasterise it.
//
// Usage: svg_preview OUT.png CELL COLUMNS [--font FILE.ttf] [--dark] FILE.svg...
// Each picture is scaled to fit a CELL x CELL box (aspect kept) over a
// checkerboard, with its file name underneath when a font is given.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Added to each row's height only when a font was opened.
constexpr int kLabelHeight = 22;

// Gives "lamp" for "art/lamp.svg". A file called just ".svg" keeps its name, since cutting the
// ending would leave an empty label.
std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() > 4 && name.substr(name.size() - 4) == ".svg") name.resize(name.size() - 4);
    return name;
}

void fillChecker(SDL_Surface* sheet, SDL_Rect area, bool dark) {
    const Uint32 a = dark ? SDL_MapRGB(sheet->format, 40, 40, 48) : SDL_MapRGB(sheet->format, 200, 200, 206);
    const Uint32 b = dark ? SDL_MapRGB(sheet->format, 56, 56, 66) : SDL_MapRGB(sheet->format, 232, 232, 238);
    constexpr int kSquare = 16;
    for (int y = 0; y < area.h; y += kSquare) {
        for (int x = 0; x < area.w; x += kSquare) {
            // Squares at the right and bottom edges are cut to the area, so they don't spill into
            // the next box: in a width of 100 the last one starts at 96 and is 4 wide.
            SDL_Rect square{area.x + x, area.y + y, std::min(kSquare, area.w - x), std::min(kSquare, area.h - y)};
            SDL_FillRect(sheet, &square, ((x / kSquare + y / kSquare) % 2 == 0) ? a : b);
        }
    }
}

// Reads the file twice: once at its own size to learn the proportions, then again at the fitted
// size, so the shapes are drawn sharp and not stretched from pixels. A 200 x 100 picture in a cell
// of 100 has scale 0.5 and comes out 100 x 50. Returns null on failure; otherwise the caller frees
// the surface.
SDL_Surface* loadFitted(const std::string& path, int cell) {
    SDL_RWops* probe = SDL_RWFromFile(path.c_str(), "rb");
    if (probe == nullptr) return nullptr;
    SDL_Surface* natural = IMG_LoadSizedSVG_RW(probe, 0, 0);
    SDL_RWclose(probe);
    if (natural == nullptr) return nullptr;
    const double scale = std::min(static_cast<double>(cell) / natural->w, static_cast<double>(cell) / natural->h);
    // A very flat picture could round down to nothing: 400 x 2 in a cell of 100 gives a height of
    // 0.5, cut to 0 and raised to 1.
    const int width = std::max(1, static_cast<int>(natural->w * scale));
    const int height = std::max(1, static_cast<int>(natural->h * scale));
    SDL_FreeSurface(natural);
    SDL_RWops* source = SDL_RWFromFile(path.c_str(), "rb");
    if (source == nullptr) return nullptr;
    SDL_Surface* fitted = IMG_LoadSizedSVG_RW(source, width, height);
    SDL_RWclose(source);
    return fitted;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s OUT.png CELL COLUMNS [--font F.ttf] [--dark] FILE.svg...\n", argv[0]);
        return 2;
    }
    const std::string outPath = argv[1];
    const int cell = std::atoi(argv[2]);
    // At least one, since the row and column sums below divide by it.
    const int columns = std::max(1, std::atoi(argv[3]));
    std::string fontPath;
    bool dark = false;
    std::vector<std::string> files;
    for (int i = 4; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--font" && i + 1 < argc) {
            fontPath = argv[++i];
        } else if (arg == "--dark") {
            dark = true;
        } else {
            files.push_back(arg);
        }
    }
    if (SDL_Init(0) != 0 || TTF_Init() != 0) return 1;
    // If the font can't be opened the sheet is still made, without labels.
    TTF_Font* font = fontPath.empty() ? nullptr : TTF_OpenFont(fontPath.c_str(), 13);
    const int labelHeight = font != nullptr ? kLabelHeight : 0;
    // Rounds up, so a part-filled last row counts: 7 files in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = (static_cast<int>(files.size()) + columns - 1) / columns;
    const int pad = 8;
    const int cellW = cell + pad;
    const int cellH = cell + labelHeight + pad;
    // One extra pad closes the right and bottom edges, as each cell carries only one. Three
    // columns of 100 make 3 * 108 + 8 = 332 pixels.
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, columns * cellW + pad, std::max(1, rows) * cellH + pad, 32,
                                                        SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 90, 90, 100));
    int failures = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        SDL_Rect box{pad + column * cellW, pad + row * cellH, cell, cell};
        fillChecker(sheet, box, dark);
        SDL_Surface* picture = loadFitted(files[i], cell);
        if (picture == nullptr) {
            std::fprintf(stderr, "failed: %s (%s)\n", files[i].c_str(), IMG_GetError());
            // The empty checkerboard stays in its place and the other files are still drawn, but
            // the program ends with 1.
            ++failures;
        } else {
            // Centres the picture: one 50 high in a cell of 100 starts 25 down.
            SDL_Rect target{box.x + (cell - picture->w) / 2, box.y + (cell - picture->h) / 2, picture->w, picture->h};
            // Blending lets the checkerboard show through the transparent parts.
            SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(picture, nullptr, sheet, &target);
            SDL_FreeSurface(picture);
        }
        if (font != nullptr) {
            SDL_Surface* label =
                TTF_RenderUTF8_Blended(font, baseName(files[i]).c_str(), SDL_Color{255, 255, 255, 255});
            if (label != nullptr) {
                SDL_Rect target{box.x, box.y + cell + 2, label->w, label->h};
                SDL_BlitSurface(label, nullptr, sheet, &target);
                SDL_FreeSurface(label);
            }
        }
    }
    const int saved = IMG_SavePNG(sheet, outPath.c_str());
    SDL_FreeSurface(sheet);
    // The font must be closed before TTF_Quit shuts the library down.
    if (font != nullptr) TTF_CloseFont(font);
    TTF_Quit();
    SDL_Quit();
    return saved == 0 && failures == 0 ? 0 : 1;
}
