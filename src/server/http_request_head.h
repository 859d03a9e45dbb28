#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace grumb {

// What a request head may hold before the server gives up on it. Bounds the memory one
// connection can take, whatever a client sends.
struct HttpHeadLimits {
    size_t maxRequestLine = 8192; // longer: 414
    size_t maxHeaderLine = 8192;  // longer: 431
    size_t maxHeaders = 100;      // more: 431
    size_t maxHeadBytes = 16384;  // request line and headers together; more: 431
};

// The parts of a request head the publishing server needs.
struct HttpRequestHead {
    std::string method;  // "GET"
    std::string target;  // as sent: "/Pondelix/NewUpdate%281%29.txt?x"
    std::string path;    // the target before '?', percent escapes decoded: "/Pondelix/NewUpdate(1).txt"
    bool http10 = false; // HTTP/1.0 rather than HTTP/1.1
    bool keepAlive = true;
    bool hasBody = false; // a Content-Length above 0 or a Transfer-Encoding: the body is never read
    size_t size = 0;      // bytes of the head, the blank line included
};

// Reads one request head from the bytes received so far, a line at a time, remembering where it
// stopped so that a head arriving byte by byte is scanned once. Limits are checked as the bytes
// arrive, before the end of the head is seen.
class HttpHeadReader {
public:
    enum class Status { Incomplete, Complete, BadRequest, UriTooLong, HeadersTooLarge };

    explicit HttpHeadReader(HttpHeadLimits limits = {}) : limits_(limits) {}

    // `received` is everything received since the last reset(), growing from call to call.
    Status scan(std::string_view received);
    // The head once scan() returned Complete; the method and path also after a header error.
    const HttpRequestHead& head() const { return head_; }
    // Ready for the next request; its bytes start at the beginning of the next `received`.
    void reset();

    // The HTTP status a failed scan answers with (400, 414 or 431).
    static int statusOf(Status status);

private:
    Status readRequestLine(std::string_view line);
    Status readHeader(std::string_view line);

    HttpHeadLimits limits_;
    HttpRequestHead head_;
    size_t lineStart_ = 0;
    size_t headers_ = 0;
    bool requestLineRead_ = false;
};

// Decodes %XX escapes; an escape that is not two hex digits stays as it is.
std::string percentDecode(std::string_view text);

} // namespace grumb
