#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace grumb {

// The outcome of one GET. `ok` is true only for a 2xx status; transport errors, time-outs, an
// oversized body and every other status (a redirect left unfollowed too) fail, `error` saying why.
struct HttpResponse {
    bool ok = false;
    long status = 0;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers; // names as sent by the server
    std::string error;

    // First header with this name, compared case-insensitively; empty when absent.
    std::string header(std::string_view name) const;
};

struct HttpLimits {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    size_t maxBodyBytes = 256 * 1024;
};

using HttpRequestId = uint64_t;

// Asynchronous GET. Completions are delivered only from `poll()`, which the frame loop calls
// between frames, so game code never sees a callback in the middle of a frame.
class HttpClient {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    virtual ~HttpClient() = default;
    virtual HttpRequestId get(const std::string& url, Completion done) = 0;
    // Drop a request; its completion will not be called.
    virtual void cancel(HttpRequestId id) = 0;
    // Deliver every completion that has arrived, in arrival order.
    virtual void poll() = 0;
    // Requests started and not yet delivered.
    virtual size_t pending() const = 0;
};

} // namespace grumb
