/*
 * Builds the HTTP reply for one listed file: it opens the file, swaps in a compressed copy if the
 * request accepts one that is not out of date, and derives the validators from whichever was
 * chosen. If those match what the client already holds, the reply is a 304 without a body;
 * otherwise it takes over the open descriptor. The header parsing and the date conversions here
 * serve those two decisions.
 */
#include "server/file_replies.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <sys/stat.h>
#include <unistd.h>

namespace grumb {
namespace {

// In the order of tm_wday, which counts from Sunday as 0; kMonths likewise follows tm_mon, with
// January as 0.
constexpr std::array<std::string_view, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The result points into the caller's text, so it is valid only as long as that text is.
std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Calls `each` with every item of a comma-separated header list, trimmed.
template <typename Each> void forEachItem(std::string_view list, Each each) {
    while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string_view item = trim(list.substr(0, comma));
        // Empty items are skipped: "gzip,,br" calls `each` twice.
        if (!item.empty()) each(item);
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
}

bool zeroQuality(std::string_view parameters) {
    const size_t q = parameters.find("q=");
    if (q == std::string_view::npos) return false;
    const std::string_view value = trim(parameters.substr(q + 2));
    // "0", "0.", "0.0", "0.000": refused; anything else accepts.
    if (value.empty() || value.front() != '0') return false;
    // In "0.5" the 5 ends the scan and means accepted. In "0.0;x" the semicolon ends the value
    // after zeros only, so it is refused.
    for (const char c : value.substr(1))
        if (c != '.' && c != '0') return c == ';' || c == ' ';
    return true;
}

struct OpenedFile {
    FileBody body;
    struct stat info {};
};

// Size and time come from the opened descriptor, not from the path, so they belong to the very
// file that is sent even if its name is given to another meanwhile. Until FileBody takes the
// descriptor, a failure has to close it by hand.
std::optional<OpenedFile> openListed(const StaticFiles& files, const StaticFile& file) {
    const int fd = files.open(file);
    if (fd < 0) return std::nullopt;
    OpenedFile opened;
    if (::fstat(fd, &opened.info) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    opened.body = FileBody(fd, static_cast<uint64_t>(opened.info.st_size));
    return opened;
}

int64_t modifiedNs(const struct stat& info) {
    return static_cast<int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

// Whether the client's copy, named by If-None-Match (or else If-Modified-Since), is still this one.
bool stillFresh(const HttpRequestHead& request, std::string_view etag, std::time_t modified) {
    const std::string_view noneMatch = request.header("If-None-Match");
    // If-None-Match decides alone when present: a tag that does not match means a full reply,
    // whatever the date says.
    if (!noneMatch.empty()) {
        bool match = false;
        forEachItem(noneMatch, [&](std::string_view tag) {
            // Tags are compared without the weak mark, so W/"ff-1" matches "ff-1". The quotes are
            // part of etag and have to match too.
            if (tag.starts_with("W/")) tag.remove_prefix(2);
            match = match || tag == "*" || tag == etag;
        });
        return match;
    }
    const auto since = parseHttpDate(request.header("If-Modified-Since"));
    // Both sides are in whole seconds, and an equal time counts as unchanged. A missing or
    // malformed date gives a full reply.
    return since && modified <= *since;
}

} // namespace

bool acceptsEncoding(std::string_view acceptEncoding, std::string_view coding) {
    bool named = false;
    bool accepted = false;
    bool wildcard = false;
    forEachItem(acceptEncoding, [&](std::string_view item) {
        const size_t semicolon = item.find(';');
        const std::string_view token = trim(item.substr(0, semicolon));
        const bool refused = semicolon != std::string_view::npos && zeroQuality(item.substr(semicolon + 1));
        if (equalsIgnoringCase(token, coding)) {
            named = true;
            accepted = !refused;
        } else if (token == "*") {
            wildcard = !refused;
        }
    });
    // An entry that names the coding beats "*" in either order: "br;q=0, *" refuses br but accepts
    // gzip. An empty header accepts nothing.
    return named ? accepted : wildcard;
}

std::string httpDate(std::time_t time) {
    std::tm utc{};
    gmtime_r(&time, &utc);
    return fmt::format("{}, {:02} {} {:04} {:02}:{:02}:{:02} GMT", kDays[static_cast<size_t>(utc.tm_wday)], utc.tm_mday,
                       kMonths[static_cast<size_t>(utc.tm_mon)], utc.tm_year + 1900, utc.tm_hour, utc.tm_min,
                       utc.tm_sec);
}

std::optional<std::time_t> parseHttpDate(std::string_view text) {
    // "Sun, 06 Nov 1994 08:49:37 GMT"
    if (text.size() != 29 || text.substr(3, 2) != ", " || text.substr(25) != " GMT") return std::nullopt;
    // Gives -1 unless all the characters are used up, so "4x" fails instead of reading as 4.
    const auto number = [&](size_t at, size_t length) -> int {
        int value = -1;
        const char* begin = text.data() + at;
        const auto [end, error] = std::from_chars(begin, begin + length, value);
        return error == std::errc{} && end == begin + length ? value : -1;
    };
    std::tm utc{};
    utc.tm_mday = number(5, 2);
    utc.tm_mon = -1;
    for (size_t month = 0; month < kMonths.size(); ++month)
        if (text.substr(8, 3) == kMonths[month]) utc.tm_mon = static_cast<int>(month);
    // A year that failed to parse becomes -1901 and falls to the test for years before 1970 below,
    // as 70 stands for 1970.
    utc.tm_year = number(12, 4) - 1900;
    utc.tm_hour = number(17, 2);
    utc.tm_min = number(20, 2);
    utc.tm_sec = number(23, 2);
    if (utc.tm_mday < 1 || utc.tm_mon < 0 || utc.tm_year < 70 || utc.tm_hour < 0 || utc.tm_min < 0 || utc.tm_sec < 0 ||
        text[16] != ' ' || text[19] != ':' || text[22] != ':')
        return std::nullopt;
    // timegm reads the fields as UTC, where mktime would apply the local time zone. The example
    // above gives 784111777.
    return timegm(&utc);
}

HttpReply fileReply(const StaticFiles& files, std::string_view name, const StaticFile& file,
                    const HttpRequestHead& request) {
    std::optional<OpenedFile> chosen = openListed(files, file);
    if (!chosen) return {404, {{"Content-Type", "text/plain; charset=utf-8"}}, "not found\n", {}};
    std::string_view encoding;
    bool hasCopies = false;
    const std::string_view acceptEncoding = request.header("Accept-Encoding");
    // br is tried first and the first usable copy wins. The loop still goes on to gzip, because
    // hasCopies must be set for any listed copy.
    for (const auto& [suffix, coding] : {std::pair{".br", "br"}, std::pair{".gz", "gzip"}}) {
        const StaticFile* copy = files.find(fmt::format("{}{}", name == "/" ? "/index.html" : name, suffix));
        if (!copy) continue;
        hasCopies = true;
        if (!encoding.empty() || !acceptsEncoding(acceptEncoding, coding)) continue;
        std::optional<OpenedFile> compressed = openListed(files, *copy);
        // A copy older than its file is left over from an earlier build: the file itself goes.
        if (compressed && modifiedNs(compressed->info) >= modifiedNs(chosen->info)) {
            chosen = std::move(compressed);
            encoding = coding;
        }
    }
    const struct stat& info = chosen->info;
    // A file of 255 bytes changed one second after the epoch gets "ff-3b9aca00", and its gzip
    // copy, if it had that size and time, "ff-3b9aca00-gzip". The suffix keeps the two forms
    // apart.
    const std::string etag =
        fmt::format("\"{:x}-{:x}{}{}\"", info.st_size, modifiedNs(info), encoding.empty() ? "" : "-", encoding);
    HttpReply reply;
    reply.headers = {{"Content-Type", file.contentType},
                     // The build keeps its names from one version to the next: a browser keeps its copy
                     // and asks each time whether it is still current (a 304 costs a few hundred bytes).
                     {"Cache-Control", "no-cache"},
                     {"ETag", etag},
                     {"Last-Modified", httpDate(info.st_mtim.tv_sec)}};
    // Sent with the uncompressed file too, so a shared cache does not hand one client's form to
    // another that accepts different encodings.
    if (hasCopies) reply.headers.emplace_back("Vary", "Accept-Encoding");
    if (!encoding.empty()) reply.headers.emplace_back("Content-Encoding", std::string(encoding));
    if (stillFresh(request, etag, info.st_mtim.tv_sec)) {
        reply.status = 304;
        return reply; // the file closes with `chosen`
    }
    reply.file = std::move(chosen->body);
    return reply;
}

} // namespace grumb
