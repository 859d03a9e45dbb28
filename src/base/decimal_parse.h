#pragma once

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace grumb {

// Reads a whole text as a decimal number, as std::from_chars does for floating point ("1.5", "-2",
// "1e3", "inf", "nan"): no leading space or '+', no hexadecimal, nothing after the number, nothing
// out of range. Built on std::strtod, which both toolchains the game is built with have (the web's
// C++ library lacks the floating-point from_chars). Relies on the "C" locale, which the game never
// changes.
inline bool parseDecimal(std::string_view text, double& out) {
    if (text.empty() || text.size() > 64) return false;
    const char first = text.size() > 1 && text.front() == '-' ? text[1] : text.front();
    const bool digitOrPoint = first == '.' || (first >= '0' && first <= '9');
    const bool word = first == 'i' || first == 'I' || first == 'n' || first == 'N'; // inf, infinity, nan
    if (!digitOrPoint && !word) return false;
    if (text.find_first_of("xXpP \t\r\n") != std::string_view::npos) return false;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(copy.c_str(), &end);
    // Out of range (too large or too small to hold) is refused, as from_chars refuses it.
    if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
    out = value;
    return true;
}

inline bool parseDecimal(std::string_view text, float& out) {
    double value = 0.0;
    if (!parseDecimal(text, value)) return false;
    if (std::isfinite(value) && std::fabs(value) > 3.4028234663852886e38) return false;
    out = static_cast<float>(value);
    return true;
}

} // namespace grumb
