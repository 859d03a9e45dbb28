/*
 * Finds a header by scanning the list in stored order, so the first of several same-named ones
 * wins.
 */
#include "platform/http_client.h"

#include <algorithm>

namespace grumb {
namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // Folds ASCII letters only, whatever the locale.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

std::string HttpResponse::header(std::string_view name) const {
    for (const auto& [headerName, value] : headers) {
        if (equalsIgnoringCase(headerName, name)) return value;
    }
    return {};
}

} // namespace grumb
