#include "render/text_renderer.h"

#include "platform/log.h"
#include "render/picture_raster.h"
#include "ui/markup.h"
#include "ui/visible_text.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace grumb {

// The laid-out pieces of a text; outside the unnamed namespace because the renderer's Layout holds them.
struct TextPiece {
    std::string text;
    TTF_Font* font;
    TTF_Font* outlineFont;
    SDL_Color color;
    bool italic;
    int width = 0;
    int ascent = 0;
    int height = 0;
    int x = 0;
};

struct TextLine {
    std::vector<TextPiece> pieces;
    int width = 0;
    int ascent = 0;
    int height = 0;
};

namespace {

using Piece = TextPiece;
using Line = TextLine;

SDL_Color toSdl(const Color& c) {
    auto channel = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// A number's pixels from its glyphs' alpha, as the layout makes them: the outline in the dark outline
// colour blended onto a clear canvas, then the fill in `fill` blended over it, as SDL blends.
void composeNumberPixels(const uint8_t* fillCoverage, const uint8_t* outlineCoverage, int w, int h, SDL_Color fill,
                         Uint32* pixels, int pitch) {
    const SDL_Color dark{27, 21, 48, 255};
    // Blends `colour` at coverage `a` over the pixel so far, as SDL blends.
    const auto blendOver = [](SDL_Color colour, int a, int& r, int& g, int& b, int& alpha) {
        if (a <= 0) return;
        r = (colour.r - r) * a / 255 + r;
        g = (colour.g - g) * a / 255 + g;
        b = (colour.b - b) * a / 255 + b;
        alpha = a + alpha - a * alpha / 255;
    };
    for (int y = 0; y < h; ++y) {
        Uint32* row =
            reinterpret_cast<Uint32*>(reinterpret_cast<Uint8*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch);
        for (int x = 0; x < w; ++x) {
            const std::size_t at =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
            int r = 0;
            int g = 0;
            int b = 0;
            int a = 0;
            if (outlineCoverage) blendOver(dark, outlineCoverage[at], r, g, b, a);
            blendOver(fill, fillCoverage[at], r, g, b, a);
            row[x] = (static_cast<Uint32>(a) << 24) | (static_cast<Uint32>(r) << 16) | (static_cast<Uint32>(g) << 8) |
                     static_cast<Uint32>(b);
        }
    }
}

int measure(TTF_Font* font, const std::string& text, bool italic) {
    if (italic) TTF_SetFontStyle(font, TTF_STYLE_ITALIC);
    int w = 0;
    int h = 0;
    TTF_SizeUTF8(font, text.c_str(), &w, &h);
    if (italic) TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
    return w;
}

// Marks that only shape the emoji before them (variation selectors, the zero-width joiner, skin
// tones, which an outline in the text's colour cannot show): left out of the drawn text.
bool isShapingMark(char32_t cp) {
    return cp == 0xFE0E || cp == 0xFE0F || cp == 0x200D || (cp >= 0x1F3FB && cp <= 0x1F3FF);
}

// Latin and Cyrillic take at most two bytes a character: only a word with longer ones may hold a
// character the game's font lacks.
bool mayNeedFallback(const std::string& word) {
    return std::any_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xE0; });
}

// Calls `visit(segment, fromFallback)` for each stretch of `word` that one font draws: the game's, or
// the fallback for what the game's font lacks (emoji in a name, say). Shaping marks are left out.
template <typename Visit>
void forEachFontSegment(const std::string& word, TTF_Font* main, TTF_Font* fallback, Visit visit) {
    std::string segment;
    bool segmentFallback = false;
    for (size_t i = 0; i < word.size();) {
        size_t length = 1;
        const char32_t cp = decodeUtf8(word, i, length);
        if (!isShapingMark(cp)) {
            const bool useFallback = !TTF_GlyphIsProvided32(main, cp) && TTF_GlyphIsProvided32(fallback, cp);
            if (!segment.empty() && useFallback != segmentFallback) visit(std::move(segment), segmentFallback);
            if (segment.empty()) segmentFallback = useFallback;
            segment.append(word, i, length);
        }
        i += length;
    }
    if (!segment.empty()) visit(std::move(segment), segmentFallback);
}

