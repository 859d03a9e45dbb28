/*
 * Runs GET requests side by side on one libcurl multi handle and reports each through its
 * completion. A request lives in running_ while libcurl works on it, moves to finished_ with its
 * response, and leaves there when poll() calls its completion. Requests that cannot start go
 * straight to finished_, so get() itself never calls a completion. Nothing advances unless poll()
 * is called.
 */
#include "platform/curl_http_client.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <stdexcept>
#include <string_view>

namespace grumb {
namespace {

// libcurl wants one global initialisation before any handle exists; a function-local static runs
// it exactly once, even with clients created on several threads.
void ensureCurlInitialised() {
    // The result is kept, not just tested once, so that after a failed initialisation every later
    // client throws the same error.
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK) {
        throw std::runtime_error(fmt::format("libcurl failed to initialise: {}", curl_easy_strerror(result)));
    }
}

std::string_view trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

HttpResponse failure(std::string error) {
    HttpResponse response;
    response.error = std::move(error);
    return response;
}

} // namespace

// libcurl holds raw pointers to this object and to errorText, so it must stay at one address until
// its easy handle is gone; running_ therefore owns it through a unique_ptr.
struct CurlHttpClient::Transfer {
    HttpRequestId id = 0;
    CURL* easy = nullptr;
    Completion done;
    size_t maxBodyBytes = 0;
    bool bodyTooLarge = false;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    char errorText[CURL_ERROR_SIZE] = {};

    // An easy handle that was added to the multi handle has to be removed from it before this
    // runs.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
    }

    static size_t onBody(char* data, size_t size, size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        const size_t length = size * count;
        // The cap itself is allowed: with a cap of 10 and 8 bytes held, a chunk of 2 is appended
        // and a chunk of 3 aborts.
        if (transfer.body.size() + length > transfer.maxBodyBytes) {
            transfer.bodyTooLarge = true;
            return 0; // anything but `length` aborts the transfer
        }
        transfer.body.append(data, length);
        return length;
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        const size_t length = size * count;
        // libcurl does not end header data with a zero byte, so the length has to come from the
        // arguments.
        const std::string_view line(data, length);
        if (line.starts_with("HTTP/")) {
            transfer.headers.clear(); // a new response begins (after a redirect or "100 Continue")
        } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
            // Only the first colon splits, so a value such as "12:30" stays whole. The blank line
            // that ends the headers has no colon and is dropped.
            transfer.headers.emplace_back(std::string(trimmed(line.substr(0, colon))),
                                          std::string(trimmed(line.substr(colon + 1))));
        }
        return length;
    }
};

CurlHttpClient::CurlHttpClient(HttpLimits limits, std::string trustedCertificatesFile)
    : limits_(limits), trustedCertificatesFile_(std::move(trustedCertificatesFile)) {
    // Has to come before curl_multi_init, the first libcurl handle this client makes.
    ensureCurlInitialised();
    multi_ = curl_multi_init();
    if (!multi_) throw std::runtime_error("libcurl could not create a transfer group");
}

CurlHttpClient::~CurlHttpClient() {
    // Handles leave the group first, then clear() frees them, and the group goes last. Completions
    // of unfinished requests are dropped without being called.
    for (auto& [id, transfer] : running_) curl_multi_remove_handle(multi_, transfer->easy);
    running_.clear();
    curl_multi_cleanup(multi_);
}

HttpRequestId CurlHttpClient::get(const std::string& url, Completion done) {
    const HttpRequestId id = nextId_++;
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->done = std::move(done);
    transfer->maxBodyBytes = limits_.maxBodyBytes;
    transfer->easy = curl_easy_init();
    if (!transfer->easy) {
        // Queued rather than called here, so the caller has the returned id before its completion
        // runs.
        finished_.push_back({id, failure("libcurl could not create a transfer"), std::move(transfer->done)});
        return id;
    }

    CURL* easy = transfer->easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // This pointer is how collectFinishedTransfers gets from a finished easy handle back to its
    // Transfer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    // Keeps libcurl from using signals for timeouts, which is unsuitable in a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate names the host being asked.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!trustedCertificatesFile_.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, trustedCertificatesFile_.c_str());
        // Without this, a certificate directory built into libcurl would still be consulted beside
        // the given file.
        curl_easy_setopt(easy, CURLOPT_CAPATH, static_cast<char*>(nullptr));
    }
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
    // Refuses a declared Content-Length over the cap before any of the body arrives; onBody
    // catches bodies of unknown length.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());

    // When adding fails, the local unique_ptr still owns the transfer and frees its easy handle on
    // return; the completion has been moved out by then.
    if (const CURLMcode added = curl_multi_add_handle(multi_, easy); added != CURLM_OK) {
        finished_.push_back(
            {id, failure(fmt::format("libcurl could not start the request: {}", curl_multi_strerror(added))),
             std::move(transfer->done)});
        return id;
    }
    // Moving the unique_ptr leaves the Transfer where it is, so the pointers given to libcurl
    // above stay valid.
    running_.emplace(id, std::move(transfer));
    return id;
}

// A cancelled request's completion is not called, whether it was still running or already waiting
// in finished_. An id found in neither place is ignored.
void CurlHttpClient::cancel(HttpRequestId id) {
    if (const auto found = running_.find(id); found != running_.end()) {
        curl_multi_remove_handle(multi_, found->second->easy);
        running_.erase(found);
        return;
    }
    std::erase_if(finished_, [id](const Finished& finished) { return finished.id == id; });
}

void CurlHttpClient::poll() {
    int stillRunning = 0;
    curl_multi_perform(multi_, &stillRunning);
    collectFinishedTransfers();
    // A completion may start or cancel requests; taking one at a time from the queue keeps that safe.
    while (!finished_.empty()) {
        // A get() that fails at once inside a completion joins this queue and is delivered before
        // the same poll() returns.
        Finished next = std::move(finished_.front());
        finished_.pop_front();
        if (next.done) next.done(next.response);
    }
}

// A request counts until poll() takes it from the queue, so inside its own completion it is no
// longer included.
size_t CurlHttpClient::pending() const {
    return running_.size() + finished_.size();
}

void CurlHttpClient::collectFinishedTransfers() {
    int messagesLeft = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &messagesLeft)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        const CURLcode result = message->data.result; // read before the handle is removed

        HttpResponse response;
        if (result == CURLE_OK) {
            curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &response.status);
            // Only 2xx is an answer; a 1xx or 3xx that curl did not get past (a redirect without a
            // Location, or past the redirect cap) carries no usable body.
            response.ok = response.status >= 200 && response.status < 300;
            if (!response.ok) response.error = fmt::format("HTTP {}", response.status);
            response.body = std::move(transfer->body);
            response.headers = std::move(transfer->headers);
        } else if (transfer->bodyTooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            // Tested before errorText, so an aborted body is reported by its cap and not as
            // libcurl's general write error. The flag covers aborts by onBody, the result code
            // those by declared length.
            response.error = fmt::format("response body is larger than {} bytes", limits_.maxBodyBytes);
        } else if (transfer->errorText[0] != '\0') {
            response.error = fmt::format("{}: {}", curl_easy_strerror(result), transfer->errorText);
        } else {
            response.error = curl_easy_strerror(result);
        }

        const auto found = running_.find(transfer->id);
        finished_.push_back({transfer->id, std::move(response), std::move(transfer->done)});
        // The order matters: id and completion are taken out above, the handle then leaves the
        // group, and only then does erase() destroy the Transfer and its handle.
        curl_multi_remove_handle(multi_, transfer->easy);
        running_.erase(found);
    }
}

} // namespace grumb
