#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace grumb {

// What the publishing server needs of one request, as the front end received it. The views point
// into the front end's memory and hold only while the handler runs.
struct HttpRequestHead {
    std::string_view method; // "GET"
    std::string_view target; // as sent: "/Pondelix/NewUpdate%281%29.txt?x" or "http://host/Pondelix/..."
    std::string path;        // the target's path, percent escapes decoded: "/Pondelix/NewUpdate(1).txt"
    bool http10 = false;     // HTTP/1.0 rather than HTTP/1.1
    std::vector<std::pair<std::string_view, std::string_view>> headers;

    // The first header of that name (case-insensitive); empty when there is none.
    std::string_view header(std::string_view name) const;
};

// The path of a request target: origin form ("/a?b") or absolute form ("http://host:80/a?b"), before
// its query, percent escapes decoded; "/" for an absolute form with no path.
std::string requestPath(std::string_view target);

// Decodes %XX escapes; an escape that is not two hex digits stays as it is.
std::string percentDecode(std::string_view text);

bool equalsIgnoringCase(std::string_view a, std::string_view b);

} // namespace grumb
