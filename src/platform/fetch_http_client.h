#pragma once

#include "platform/http_client.h"

#include <deque>
#include <memory>
#include <unordered_map>

namespace grumb {

// HttpClient in the browser, over emscripten's fetch (the page's own XMLHttpRequest). Replies
// arrive on the page's thread between frames; poll() hands them to the game in arrival order. The
// browser follows redirects and applies its own rules (CORS: a server on another origin must allow
// it and expose the headers the game reads). A status outside 2xx is not ok ("HTTP <status>") but
// keeps its body and headers; a body over HttpLimits::maxBodyBytes fails.
class FetchHttpClient final : public HttpClient {
public:
    explicit FetchHttpClient(HttpLimits limits = {});
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    HttpRequestId get(const std::string& url, Completion done) override;
    void cancel(HttpRequestId id) override;
    void poll() override;
    size_t pending() const override { return running_.size() + finished_.size(); }

    struct Transfer; // one request under way; public for the fetch callbacks

private:
    struct Finished {
        HttpRequestId id;
        HttpResponse response;
        Completion done;
    };
    friend void finishTransfer(Transfer& transfer, HttpResponse response);

    HttpLimits limits_;
    HttpRequestId nextId_ = 1;
    std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> running_;
    std::deque<Finished> finished_;
};

} // namespace grumb
