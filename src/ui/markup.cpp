/*
 * Splits text with inline tags into runs of one style, and checks, strips and escapes such text.
 * One tag reader and one set of style stacks serve both the lenient parser, which keeps what it
 * cannot use as plain text, and the strict checker, which reports it. Stripping goes through the
 * parser, so it removes just the tags that the parser accepts. Escaping relies on the parser too:
 * the mark it inserts is the one the parser looks for before it tries to read a tag.
 */
#include "ui/markup.h"

#include "base/decimal_parse.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace grumb {

namespace {

// A zero-width space right after '<' marks a literal '<' (see escapeMarkup); it is dropped when parsing.
constexpr std::string_view kLiteralMark = "\xE2\x80\x8B";

enum class TagKind { ColorOpen, ColorClose, SizeOpen, SizeClose, ItalicOpen, ItalicClose };

// The colour fields matter only for ColorOpen and the size only for SizeOpen; other kinds leave
// them at their defaults.
struct Tag {
    TagKind kind;
    std::size_t length; // characters from '<' through '>'
    Color color;
    float size = 0.0f;
    bool keepsColor = false; // "<COLOR=#>": a span in the element's own colour
};

// Compares byte by byte. The casts to unsigned char are needed because std::tolower is undefined
// for negative values other than EOF, which bytes of UTF-8 text can be where char is signed.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool startsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

// Recognises a tag at the start of `text` (which begins with '<').
std::optional<Tag> readTag(std::string_view text) {
    // The first '>' ends the tag. For "<size=24>" it is at index 8, which gives the inner text
    // "size=24" and a length of 9.
    const std::size_t close = text.find('>');
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view inner = text.substr(1, close - 1);
    const std::size_t length = close + 1;
    if (equalsIgnoreCase(inner, "/color")) return Tag{TagKind::ColorClose, length, {}};
    if (equalsIgnoreCase(inner, "/size")) return Tag{TagKind::SizeClose, length, {}};
    if (equalsIgnoreCase(inner, "i")) return Tag{TagKind::ItalicOpen, length, {}};
    if (equalsIgnoreCase(inner, "/i")) return Tag{TagKind::ItalicClose, length, {}};
    if (startsWithIgnoreCase(inner, "color=")) {
        const std::string_view value = inner.substr(6);
        Color color;
        // "#" alone (a name whose colour was never chosen) keeps the element's own colour.
        if (value == "#") return Tag{TagKind::ColorOpen, length, color, 0.0f, true};
        if (value.empty() || value[0] != '#' || !Color::parseHex(value.data(), value.size(), color))
            return std::nullopt;
        return Tag{TagKind::ColorOpen, length, color};
    }
    if (startsWithIgnoreCase(inner, "size=")) {
        const std::string_view value = inner.substr(5);
        float size = 0.0f;
        // Written as !(size > 0) so that NaN is refused as well. Zero is refused because a run's
        // size of 0 means the element's own size; 1000 itself is still accepted.
        if (!parseDecimal(value, size) || !(size > 0.0f) || size > 1000.0f) return std::nullopt;
        return Tag{TagKind::SizeOpen, length, {}, size};
    }
    return std::nullopt;
}

// Colour, size and italics are tracked separately, so tags of different kinds may overlap:
// "<i><size=20>x</i></size>" closes properly.
struct StyleStacks {
    std::vector<std::optional<Color>> colors;
    std::vector<float> sizes;
    int italicDepth = 0;

    // The innermost open tag of each kind wins. An empty entry on top of the colour stack hides an
    // outer colour, so the run reports no colour.
    TextRun style() const {
        TextRun run;
        run.hasColor = !colors.empty() && colors.back().has_value();
        if (run.hasColor) run.color = *colors.back();
        run.size = sizes.empty() ? 0.0f : sizes.back();
        run.italic = italicDepth > 0;
        return run;
    }

