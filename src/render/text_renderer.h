#pragma once

#include "render/compositor.h"
#include "render/glyph_strip.h"
#include "ui/components.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace grumb {

struct VertexColours;

class Log;
class Node;
struct TextLine;

// Draws text elements with their markup (colour, size, italics), word wrap, alignment and
// shrink-to-fit. Each node's rendered text is kept as a texture until its text, style or box changes:
// at the exact scale it is drawn at and, for a scaled element, at the largest scale it reached.
// A text that would not fit in one texture (a name of a hundred thousand letters edited into the
// profile, say) has its over-long lines cut with an ellipsis and its lines past the limit dropped,
// once; a texture the renderer cannot make is not retried until the text changes.
class TextRenderer {
public:
    TextRenderer(SDL_Renderer* renderer, std::filesystem::path fontFolder, Log& log);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool ready() const { return regular_ != nullptr; }
    // Where texts are drawn: the frame's compositor (straight onto the renderer until set).
    void setCompositor(Compositor& out) { out_ = &out; }
    // Draws `markup` styled by `style` inside `box` (pixels). `pixelsPerUnit` converts canvas units.
    // `squash` below 1 is a horizontal squash (a card turning): the text is laid out in the box as it
    // would be unturned and squashed with it, so that turning never re-wraps it.
    // `scaledElement`: an animation, the turning list or a held button scales it, so that it is drawn
    // from a size it has rather than laid out at every scale it holds for a moment. `restPixelsPerUnit`
    // (when above 0) is its scale when nothing scales it: a text growing towards it (popping in) is
    // laid out at that scale at once and drawn scaled down meanwhile, instead of again at every
    // sixteenth it grows by.
    void draw(const void* owner, const TextComponent& style, const std::string& markup, const SDL_FRect& box,
              float pixelsPerUnit, float opacity, float squash = 1.0f, const VertexColours* gradient = nullptr,
              bool scaledElement = false, float restPixelsPerUnit = 0.0f);
    // How `markup` lays out in a box of `boxW` x `boxH` canvas units: its lines (as plain text, markup
    // removed), its size in canvas units and whether it fits, after any shrinking.
    struct Measure {
        std::vector<std::string> lines;
        float width = 0.0f;
        float height = 0.0f;
        bool fits = true;
    };
    Measure measureText(const TextComponent& style, const std::string& markup, float boxW, float boxH,
                        float pixelsPerUnit);
    // A text that does not fit at its smallest size may shrink down to this share of its size.
    static constexpr float kOverflowFloor = 0.55f;
    // Drops textures not drawn for a minute, and past `kKeptBytes` those drawn least recently; closes
    // font sizes idle for `kFontIdleFrames`.
    void endFrame();
    static constexpr uint64_t kSweepFrames = 120;
    static constexpr uint64_t kForgetFrames = 3600;
    static constexpr std::size_t kKeptBytes = 16u << 20;
    // A font size that laid nothing out for this many frames is closed at the next sweep.
    static constexpr uint64_t kFontIdleFrames = kForgetFrames;
    // Pixel bytes of the text textures kept now.
    std::size_t keptBytes() const { return keptBytes_; }
    // The largest side, in pixels, of a text texture; longer lines are cut, further lines dropped.
    int textureLimit() const { return textureLimit_; }
    static constexpr int kTextureLimitCap = 4096;
    // Font sizes open now.
    int openFonts() const { return static_cast<int>(fonts_.size()); }
    // How many text textures have been rendered so far (a cached text costs none).
    uint64_t texturesBuilt() const { return texturesBuilt_; }
    // How many of those were numbers composed from kept glyphs, without laying out any text.
    uint64_t numbersComposed() const { return numbersComposed_; }

private:
    // One rendered texture of an element's text and the pixels per unit it was laid out at.
    struct KeptText {
        bool built = false; // laid out and rendered, even when the renderer refused the texture
        SDL_Texture* texture = nullptr;
        int texW = 0;
        int texH = 0;
        float scale = 0.0f;
        bool number = false; // composed from kept glyphs into a texture of its own, kept for the next number
        int capW = 0;        // the texture's own size: a number's may be larger than the text
        int capH = 0;
    };
    // An element's text, kept by its content, style and box, with up to two sizes of it.
    struct Entry {
        bool known = false; // drawn before with this content
        uint32_t revision = 0;
        std::string markup;
        int boxW = 0; // the box in canvas units
        int boxH = 0;
        float lastExact = 0.0f; // the exact pixels per unit it was last drawn at
        KeptText exact;         // laid out at the scale it held still at
        KeptText largest;       // laid out at the largest stepped scale it reached while scaling
        KeptText spare;         // a number's texture, kept for the element's next number
        uint64_t lastUsed = 0;
    };
    void drop(KeptText& kept);
    // Drops `kept`, keeping a number's texture as the entry's spare.
    void retire(Entry& entry, KeptText& kept);
    // The texture to draw `entry` from at `pixelsPerUnit`, rendering one only when no kept size serves.
    const KeptText& keptText(Entry& entry, const TextComponent& style, const std::string& markup, float pixelsPerUnit,
                             bool still, float restPixelsPerUnit);
    void render(Entry& entry, KeptText& kept, const TextComponent& style, const std::string& markup, float scale);
    // Composes a number from kept glyphs into `kept` (reusing the entry's spare texture when it is
    // large enough); false when the text is not one or would not lay out on one line at its size.
    bool renderNumber(Entry& entry, KeptText& kept, const TextComponent& style, const std::string& markup, int layoutW,
                      int layoutH, float scale);
    static long fontKey(int pixelSize, bool bold, int outline);
    struct Layout;
    TTF_Font* font(int pixelSize, bool bold, int outline);
    // The fallback font at that size (null when its file is missing): characters the game's font lacks.
    TTF_Font* fallbackFont(int pixelSize, int outline);
    Layout layout(const TextComponent& style, const std::string& markup, int boxW, int boxH, float pixelsPerUnit);
    void cutToTexture(Layout& laid);
    SDL_Texture* build(const TextComponent& style, const std::string& markup, int boxW, int boxH, float pixelsPerUnit,
                       int& texW, int& texH);

    SDL_Renderer* renderer_;
    Log& log_;
    std::string regularPath_;
    std::string boldPath_;
    std::string fallbackPath_;
    bool fallbackMissing_ = false;
    TTF_Font* regular_ = nullptr;
    struct OpenFont {
        TTF_Font* font = nullptr; // null when it could not be opened (not tried again while kept)
        uint64_t lastUsed = 0;
    };
    std::map<long, OpenFont> fonts_; // by size, bold, outline
    std::unordered_map<const void*, Entry> cache_;
    uint64_t frame_ = 0;
    int textureLimit_ = kTextureLimitCap;
    uint64_t texturesBuilt_ = 0;
    uint64_t numbersComposed_ = 0;
    GlyphStrip strip_;
    std::vector<uint8_t> fillCoverage_; // a number's coverage while it is composed
    std::vector<uint8_t> outlineCoverage_;
    std::size_t keptBytes_ = 0;
    DirectCompositor direct_;
    Compositor* out_ = &direct_;
};

} // namespace grumb
