/*
 * Counts and removes characters as a reader sees them, where one may span several code points.
 * Both public operations walk the text from its start, because whether a code point joins the one
 * before depends on what preceded it.
 */
#include "ui/visible_text.h"

namespace grumb {

namespace {

constexpr char32_t kJoiner = 0x200D;

// A mark that belongs to the character before it.
bool extendsPrevious(char32_t cp) {
    return (cp >= 0x0300 && cp <= 0x036F) || cp == 0x20E3 || (cp >= 0xFE00 && cp <= 0xFE0F) ||
           (cp >= 0x1F3FB && cp <= 0x1F3FF) || (cp >= 0xE0020 && cp <= 0xE007F) || cp == kJoiner;
}

bool isRegionalIndicator(char32_t cp) {
    return cp >= 0x1F1E6 && cp <= 0x1F1FF;
}

// Calls `start(i)` at the byte where each visible character begins.
template <typename Start> void forEachVisibleStart(std::string_view text, Start start) {
    char32_t previous = 0;
    bool any = false;
    bool pairOpen = false; // a regional indicator waits for its partner
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        const char32_t cp = decodeUtf8(text, i, length);
        // A mark at the very start has nothing to join, so it begins a character itself.
        const bool joined =
            any && (extendsPrevious(cp) || previous == kJoiner || (isRegionalIndicator(cp) && pairOpen));
        if (!joined) {
            start(i);
            any = true;
        }
        // A completed pair closes again, so four indicators in a row count as two characters, not
        // one.
        pairOpen = isRegionalIndicator(cp) && !(joined && pairOpen);
        previous = cp;
        i += length;
    }
}

} // namespace

char32_t decodeUtf8(std::string_view text, std::size_t i, std::size_t& length) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b = byte(i);
    length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    // A sequence that is cut off or malformed is taken as a single raw byte, so the walk always
    // advances.
    if (i + length > text.size()) length = 1;
    for (std::size_t k = 1; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) length = 1;
    if (length == 1) return b;
    // The mask keeps the lead byte's payload: E2 82 AC has length 3, keeps 2 and becomes 0x20AC.
    char32_t cp = b & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (byte(i + k) & 0x3F);
    return cp;
}

std::size_t visibleLength(std::string_view utf8) {
    std::size_t count = 0;
    forEachVisibleStart(utf8, [&](std::size_t) { ++count; });
    return count;
}

void popVisible(std::string& utf8) {
    // Stays 0 for an empty string, which resize then leaves empty.
    std::size_t last = 0;
    forEachVisibleStart(utf8, [&](std::size_t at) { last = at; });
    utf8.resize(last);
}

} // namespace grumb