    // Applies a tag; false when it is a closing tag with nothing open (then it is shown as typed).
    bool apply(const Tag& tag) {
        switch (tag.kind) {
        case TagKind::ColorOpen:
            // The empty entry is pushed rather than skipped so that the matching closing tag
            // removes it and not the colour around it.
            colors.push_back(tag.keepsColor ? std::nullopt : std::optional<Color>(tag.color));
            return true;
        case TagKind::SizeOpen:
            sizes.push_back(tag.size);
            return true;
        case TagKind::ItalicOpen:
            ++italicDepth;
            return true;
        case TagKind::ColorClose:
            if (colors.empty()) return false;
            colors.pop_back();
            return true;
        case TagKind::SizeClose:
            if (sizes.empty()) return false;
            sizes.pop_back();
            return true;
        case TagKind::ItalicClose:
            if (italicDepth == 0) return false;
            --italicDepth;
            return true;
        }
        return false;
    }
};

} // namespace

// A run ends wherever a tag is accepted: "a<i>b</i>" gives a plain "a" and an italic "b".
// Neighbouring runs may share a style, since runs are not merged.
std::vector<TextRun> parseMarkup(std::string_view markup) {
    std::vector<TextRun> runs;
    StyleStacks stacks;
    TextRun current = stacks.style();
    auto flush = [&] {
        // Empty runs are dropped, so "<i></i>" yields nothing. The move leaves the run's text
        // unspecified, hence the fresh one on the next line.
        if (!current.text.empty()) runs.push_back(std::move(current));
        current = stacks.style();
    };
    std::size_t i = 0;
    while (i < markup.size()) {
        if (markup[i] == '<' && markup.substr(i + 1, kLiteralMark.size()) == kLiteralMark) {
            current.text.push_back('<');
            i += 1 + kLiteralMark.size();
            continue;
        }
        if (markup[i] == '<') {
            if (const auto tag = readTag(markup.substr(i))) {
                // Tried on a copy first, so that a closing tag with nothing open neither changes
                // the style nor splits the current run.
                StyleStacks next = stacks;
                if (next.apply(*tag)) {
                    flush();
                    stacks = std::move(next);
                    current = stacks.style();
                    i += tag->length;
                    continue;
                }
            }
        }
        // Only this one byte is taken as text, so a tag later in a rejected stretch is still
        // found: "<x <i>y" gives "<x " and an italic "y".
        current.text.push_back(markup[i]);
        ++i;
    }
    flush();
    return runs;
}

std::string checkMarkup(std::string_view markup) {
    StyleStacks stacks;
    for (std::size_t i = 0; i < markup.size(); ++i) {
        if (markup[i] != '<') continue;
        const std::string_view rest = markup.substr(i);
        // The prefixes stop before '=' or '>' for colour and size, so "<color red>" is reported as
        // malformed, while "a < b" or "<b>" passes as ordinary text.
        const bool tagLike = startsWithIgnoreCase(rest, "<color") || startsWithIgnoreCase(rest, "</color") ||
                             startsWithIgnoreCase(rest, "<size") || startsWithIgnoreCase(rest, "</size") ||
                             startsWithIgnoreCase(rest, "<i>") || startsWithIgnoreCase(rest, "</i>");
        if (!tagLike) continue;
        const auto tag = readTag(rest);
        const std::string_view shown = rest.substr(0, std::min<std::size_t>(rest.find('>') + 1, 24));
        if (!tag) return "malformed tag \"" + std::string(shown) + "\"";
        if (!stacks.apply(*tag)) return "closing tag \"" + std::string(shown) + "\" with nothing open";
        // One less than the tag's length, because the loop's own increment steps over the '>'.
        i += tag->length - 1;
    }
    if (!stacks.colors.empty() || !stacks.sizes.empty() || stacks.italicDepth > 0) return "a tag is left open";
    return {};
}

std::string stripMarkup(std::string_view markup) {
    std::string plain;
    for (const TextRun& run : parseMarkup(markup)) plain += run.text;
    return plain;
}

// Marks every '<', even one already followed by the mark. The parser drops just one mark, so such
// input also comes back as it was.
void appendEscapedMarkup(std::string& out, std::string_view plain) {
    for (char c : plain) {
        out.push_back(c);
        if (c == '<') out += kLiteralMark;
    }
}

std::string escapeMarkup(std::string_view plain) {
    std::string out;
    // Exact when there is no '<'; each one adds three more bytes.
    out.reserve(plain.size());
    appendEscapedMarkup(out, plain);
    return out;
}

} // namespace grumb
