#pragma once

#include "ui/components.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>

namespace grumb {

class Log;
class Node;

// Draws text elements with their markup (colour, size, italics), word wrap, alignment and
// shrink-to-fit. Each node's rendered text is kept as a texture until its text, style or size changes.
class TextRenderer {
public:
    TextRenderer(SDL_Renderer* renderer, std::filesystem::path fontFolder, Log& log);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool ready() const { return regular_ != nullptr; }
    // Draws `markup` styled by `style` inside `box` (pixels). `pixelsPerUnit` converts canvas units.
    void draw(const void* owner, const TextComponent& style, const std::string& markup, const SDL_FRect& box,
              float pixelsPerUnit, float opacity);
    // Drops textures not drawn for a while.
    void endFrame();

private:
    struct Entry {
        uint32_t revision = 0;
        std::string markup;
        int boxW = 0; // the box in canvas units
        int boxH = 0;
        float scale = 0.0f; // the stepped pixels per unit it was laid out at
        SDL_Texture* texture = nullptr;
        int texW = 0;
        int texH = 0;
        uint64_t lastUsed = 0;
    };
    TTF_Font* font(int pixelSize, bool bold, int outline);
    SDL_Texture* build(const TextComponent& style, const std::string& markup, int boxW, int boxH, float pixelsPerUnit,
                       int& texW, int& texH);

    SDL_Renderer* renderer_;
    Log& log_;
    std::string regularPath_;
    std::string boldPath_;
    TTF_Font* regular_ = nullptr;
    std::map<long, TTF_Font*> fonts_; // by size, bold, outline
    std::unordered_map<const void*, Entry> cache_;
    uint64_t frame_ = 0;
};

} // namespace grumb
