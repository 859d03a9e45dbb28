/*
 * Turns a raw request target into a decoded path and finds header values by name. requestPath
 * drops an absolute form's scheme and authority, cuts the query, then hands the rest to
 * percentDecode. Header lookup and scheme matching share one ASCII case-folding comparison.
 */
#include "server/http_request_head.h"

#include <algorithm>

namespace grumb {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// ASCII only, as header names and schemes are; no locale lookup for every letter of every header.
char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // The size check must come first: std::equal reads as many characters of b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

std::string_view HttpRequestHead::header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (equalsIgnoringCase(key, name)) return value;
    return {};
}

std::string requestPath(std::string_view target) {
    // Absolute form: the scheme and authority go, the path stays (a proxy's way of asking).
    for (const std::string_view scheme : {"http://", "https://"}) {
        if (target.size() >= scheme.size() && equalsIgnoringCase(target.substr(0, scheme.size()), scheme)) {
            target.remove_prefix(scheme.size());
            const size_t pathStart = target.find_first_of("/?#");
            target = pathStart == std::string_view::npos ? std::string_view{} : target.substr(pathStart);
            if (target.empty() || target.front() != '/') return "/";
            break;
        }
    }
    // The cut comes before decoding, so an escaped ? or # stays in the path: "/a%3Fb?c" gives
    // "/a?b".
    return percentDecode(target.substr(0, target.find_first_of("?#")));
}

std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            // "%28" gives 2 * 16 + 8 = 40, an opening parenthesis. Decoded output is not scanned
            // again, so "%2541" becomes "%41", not "A".
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace grumb
