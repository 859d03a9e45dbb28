#include "platform/fetch_http_client.h"

#include <emscripten/fetch.h>
#include <fmt/format.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace grumb {

struct FetchHttpClient::Transfer {
    FetchHttpClient* owner = nullptr;
    HttpRequestId id = 0;
    Completion done;
    size_t maxBodyBytes = 0;
    emscripten_fetch_t* fetch = nullptr;
    // Set before this side closes the fetch: closing one under way calls its error handler at once.
    bool closing = false;
};

namespace {

std::string_view trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The response headers as the browser lets the page see them ("name: value\r\n" lines).
std::vector<std::pair<std::string, std::string>> headersOf(emscripten_fetch_t* fetch) {
    std::vector<std::pair<std::string, std::string>> headers;
    const size_t length = emscripten_fetch_get_response_headers_length(fetch);
    if (length == 0) return headers;
    std::string text(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
    size_t start = 0;
    while (start < length) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos || end > length) end = length;
        const std::string_view line(text.data() + start, end - start);
        if (const size_t colon = line.find(':'); colon != std::string_view::npos)
            headers.emplace_back(std::string(trimmed(line.substr(0, colon))),
                                 std::string(trimmed(line.substr(colon + 1))));
        start = end + 1;
    }
    return headers;
}

HttpResponse responseOf(emscripten_fetch_t* fetch, size_t maxBodyBytes) {
    HttpResponse response;
    response.status = fetch->status;
    if (fetch->status == 0) {
        // The browser tells the page nothing more (unreachable, refused by CORS, aborted).
        response.error = "the request failed (network error or refused by the browser)";
        return response;
    }
    if (fetch->numBytes > maxBodyBytes) {
        response.status = 0;
        response.error = fmt::format("the reply is larger than {} bytes", maxBodyBytes);
        return response;
    }
    response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    response.headers = headersOf(fetch);
    response.ok = fetch->status >= 200 && fetch->status < 300;
    if (!response.ok) response.error = fmt::format("HTTP {}", fetch->status);
    return response;
}

} // namespace

void finishTransfer(FetchHttpClient::Transfer& transfer, HttpResponse response) {
    FetchHttpClient& owner = *transfer.owner;
    const HttpRequestId id = transfer.id;
    auto it = owner.running_.find(id);
    if (it == owner.running_.end()) return;
    owner.finished_.push_back({id, std::move(response), std::move(it->second->done)});
    owner.running_.erase(it);
}

namespace {

void onDone(emscripten_fetch_t* fetch) {
    auto& transfer = *static_cast<FetchHttpClient::Transfer*>(fetch->userData);
    if (transfer.closing) return; // cancelled: emscripten_fetch_close frees it right after this
    transfer.closing = true;
    HttpResponse response = responseOf(fetch, transfer.maxBodyBytes);
    // The fetch may finish inside emscripten_fetch() itself, before get() has kept its handle.
    emscripten_fetch_close(fetch);
    finishTransfer(transfer, std::move(response));
}

} // namespace

FetchHttpClient::FetchHttpClient(HttpLimits limits) : limits_(limits) {}

FetchHttpClient::~FetchHttpClient() {
    for (auto& [id, transfer] : running_) {
        // Closing an unfinished fetch aborts it; its error handler, run at once, ignores it.
        transfer->closing = true;
        if (transfer->fetch) emscripten_fetch_close(transfer->fetch);
    }
}

HttpRequestId FetchHttpClient::get(const std::string& url, Completion done) {
    const HttpRequestId id = nextId_++;
    auto transfer = std::make_unique<Transfer>();
    transfer->owner = this;
    transfer->id = id;
    transfer->done = std::move(done);
    transfer->maxBodyBytes = limits_.maxBodyBytes;

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(limits_.totalTimeoutMs);
    attr.userData = transfer.get();
    attr.onsuccess = onDone;
    attr.onerror = onDone;
    Transfer* held = transfer.get();
    running_.emplace(id, std::move(transfer));
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
    // Still running (it did not finish at once): keep the handle to abort it.
    if (auto it = running_.find(id); it != running_.end()) held->fetch = fetch;
    return id;
}

void FetchHttpClient::cancel(HttpRequestId id) {
    if (auto it = running_.find(id); it != running_.end()) {
        it->second->closing = true;
        if (it->second->fetch) emscripten_fetch_close(it->second->fetch);
        running_.erase(it);
        return;
    }
    for (auto it = finished_.begin(); it != finished_.end(); ++it) {
        if (it->id == id) {
            finished_.erase(it);
            return;
        }
    }
}

void FetchHttpClient::poll() {
    // A completion may start or cancel requests: take one at a time from the front.
    while (!finished_.empty()) {
        Finished next = std::move(finished_.front());
        finished_.pop_front();
        if (next.done) next.done(next.response);
    }
}

} // namespace grumb
