#pragma once

#include "base/geometry.h"

#include <string>
#include <string_view>
#include <vector>

namespace grumb {

// A stretch of text with one style. Colour and size are only set when a tag set them.
struct TextRun {
    std::string text;
    bool hasColor = false;
    Color color;
    float size = 0.0f; // 0 = the element's own size
    bool italic = false;

    bool operator==(const TextRun&) const = default;
};

// Parses the inline markup texts carry: <COLOR=#rrggbb>…</COLOR> (also #rrggbbaa, any letter case),
// <size=N>…</size> and <i>…</i>. Tags nest; a tag left open runs to the end. Anything that is not one of
// these tags, or a closing tag with nothing open, is kept as typed.
std::vector<TextRun> parseMarkup(std::string_view markup);

// Checks text written for the game (not a player's own): every tag is well formed, closes something open
// and is closed again. Returns the first problem, or an empty string.
std::string checkMarkup(std::string_view markup);

// The text a player reads: the markup with its tags removed.
std::string stripMarkup(std::string_view markup);

// Escapes a player's own text so that markup characters in it are shown as typed: every '<' gets an
// invisible mark after it that the parser reads as "a literal '<'" and drops.
std::string escapeMarkup(std::string_view plain);
// The same, appended to `out` (allocates only when `out` must grow).
void appendEscapedMarkup(std::string& out, std::string_view plain);

} // namespace grumb