// Splits text into words that keep their trailing spaces; '\n' becomes its own piece.
std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::string current;
    for (char c : text) {
        if (c == '\n') {
            if (!current.empty()) words.push_back(current);
            words.emplace_back("\n");
            current.clear();
        } else {
            current.push_back(c);
            if (c == ' ') {
                words.push_back(current);
                current.clear();
            }
        }
    }
    if (!current.empty()) words.push_back(current);
    return words;
}

} // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::filesystem::path fontFolder, Log& log)
    : renderer_(renderer), log_(log), direct_(renderer) {
    regularPath_ = (fontFolder / "Play-Regular.ttf").string();
    boldPath_ = (fontFolder / "Play-Bold.ttf").string();
    fallbackPath_ = (fontFolder / "Symbola-emoji.ttf").string();
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log_.error(std::string("cannot start the font renderer: ") + TTF_GetError());
        return;
    }
    regular_ = TTF_OpenFont(regularPath_.c_str(), 24);
    if (!regular_) log_.error("cannot open the font " + regularPath_ + ": " + TTF_GetError());
    SDL_RendererInfo info{};
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
        // 0 means the renderer sets no limit (the software one).
        for (const int side : {info.max_texture_width, info.max_texture_height})
            if (side > 0) textureLimit_ = std::min(textureLimit_, side);
    }
}

TextRenderer::~TextRenderer() {
    for (auto& [owner, entry] : cache_) {
        drop(entry.exact);
        drop(entry.largest);
        drop(entry.spare);
    }
    for (auto& [key, open] : fonts_)
        if (open.font) TTF_CloseFont(open.font);
    if (regular_) TTF_CloseFont(regular_);
}

TTF_Font* TextRenderer::font(int pixelSize, bool bold, int outline) {
    pixelSize = std::clamp(pixelSize, 4, 400);
    const long key = fontKey(pixelSize, bold, outline);
    if (const auto it = fonts_.find(key); it != fonts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.font;
    }
    TTF_Font* f = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), pixelSize);
    if (f && outline > 0) TTF_SetFontOutline(f, outline);
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_[key] = {f, frame_};
    return f;
}

TTF_Font* TextRenderer::fallbackFont(int pixelSize, int outline) {
    if (fallbackMissing_) return nullptr;
    pixelSize = std::clamp(pixelSize, 4, 400);
    // Keys above every key of the game's own font.
    const long key = (1L << 40) | (static_cast<long>(pixelSize) << 8) | (outline << 1);
    if (const auto it = fonts_.find(key); it != fonts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.font;
    }
    TTF_Font* f = TTF_OpenFont(fallbackPath_.c_str(), pixelSize);
    if (!f) {
        log_.warning("cannot open the fallback font " + fallbackPath_ + ": " + TTF_GetError() +
                     "; characters the game's font lacks are not drawn");
        fallbackMissing_ = true;
        return nullptr;
    }
    if (outline > 0) TTF_SetFontOutline(f, outline);
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_[key] = {f, frame_};
    return f;
}

struct TextRenderer::Layout {
    std::vector<TextLine> lines;
    int outlinePx = 0;
    int widest = 0;
    int totalH = 0;
    bool fits = true;
};

