/*
 * Parses the head of an HTTP/1.x request from a growing buffer. scan() takes the complete lines in
 * turn: the first non-blank one goes to readRequestLine(), the following ones to readHeader(), and
 * a blank one ends the head. Both helpers return Incomplete to mean that the line was accepted and
 * scanning goes on; any other status ends the scan. The caller must pass the same bytes from the
 * same start until it calls reset(), because the reader keeps its place as an offset into them.
 */
#include "server/http_request_head.h"

#include <algorithm>
#include <cctype>

namespace grumb {
namespace {

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The casts matter: std::tolower is undefined for a negative char, which a byte above 0x7f can be.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// True when the comma-separated list holds `token` (case-insensitive): "keep-alive, Upgrade".
bool listHolds(std::string_view list, std::string_view token) {
    while (!list.empty()) {
        const size_t comma = list.find(',');
        if (equalsIgnoringCase(trim(list.substr(0, comma)), token)) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Refuses spaces, control characters and DEL; bytes above 0x7f pass.
bool isVisible(unsigned char c) {
    return c > 0x20 && c != 0x7f;
}

} // namespace

std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // "%28" gives 2 * 16 + 8 = 40, which is '('. The result is not decoded again: "%2528"
        // becomes "%28".
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

int HttpHeadReader::statusOf(Status status) {
    switch (status) {
    case Status::UriTooLong:
        return 414;
    case Status::HeadersTooLarge:
        return 431;
    default:
        return 400;
    }
}

void HttpHeadReader::reset() {
    head_ = {};
    lineStart_ = 0;
    headers_ = 0;
    requestLineRead_ = false;
}

HttpHeadReader::Status HttpHeadReader::scan(std::string_view received) {
    for (;;) {
        const size_t end = received.find('\n', lineStart_);
        // For an unfinished line this is the length so far, so an endless line is refused without
        // waiting for its newline.
        const size_t lineLength = (end == std::string_view::npos ? received.size() : end) - lineStart_;
        const size_t lineLimit = requestLineRead_ ? limits_.maxHeaderLine : limits_.maxRequestLine;
        if (lineLength > lineLimit) return requestLineRead_ ? Status::HeadersTooLarge : Status::UriTooLong;
        // Counts the bytes from the start up to and including this line, not what follows it, so
        // later requests in the buffer do not use up the allowance. Blank lines before the request
        // line do count.
        if (std::min(received.size(), end == std::string_view::npos ? received.size() : end + 1) > limits_.maxHeadBytes)
            return requestLineRead_ ? Status::HeadersTooLarge : Status::UriTooLong;
        if (end == std::string_view::npos) return Status::Incomplete;

        std::string_view line = received.substr(lineStart_, lineLength);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lineStart_ = end + 1;
        if (!requestLineRead_) {
            if (line.empty()) continue; // a stray blank line before a request is allowed
            if (const Status status = readRequestLine(line); status != Status::Incomplete) return status;
            requestLineRead_ = true;
        } else if (line.empty()) {
            // "GET / HTTP/1.1\r\n\r\n" gives 14 + 2 + 2 = 18. Blank lines skipped in front are
            // included, so erasing this many bytes leaves the next request.
            head_.size = lineStart_;
            return Status::Complete;
        } else if (const Status status = readHeader(line); status != Status::Incomplete) {
            return status;
        }
    }
}

HttpHeadReader::Status HttpHeadReader::readRequestLine(std::string_view line) {
    const size_t firstSpace = line.find(' ');
    const size_t secondSpace = line.find(' ', firstSpace == std::string_view::npos ? line.size() : firstSpace + 1);
    if (firstSpace == std::string_view::npos || secondSpace == std::string_view::npos) return Status::BadRequest;
    const std::string_view method = line.substr(0, firstSpace);
    const std::string_view target = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    const std::string_view version = line.substr(secondSpace + 1);
    if (method.empty() || !std::all_of(method.begin(), method.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
        return Status::BadRequest;
    if (target.empty() ||
        !std::all_of(target.begin(), target.end(), [](char c) { return isVisible(static_cast<unsigned char>(c)); }))
        return Status::BadRequest;
    // A third space would land in the version and fail here.
    if (version != "HTTP/1.1" && version != "HTTP/1.0") return Status::BadRequest;
    // Stored only after all checks, so a refused request line leaves the method and path empty.
    head_.method = method;
    head_.target = target;
    // Cut before decoding, so an escaped question mark stays part of the path: "/a%3Fb?x" gives
    // "/a?b".
    head_.path = percentDecode(target.substr(0, target.find_first_of("?#")));
    head_.http10 = version == "HTTP/1.0";
    head_.keepAlive = !head_.http10;
    return Status::Incomplete;
}

HttpHeadReader::Status HttpHeadReader::readHeader(std::string_view line) {
    if (++headers_ > limits_.maxHeaders) return Status::HeadersTooLarge;
    const size_t colon = line.find(':');
    if (colon == 0 || colon == std::string_view::npos) return Status::BadRequest;
    const std::string_view name = line.substr(0, colon);
    // Also refuses "Host : x" and header lines that begin with a space, as the space falls into
    // the name.
    if (!std::all_of(name.begin(), name.end(), [](char c) { return isVisible(static_cast<unsigned char>(c)); }))
        return Status::BadRequest;
    const std::string_view value = trim(line.substr(colon + 1));
    if (equalsIgnoringCase(name, "Connection")) {
        if (listHolds(value, "close")) head_.keepAlive = false;
        if (listHolds(value, "keep-alive")) head_.keepAlive = true;
    } else if (equalsIgnoringCase(name, "Content-Length")) {
        // Any other spelling, even "00", counts as a body; the cost is that the connection closes
        // after the reply. Nothing sets the flag back within a head, so a later "0" cannot undo
        // it.
        if (value != "0") head_.hasBody = true;
    } else if (equalsIgnoringCase(name, "Transfer-Encoding")) {
        head_.hasBody = true;
    }
    return Status::Incomplete;
}

} // namespace grumb
