#pragma once

#include <string_view>

namespace grumb {

// The fighters' display names and class labels, Russian and English. `language` is the UI language:
// 1 Russian, 2 English; any other value gives an empty text. Unknown fighters give an empty text too.
std::string_view fighterDisplayName(int tier, int number, int language);
std::string_view fighterClassLabel(int tier, int number, int language);

} // namespace grumb