TextRenderer::Layout TextRenderer::layout(const TextComponent& style, const std::string& markup, int boxW, int boxH,
                                          float pixelsPerUnit) {
    const std::vector<TextRun> runs = parseMarkup(markup);
    const float baseSize = style.autoFit && style.autoFitMax > 0.0f ? style.autoFitMax : style.fontSize;
    const float minSize = style.autoFit ? std::min(style.autoFitMin, baseSize) : baseSize;
    // A text that does not fit its box even at its smallest size shrinks further rather than spill
    // out of it, down to this floor; lines only ever break between words.
    const float floorSize = std::min(minSize, baseSize * kOverflowFloor);

    Layout out;
    std::vector<Line>& lines = out.lines;
    for (float size = baseSize;; size = std::max(floorSize, size * 0.92f)) {
        const float ratio = size / baseSize;
        out.outlinePx = style.outline ? std::max(1, static_cast<int>(std::lround(size * pixelsPerUnit * 0.06f))) : 0;
        lines.assign(1, Line{});
        bool wrapped = false; // the current line began where the previous one wrapped
        for (const TextRun& run : runs) {
            const float runSize = (run.size > 0.0f ? run.size * ratio : size) * pixelsPerUnit;
            const int px = std::max(4, static_cast<int>(std::lround(runSize)));
            TTF_Font* f = font(px, style.bold, 0);
            if (!f) continue;
            Color c = run.hasColor ? run.color : style.color;
            c.a *= style.color.a;
            // Lays out one piece of a word in `pieceFont`.
            const auto addPiece = [&](std::string text, TTF_Font* pieceFont, TTF_Font* outlineFont) {
                Piece piece{std::move(text), pieceFont, outlineFont, toSdl(c), run.italic};
                piece.width = measure(pieceFont, piece.text, run.italic);
                piece.ascent = TTF_FontAscent(pieceFont);
                piece.height = TTF_FontLineSkip(pieceFont);
                const bool spaces = piece.text.find_first_not_of(' ') == std::string::npos;
                // Spaces where a line breaks are dropped, as are spaces that would start the next line.
                if (spaces && lines.back().pieces.empty() && wrapped) return;
                Line& line = lines.back();
                // A break only where the previous piece ended with a space: a word split into runs
                // (a coloured letter, say) stays on one line.
                const bool breakable =
                    !line.pieces.empty() && !line.pieces.back().text.empty() && line.pieces.back().text.back() == ' ';
                const int trailing = static_cast<int>(piece.text.size() - (piece.text.find_last_not_of(' ') + 1));
                const int inkWidth =
                    trailing > 0 && !spaces
                        ? measure(pieceFont, piece.text.substr(0, piece.text.size() - trailing), run.italic)
                        : piece.width;
                if (style.wrap && breakable && line.width + inkWidth > boxW) {
                    lines.emplace_back();
                    wrapped = true;
                    if (spaces) return;
                }
                Line& target = lines.back();
                piece.x = target.width;
                target.width += piece.width;
                target.ascent = std::max(target.ascent, piece.ascent);
                target.height = std::max(target.height, piece.height);
                target.pieces.push_back(std::move(piece));
            };
            for (std::string& word : splitWords(run.text)) {
                if (word == "\n") {
                    lines.emplace_back();
                    wrapped = false;
                    continue;
                }
                TTF_Font* outlineFont = out.outlinePx ? font(px, style.bold, out.outlinePx) : nullptr;
                TTF_Font* fallback = mayNeedFallback(word) ? fallbackFont(px, 0) : nullptr;
                if (!fallback) {
                    addPiece(std::move(word), f, outlineFont);
                    continue;
                }
                // A character the game's font lacks is drawn by the fallback font, in a piece of its own
                // that stays on its word's line.
                TTF_Font* fallbackOutline = out.outlinePx ? fallbackFont(px, out.outlinePx) : nullptr;
                forEachFontSegment(word, f, fallback, [&](std::string segment, bool fromFallback) {
                    addPiece(std::move(segment), fromFallback ? fallback : f,
                             fromFallback ? fallbackOutline : outlineFont);
                });
            }
        }
        out.totalH = 0;
        out.widest = 0;
        for (Line& line : lines) {
            // Trailing spaces take no room: they neither widen the line nor shift its alignment.
            while (!line.pieces.empty()) {
                Piece& last = line.pieces.back();
                const size_t end = last.text.find_last_not_of(' ');
                if (end == std::string::npos) {
                    line.width = last.x;
                    line.pieces.pop_back();
                    continue;
                }
                if (end + 1 < last.text.size()) {
                    last.text.resize(end + 1);
                    last.width = measure(last.font, last.text, last.italic);
                    line.width = last.x + last.width;
                }
                break;
            }
            if (line.height == 0) {
                TTF_Font* f = font(static_cast<int>(size * pixelsPerUnit), style.bold, 0);
                line.height = f ? TTF_FontLineSkip(f) : 0;
                line.ascent = f ? TTF_FontAscent(f) : 0;
            }
            out.totalH += line.height;
            out.widest = std::max(out.widest, line.width);
        }
        out.fits = out.totalH <= boxH + 1 && out.widest + 2 * out.outlinePx <= boxW + 1;
        const bool shrinkable = style.autoFit || !out.fits;
        if (!shrinkable || out.fits || size <= floorSize) break;
    }
    if (out.widest + 2 * out.outlinePx > textureLimit_ || out.totalH + 2 * out.outlinePx > textureLimit_)
        cutToTexture(out);
    return out;
}

