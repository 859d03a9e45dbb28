/*
 * Composes the coverage of short numeric text from glyphs rendered once per font. `face` measures
 * each character, then has `probe` compare texts composed by `width` and `cover` with SDL_ttf's
 * own output, and keeps the face only if all agree. `width` and `cover` repeat the same pen
 * arithmetic, so a change to one must be made in the other. Both look glyphs up unchecked, so the
 * text must have passed `accepts` first.
 */
#include "render/glyph_strip.h"

#include <algorithm>
#include <string>

namespace grumb {

namespace {

constexpr SDL_Color kWhite{255, 255, 255, 255};
// Characters per probe text: long enough to be few, short enough to stay a small surface.
constexpr std::size_t kProbeLength = 48;

int glyphIndex(char c) {
    const std::size_t at = GlyphStrip::kCharacters.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Reads the top byte of a 32-bit pixel, which is alpha in the ARGB surfaces SDL_ttf's blended
// rendering makes.
uint8_t alphaAt(const SDL_Surface* s, int x, int y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    return static_cast<uint8_t>(row[x] >> 24);
}

// The first column holding any pixel, or the width when there is none.
int firstInkColumn(const SDL_Surface* s) {
    int first = s->w;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < first; ++x)
            if (alphaAt(s, x, y) != 0) {
                // Later rows need searching only left of this column, so the result is the minimum
                // over all rows.
                first = x;
                break;
            }
    return first;
}

int sizeOf(TTF_Font* font, const std::string& text) {
    int w = 0;
    int h = 0;
    return TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 ? w : -1;
}

// Owns the surface, so that early returns free it too; a failed render is held as null, which
// SDL_FreeSurface ignores.
struct Surface {
    SDL_Surface* s;
    explicit Surface(SDL_Surface* surface) : s(surface) {}
    ~Surface() { SDL_FreeSurface(s); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
};

// Measures one glyph from its own strip, its strip after a space and a run of 64 of it, whose width
// is its advance in 1/64 pixel.
bool measureGlyph(TTF_Font* font, char c, int spaceAdvance, int outline, GlyphStrip::Glyph& glyph, int& height) {
    if (!TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) return false;
    const Surface alone(TTF_RenderUTF8_Blended(font, std::string(1, c).c_str(), kWhite));
    const Surface spaced(TTF_RenderUTF8_Blended(font, (std::string(" ") + c).c_str(), kWhite));
    if (!alone.s || !spaced.s || alone.s->format->BytesPerPixel != 4) return false;
    // Height 0 marks the first glyph; the others must match it because `cover` uses one row count
    // for all.
    if (height != 0 && alone.s->h != height) return false;
    height = alone.s->h;
    // After a space a glyph's pixels start where its origin puts them; alone, the strip starts at
    // its leftmost pixel. The difference is how far they reach left of the origin.
    glyph.lead = std::min(0, firstInkColumn(spaced.s) - firstInkColumn(alone.s) - spaceAdvance / 64);
    const int run = sizeOf(font, std::string(64, c));
    if (run < 0) return false;
    // Undoes the formula in `width`: the run spans 64 advances, minus the lead, plus both outline
    // sides. With outline 1, lead -1 and a run of 611 pixels, the advance is 611 - 2 - 1 = 608, or
    // 9.5 pixels.
    glyph.advance = run - 2 * outline + glyph.lead;
    glyph.width = alone.s->w;
    glyph.right = alone.s->w - 2 * outline + glyph.lead;
    glyph.coverage.resize(static_cast<std::size_t>(alone.s->w) * static_cast<std::size_t>(alone.s->h));
    for (int y = 0; y < alone.s->h; ++y)
        for (int x = 0; x < alone.s->w; ++x)
            glyph.coverage[static_cast<std::size_t>(y * alone.s->w + x)] = alphaAt(alone.s, x, y);
    return true;
}

// Every pair of the characters, in texts of at most kProbeLength that overlap by one.
std::vector<std::string> probeTexts() {
    std::string pairs;
    for (char a : GlyphStrip::kCharacters)
        for (char b : GlyphStrip::kCharacters) pairs.append({a, b});
    std::vector<std::string> texts;
    // Stepping one less than the length keeps the pair at each cut within one text: characters 0
    // to 47, then 47 to 94. The 648 characters of `pairs` make 14 texts.
    for (std::size_t at = 0; at + 1 < pairs.size(); at += kProbeLength - 1)
        texts.push_back(pairs.substr(at, kProbeLength));
    return texts;
}

// Composes `text` as the strip would and compares it with SDL_ttf's: the size must match, and
// `pixelsMatch` tells whether every pixel did.
bool probe(const GlyphStrip::Face& face, TTF_Font* font, const std::string& text, bool& pixelsMatch) {
    const Surface whole(TTF_RenderUTF8_Blended(font, text.c_str(), kWhite));
    const int w = GlyphStrip::width(face, text);
    if (!whole.s || whole.s->w != w || whole.s->h != face.height || sizeOf(font, text) != w) return false;
    std::vector<uint8_t> composed(static_cast<std::size_t>(w) * static_cast<std::size_t>(face.height), 0);
    GlyphStrip::cover(face, text, 0, 0, composed.data(), w, face.height);
    for (int y = 0; y < face.height && pixelsMatch; ++y)
        for (int x = 0; x < w; ++x)
            if (alphaAt(whole.s, x, y) != composed[static_cast<std::size_t>(y * w + x)]) {
                // Stays false for the texts that follow, which are then compared by size only.
                pixelsMatch = false;
                break;
            }
    return true;
}

} // namespace

bool GlyphStrip::accepts(std::string_view text) {
    return !text.empty() && text.size() <= kMaxLength &&
           std::all_of(text.begin(), text.end(), [](char c) { return glyphIndex(c) >= 0; });
}

const GlyphStrip::Face* GlyphStrip::face(long key, TTF_Font* font) {
    if (const auto it = faces_.find(key); it != faces_.end()) return it->second.get();
    // The entry is made before anything can fail, so an early return leaves a null that later
    // calls with this key get back without probing again, even when the font was null. The
    // reference stays valid because map nodes do not move.
    std::unique_ptr<Face>& kept = faces_[key];
    if (!font) return nullptr;
    auto face = std::make_unique<Face>();
    face->outline = TTF_GetFontOutline(font);
    const int spaces = sizeOf(font, std::string(64, ' '));
    if (spaces <= 0) return nullptr;
    const int spaceAdvance = spaces - 2 * face->outline;
    for (std::size_t i = 0; i < kCharacters.size(); ++i)
        if (!measureGlyph(font, kCharacters[i], spaceAdvance, face->outline, face->glyphs[i], face->height))
            return nullptr;
    bool pixelsMatch = true;
    for (const std::string& text : probeTexts())
        if (!probe(*face, font, text, pixelsMatch)) return nullptr;
    if (!pixelsMatch) return nullptr;
    kept = std::move(face);
    return kept.get();
}

int GlyphStrip::width(const Face& face, std::string_view text) {
    int x = 0; // 1/64 pixel
    int left = 0;
    int right = 0;
    for (char c : text) {
        const Glyph& g = face.glyphs[static_cast<std::size_t>(glyphIndex(c))];
        // The pen keeps its fraction and is cut to whole pixels only for placing: with an advance
        // of 608, glyphs start at 0, 9 and 19.
        left = std::min(left, x / 64 + g.lead);
        right = std::max(right, x / 64 + g.right);
        x += g.advance;
    }
    right = std::max(right, x / 64);
    return right - left + 2 * face.outline;
}

void GlyphStrip::cover(const Face& face, std::string_view text, int x, int y, uint8_t* coverage, int stride, int rows,
                       uint8_t alpha) {
    // This first pass finds the same leftmost extent as `width`, so that the leftmost strip begins
    // at `x` and not before it.
    int left = 0;
    int pen = 0;
    for (char c : text) {
        const Glyph& g = face.glyphs[static_cast<std::size_t>(glyphIndex(c))];
        left = std::min(left, pen / 64 + g.lead);
        pen += g.advance;
    }
    pen = 0;
    for (char c : text) {
        const Glyph& g = face.glyphs[static_cast<std::size_t>(glyphIndex(c))];
        const int at = x + pen / 64 - left + g.lead;
        pen += g.advance;
        // Clips the glyph to the row: at -3 its first three columns are skipped, and at 15 with a
        // stride of 20 only its first five are drawn.
        const int from = std::max(0, -at);
        const int to = std::min(g.width, stride - at);
        for (int row = std::max(0, -y); row < face.height && y + row < rows; ++row) {
            const uint8_t* src = g.coverage.data() + static_cast<std::ptrdiff_t>(row) * g.width;
            uint8_t* dst = coverage + static_cast<std::ptrdiff_t>(y + row) * stride;
            if (alpha == 255) {
                for (int col = from; col < to; ++col) dst[at + col] = static_cast<uint8_t>(dst[at + col] | src[col]);
            } else {
                for (int col = from; col < to; ++col) {
                    const int scaled = src[col] * alpha;
                    // Divides by 255, rounding down: 255 * 128 = 32640 gives (32640 + 1 + 127) >>
                    // 8 = 128, where a plain shift would give 127.
                    dst[at + col] = static_cast<uint8_t>(dst[at + col] | ((scaled + 1 + (scaled >> 8)) >> 8));
                }
            }
        }
    }
}

} // namespace grumb
