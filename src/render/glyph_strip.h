#pragma once

#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace grumb {

// Numbers composed from glyphs laid out once. A counter's text, made only of digits and the signs the
// game's numbers use ("1234", "12/30", "1.234568E+07", "-45%"), is composed from each glyph's
// coverage, kept per font, and placed by its advance, so that a number counting up every frame lays
// out nothing new in SDL_ttf. A font serves this way only when a probe of every pair of these
// characters, composed so, has SDL_ttf's own size and its own pixels: no kerning
// or shaping between them. Any other text, or a font that fails the probe, takes the normal layout.
class GlyphStrip {
public:
    static constexpr std::string_view kCharacters = "0123456789.,+-/:%E";
    static constexpr std::size_t kMaxLength = 32;
    // `text` is short and made only of those characters.
    static bool accepts(std::string_view text);

    struct Glyph {
        int advance = 0; // 1/64 pixel, as the shaper places the next glyph
        int lead = 0;    // how far, at most 0, its pixels start left of its origin
        int right = 0;   // the furthest of its pixels' right edge and its whole advance
        int width = 0;   // its own rendered strip
        std::vector<uint8_t> coverage;
    };
    struct Face {
        int height = 0;  // every glyph's strip height, the font's height with its outline
        int outline = 0; // outline pixels the font draws
        std::array<Glyph, kCharacters.size()> glyphs;
    };
    // The kept glyphs of `font` (kept open by the caller while the strip serves it), found by the
    // caller's `key` for it; made on first use. Null when the font cannot serve numbers this way.
    const Face* face(long key, TTF_Font* font);
    // The width SDL_ttf gives `text` in that face (accepted text only).
    static int width(const Face& face, std::string_view text);
    // Draws `text`'s coverage into `coverage` (`stride`
    // bytes a row, `rows` rows, zeroed by the caller) with its strip's top left corner at (x, y).
    // Where neighbours overlap (an outline's strokes) their coverage is or-ed, as SDL_ttf's glyph
    // blitter combines them.
    // `alpha` below 255 scales each glyph's coverage before they are combined, as SDL_ttf does for a
    // translucent colour.
    static void cover(const Face& face, std::string_view text, int x, int y, uint8_t* coverage, int stride, int rows,
                      uint8_t alpha = 255);
    // How many faces were probed so far (each costs a few dozen layouts, once).
    std::size_t facesProbed() const { return faces_.size(); }

private:
    std::map<long, std::unique_ptr<Face>> faces_; // null: the font failed the probe
};

} // namespace grumb