namespace {

// Byte offsets where the first `limit` code points of `text` start, and its end.
std::vector<size_t> codePointStarts(const std::string& text, size_t limit) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size() && starts.size() <= limit; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    if (starts.size() <= limit) starts.push_back(text.size());
    return starts;
}

// Cuts `piece` to the longest start that, followed by `ellipsis`, is at most `room` pixels wide.
void cutWithEllipsis(Piece& piece, int room, const std::string& ellipsis) {
    // Every glyph is at least a pixel wide, so no more than `room` code points can fit: the search
    // never measures more than that, however long the text.
    const std::vector<size_t> starts = codePointStarts(piece.text, static_cast<size_t>(std::max(room, 0)));
    size_t low = 0; // code points known to fit
    size_t high = starts.size() - 1;
    while (low < high) {
        const size_t mid = (low + high + 1) / 2;
        if (measure(piece.font, piece.text.substr(0, starts[mid]) + ellipsis, piece.italic) <= room)
            low = mid;
        else
            high = mid - 1;
    }
    piece.text.resize(starts[low]);
    while (!piece.text.empty() && piece.text.back() == ' ') piece.text.pop_back();
    piece.text += ellipsis;
    piece.width = measure(piece.font, piece.text, piece.italic);
}

} // namespace

void TextRenderer::cutToTexture(Layout& laid) {
    const int room = textureLimit_ - 2 * laid.outlinePx;
    auto ellipsisFor = [](TTF_Font* f) {
        return f && TTF_GlyphIsProvided32(f, 0x2026) ? std::string("\xE2\x80\xA6") : std::string("...");
    };
    // Lines past the texture's height are dropped; the last one kept ends in an ellipsis.
    int height = 0;
    size_t kept = 0;
    while (kept < laid.lines.size() && height + laid.lines[kept].height <= room) height += laid.lines[kept++].height;
    const bool dropped = kept < laid.lines.size();
    laid.lines.resize(std::max<size_t>(kept, 1));
    if (dropped && !laid.lines.back().pieces.empty()) {
        Piece& last = laid.lines.back().pieces.back();
        last.text += ellipsisFor(last.font);
        last.width = measure(last.font, last.text, last.italic);
        laid.lines.back().width = last.x + last.width;
    }
    // Lines wider than the texture are cut at the piece that crosses its edge.
    for (Line& line : laid.lines) {
        if (line.width <= room) continue;
        size_t crossing = 0;
        while (crossing + 1 < line.pieces.size() && line.pieces[crossing].x + line.pieces[crossing].width <= room)
            ++crossing;
        line.pieces.resize(crossing + 1);
        Piece& piece = line.pieces.back();
        cutWithEllipsis(piece, room - piece.x, ellipsisFor(piece.font));
        line.width = piece.x + piece.width;
    }
    laid.widest = 0;
    laid.totalH = 0;
    for (const Line& line : laid.lines) {
        laid.widest = std::max(laid.widest, line.width);
        laid.totalH += line.height;
    }
    laid.fits = false;
}

