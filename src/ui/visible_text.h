#pragma once

#include <string>
#include <string_view>

namespace grumb {

// The code point at `text[i]` and its length in bytes; a byte that starts none is one of length 1.
char32_t decodeUtf8(std::string_view text, std::size_t i, std::size_t& length);

// Counts what a player sees as one character: a code point with the marks that only shape it (a
// variation selector, a skin tone, a combining accent, a keycap), an emoji joined to the next by a
// zero-width joiner, a pair of regional indicators (a flag). Malformed bytes count one each.
std::size_t visibleLength(std::string_view utf8);

// Removes the last character as `visibleLength` counts them (what a backspace takes away).
void popVisible(std::string& utf8);

} // namespace grumb
