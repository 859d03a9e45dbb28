/*
 * Copies text piece by piece, where a piece is one valid UTF-8 sequence or the replacement for one
 * bad byte. validSequence decides which, and sanitizeUtf8 filters control characters and stops at
 * the byte limit.
 */
#include "ui/text_safety.h"

namespace grumb {

namespace {
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the valid UTF-8 sequence at the start of `s`, or 0 when it is not valid.
size_t validSequence(std::string_view s) {
    // Needs a non-empty view, since the first byte is read unconditionally.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = byte(0);
    if (c < 0x80) return 1;
    size_t length = 0;
    uint32_t code = 0;
    if ((c >> 5) == 0x6) {
        length = 2;
        code = c & 0x1F;
    } else if ((c >> 4) == 0xE) {
        length = 3;
        code = c & 0x0F;
    } else if ((c >> 3) == 0x1E) {
        length = 4;
        code = c & 0x07;
    } else {
        return 0;
    }
    if (s.size() < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // A longer form than needed is rejected: C0 80 decodes to 0, which fits in one byte.
    const bool overlong =
        (length == 2 && code < 0x80) || (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || surrogate || code > 0x10FFFF) return 0;
    return length;
}
} // namespace

std::string sanitizeUtf8(std::string_view text, size_t maxBytes, CarriageReturns carriageReturns) {
    std::string out;
    out.reserve(std::min(text.size(), maxBytes));
    size_t i = 0;
    while (i < text.size()) {
        const std::string_view rest = text.substr(i);
        const size_t length = validSequence(rest);
        std::string_view piece = length ? rest.substr(0, length) : kReplacement;
        // A bad byte advances by one only, so E2 82 41 yields two replacements and then "A".
        i += length ? length : 1;
        if (length == 1) {
            const char c = piece[0];
            const bool kept = c == '\n' || c == '\t' || (c == '\r' && carriageReturns == CarriageReturns::Keep);
            if ((static_cast<unsigned char>(c) < 0x20 && !kept) || c == 0x7F) continue;
        }
        // Stops instead of skipping, so a shorter later character cannot slip in after a gap.
        if (out.size() + piece.size() > maxBytes) break;
        out.append(piece);
    }
    return out;
}

} // namespace grumb