TextRenderer::Measure TextRenderer::measureText(const TextComponent& style, const std::string& markup, float boxW,
                                                float boxH, float pixelsPerUnit) {
    Measure m;
    if (!regular_) return m;
    const Layout l = layout(style, markup, static_cast<int>(std::lround(boxW * pixelsPerUnit)),
                            static_cast<int>(std::lround(boxH * pixelsPerUnit)), pixelsPerUnit);
    m.width = static_cast<float>(l.widest + 2 * l.outlinePx) / pixelsPerUnit;
    m.height = static_cast<float>(l.totalH + 2 * l.outlinePx) / pixelsPerUnit;
    m.fits = l.fits;
    for (const Line& line : l.lines) {
        std::string text;
        for (const Piece& piece : line.pieces) text += piece.text;
        m.lines.push_back(std::move(text));
    }
    return m;
}

SDL_Texture* TextRenderer::build(const TextComponent& style, const std::string& markup, int boxW, int boxH,
                                 float pixelsPerUnit, int& texW, int& texH) {
    ++texturesBuilt_;
    const Layout laid = layout(style, markup, boxW, boxH, pixelsPerUnit);
    const std::vector<Line>& lines = laid.lines;
    const int outlinePx = laid.outlinePx;
    int totalH = 0;
    int widest = 0;
    for (const Line& line : lines) {
        totalH += line.height;
        widest = std::max(widest, line.width);
    }
    texW = std::max(1, widest + 2 * outlinePx);
    texH = std::max(1, totalH + 2 * outlinePx);
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, texW, texH, 32, SDL_PIXELFORMAT_RGBA32);
    if (!canvas) return nullptr;
    SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 0, 0, 0, 0));
    int y = outlinePx;
    for (const Line& line : lines) {
        const int offset = style.align == TextAlign::Left    ? 0
                           : style.align == TextAlign::Right ? widest - line.width
                                                             : (widest - line.width) / 2;
        for (const Piece& piece : line.pieces) {
            const int top = y + line.ascent - piece.ascent;
            auto blit = [&](TTF_Font* f, SDL_Color color, int shift) {
                if (!f) return;
                if (piece.italic) TTF_SetFontStyle(f, TTF_STYLE_ITALIC);
                SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, piece.text.c_str(), color);
                if (piece.italic) TTF_SetFontStyle(f, TTF_STYLE_NORMAL);
                if (!glyphs) return;
                SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
                SDL_Rect at{outlinePx + offset + piece.x + shift, top + shift, glyphs->w, glyphs->h};
                SDL_BlitSurface(glyphs, nullptr, canvas, &at);
                SDL_FreeSurface(glyphs);
            };
            if (piece.outlineFont) {
                const SDL_Color dark{27, 21, 48, piece.color.a};
                blit(piece.outlineFont, dark, -outlinePx);
            }
            blit(piece.font, piece.color, 0);
        }
        y += line.height;
    }
    SDL_Texture* texture = textureFromSurface(renderer_, canvas);
    SDL_FreeSurface(canvas);
    return texture;
}

void TextRenderer::draw(const void* owner, const TextComponent& style, const std::string& markup, const SDL_FRect& box,
                        float pixelsPerUnit, float opacity, float squash, const VertexColours* gradient,
                        bool scaledElement, float restPixelsPerUnit) {
    if (!regular_ || markup.empty() || box.w <= 0.0f || pixelsPerUnit <= 0.0f || squash <= 0.0f) return;
    const int unitW = static_cast<int>(std::lround(box.w / squash / pixelsPerUnit));
    const int unitH = static_cast<int>(std::lround(box.h / pixelsPerUnit));
    Entry& entry = cache_[owner];
    const bool seen = entry.known;
    if (!entry.known || entry.revision != style.revision || entry.boxW != unitW || entry.boxH != unitH ||
        entry.markup != markup) {
        retire(entry, entry.exact);
        retire(entry, entry.largest);
        entry.known = true;
        entry.revision = style.revision;
        entry.markup = markup;
        entry.boxW = unitW;
        entry.boxH = unitH;
    }
    // A text whose scale holds still (or that is new) is laid out at its exact scale: stretching a
    // texture by a few per cent drops or doubles rows of pixels, which cuts letters. A scaled
    // element's text (a turning card, a held button) counts as still only when it is new: it comes
    // back to scales it had, and a pause of the finger would lay out every card's texts again.
    const bool still = !seen || (!scaledElement && entry.lastExact == pixelsPerUnit);
    entry.lastExact = pixelsPerUnit;
    entry.lastUsed = frame_;
    const KeptText& kept = keptText(entry, style, markup, pixelsPerUnit, still, restPixelsPerUnit);
    if (!kept.texture) return;
    const float stretch = pixelsPerUnit / kept.scale;
    const float w = static_cast<float>(kept.texW) * stretch * squash;
    const float h = static_cast<float>(kept.texH) * stretch;
    const float x = style.align == TextAlign::Left    ? box.x
                    : style.align == TextAlign::Right ? box.x + box.w - w
                                                      : box.x + (box.w - w) * 0.5f;
    const float y = style.valign == TextVAlign::Top      ? box.y
                    : style.valign == TextVAlign::Bottom ? box.y + box.h - h
                                                         : box.y + (box.h - h) * 0.5f;
    // On whole pixels: a texture laid out at its exact scale is copied one texel to one pixel, the
    // same by every renderer, instead of being resampled between pixels.
    SDL_FRect dst{std::round(x), std::round(y), w, h};
    const Uint8 alpha = static_cast<Uint8>(std::clamp(opacity, 0.0f, 1.0f) * 255.0f);
    if (gradient) {
        // The gradient spans the drawn text, as it would its glyphs.
        SDL_SetTextureAlphaMod(kept.texture, 255);
        // A number's texture may be larger than its text: only the text's part is drawn.
        const SDL_FRect part{0, 0, static_cast<float>(kept.texW) / static_cast<float>(std::max(1, kept.capW)),
                             static_cast<float>(kept.texH) / static_cast<float>(std::max(1, kept.capH))};
        out_->gradient(kept.texture, dst, part, *gradient, {255, 255, 255, alpha});
        return;
    }
    SDL_SetTextureAlphaMod(kept.texture, alpha);
    const SDL_Rect whole{0, 0, kept.texW, kept.texH};
    out_->text(kept.texture, whole, dst);
}

void TextRenderer::drop(KeptText& kept) {
    if (kept.texture) {
        SDL_DestroyTexture(kept.texture);
        keptBytes_ -= static_cast<std::size_t>(kept.capW) * static_cast<std::size_t>(kept.capH) * 4;
    }
    kept = KeptText{};
}

void TextRenderer::retire(Entry& entry, KeptText& kept) {
    if (!kept.number || !kept.texture) {
        drop(kept);
        return;
    }
    if (entry.spare.texture && entry.spare.capW * entry.spare.capH >= kept.capW * kept.capH) {
        drop(kept);
        return;
    }
    drop(entry.spare);
    entry.spare = kept;
    kept = KeptText{};
}

const TextRenderer::KeptText& TextRenderer::keptText(Entry& entry, const TextComponent& style,
                                                     const std::string& markup, float pixelsPerUnit, bool still,
                                                     float restPixelsPerUnit) {
    const bool exactKept = entry.exact.built && entry.exact.scale == pixelsPerUnit;
    if (still || exactKept) {
        if (!exactKept && entry.largest.built && entry.largest.scale == pixelsPerUnit) {
            // Come to rest at the scale it was laid out at while growing: that texture is the exact one.
            drop(entry.exact);
            std::swap(entry.exact, entry.largest);
        }
        if (!entry.exact.built || entry.exact.scale != pixelsPerUnit)
            render(entry, entry.exact, style, markup, pixelsPerUnit);
        return entry.exact;
    }
    // A text at a changing scale is drawn scaled from a size it has: its scale passes through too
    // many values to lay it out at each, and comes back to scales it had. Only a scale past every
    // kept one, stepped to sixteenths, lays it out again; below its resting scale, at that one.
    const float stepped = std::max(1.0f / 16.0f, std::round(pixelsPerUnit * 16.0f) / 16.0f);
    if (entry.largest.built && entry.largest.scale >= stepped) return entry.largest;
    if (entry.exact.built && entry.exact.scale >= stepped) return entry.exact;
    // Past its resting scale (a pop's bounce) the resting texture is kept as the exact one, for
    // when the text settles, instead of being laid out again there.
    if (restPixelsPerUnit > 0.0f && entry.largest.built && entry.largest.scale == restPixelsPerUnit) {
        retire(entry, entry.exact);
        std::swap(entry.exact, entry.largest);
    }
    render(entry, entry.largest, style, markup, std::max(stepped, restPixelsPerUnit));
    return entry.largest;
}

void TextRenderer::render(Entry& entry, KeptText& kept, const TextComponent& style, const std::string& markup,
                          float scale) {
    retire(entry, kept);
    kept.built = true;
    kept.scale = scale;
    const int layoutW = static_cast<int>(std::lround(static_cast<float>(entry.boxW) * scale));
    const int layoutH = static_cast<int>(std::lround(static_cast<float>(entry.boxH) * scale));
    if (renderNumber(entry, kept, style, markup, layoutW, layoutH, scale)) return;
    kept.texture = build(style, markup, layoutW, layoutH, scale, kept.texW, kept.texH);
    kept.capW = kept.texW;
    kept.capH = kept.texH;
    if (kept.texture) keptBytes_ += static_cast<std::size_t>(kept.texW) * static_cast<std::size_t>(kept.texH) * 4;
}

long TextRenderer::fontKey(int pixelSize, bool bold, int outline) {
    return (static_cast<long>(std::clamp(pixelSize, 4, 400)) << 8) | (bold ? 1 : 0) | (outline << 1);
}

bool TextRenderer::renderNumber(Entry& entry, KeptText& kept, const TextComponent& style, const std::string& markup,
                                int layoutW, int layoutH, float scale) {
    if (!GlyphStrip::accepts(markup)) return false;
    // The same font, size and outline the layout would choose for a text without markup.
    const float size = style.autoFit && style.autoFitMax > 0.0f ? style.autoFitMax : style.fontSize;
    const int px = std::max(4, static_cast<int>(std::lround(size * scale)));
    const int outlinePx = style.outline ? std::max(1, static_cast<int>(std::lround(size * scale * 0.06f))) : 0;
    TTF_Font* fillFont = font(px, style.bold, 0);
    if (!fillFont) return false;
    const GlyphStrip::Face* fill = strip_.face(fontKey(px, style.bold, 0), fillFont);
    const GlyphStrip::Face* stroke =
        outlinePx > 0 ? strip_.face(fontKey(px, style.bold, outlinePx), font(px, style.bold, outlinePx)) : nullptr;
    if (!fill || (outlinePx > 0 && !stroke)) return false;
    // A number that would shrink or wrap takes the layout.
    const int lineH = TTF_FontLineSkip(fillFont);
    const int textW = GlyphStrip::width(*fill, markup);
    const int texW = std::max(1, textW + 2 * outlinePx);
    const int texH = std::max(1, lineH + 2 * outlinePx);
    if (lineH > layoutH + 1 || textW + 2 * outlinePx > layoutW + 1 || texW > textureLimit_ || texH > textureLimit_)
        return false;

    Color c = style.color;
    c.a *= style.color.a;
    SDL_Color fillColor = toSdl(c);
    // SDL_ttf draws a text of no opacity as opaque; so does this.
    if (fillColor.a == 0) fillColor.a = 255;
    const auto cells = static_cast<std::size_t>(texW) * static_cast<std::size_t>(texH);
    fillCoverage_.assign(cells, 0);
    GlyphStrip::cover(*fill, markup, outlinePx, outlinePx, fillCoverage_.data(), texW, texH, fillColor.a);
    if (stroke) {
        outlineCoverage_.assign(cells, 0);
        GlyphStrip::cover(*stroke, markup, 0, 0, outlineCoverage_.data(), texW, texH, fillColor.a);
    }

    if (entry.spare.texture && entry.spare.capW >= texW && entry.spare.capH >= texH) {
        std::swap(kept, entry.spare);
        kept.built = true;
        kept.scale = scale;
    } else {
        drop(entry.spare);
        // Room for a few more digits, so that a counting number keeps its texture.
        const int capW = std::min(textureLimit_, texW + texW / 2 + 8);
        kept.texture = SDL_CreateTexture(renderer_, kTexturePixelFormat, SDL_TEXTUREACCESS_STREAMING, capW, texH);
        if (!kept.texture) return true; // built, without a texture: not retried until the text changes
        SDL_SetTextureBlendMode(kept.texture, SDL_BLENDMODE_BLEND);
        kept.capW = capW;
        kept.capH = texH;
        keptBytes_ += static_cast<std::size_t>(capW) * static_cast<std::size_t>(texH) * 4;
    }
    kept.number = true;
    kept.texW = texW;
    kept.texH = texH;
    ++texturesBuilt_;
    ++numbersComposed_;

    void* pixels = nullptr;
    int pitch = 0;
    const SDL_Rect area{0, 0, texW, texH};
    if (SDL_LockTexture(kept.texture, &area, &pixels, &pitch) != 0) return true;
    composeNumberPixels(fillCoverage_.data(), stroke ? outlineCoverage_.data() : nullptr, texW, texH, fillColor,
                        static_cast<Uint32*>(pixels), pitch);
    SDL_UnlockTexture(kept.texture);
    return true;
}

void TextRenderer::endFrame() {
    ++frame_;
    if (frame_ % kSweepFrames != 0) return;
    // Texts out of sight for long are dropped (a screen left a minute ago); those out of sight for a
    // while are kept while they fit, so that the back of the turning list and a screen visited again
    // come back without being laid out again. Past the budget the least recently drawn go first.
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastUsed > kForgetFrames) {
            drop(it->second.exact);
            drop(it->second.largest);
            drop(it->second.spare);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
    // Each size of a font holds its own glyph cache and shaping tables (about 200 KB): a size that
    // laid nothing out for as long as a text is kept unseen (a screen left a minute ago) is closed,
    // to be opened again by the next text that needs it. No font is in use between frames.
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        if (frame_ - it->second.lastUsed > kFontIdleFrames) {
            if (it->second.font) TTF_CloseFont(it->second.font);
            it = fonts_.erase(it);
        } else {
            ++it;
        }
    }
    while (keptBytes_ > kKeptBytes) {
        auto oldest = cache_.end();
        for (auto it = cache_.begin(); it != cache_.end(); ++it)
            if (frame_ - it->second.lastUsed > kSweepFrames &&
                (oldest == cache_.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        if (oldest == cache_.end()) break;
        drop(oldest->second.exact);
        drop(oldest->second.largest);
        drop(oldest->second.spare);
        cache_.erase(oldest);
    }
}

} // namespace grumb
