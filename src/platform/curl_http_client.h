#pragma once

#include "platform/http_client.h"

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

namespace grumb {

// HttpClient over libcurl's multi interface. poll() drives every transfer a step without
// blocking (name resolution runs on libcurl's own resolver thread) and then delivers the
// completions that arrived, in arrival order.
//
// TLS peers and host names are verified; only http and https are spoken, redirects included
// (at most 3). A response over HttpLimits::maxBodyBytes is aborted. Only a 2xx status is ok;
// any other (a 3xx that was not followed included) is not ok ("HTTP <status>") but keeps its body
// and headers; transport failures keep nothing but the error text. Headers are those of the final
// response after redirects.
class CurlHttpClient final : public HttpClient {
public:
    // `trustedCertificatesFile` (PEM) replaces the system's certificate authorities when set,
    // e.g. for a local HTTPS publishing server with its own certificate.
    explicit CurlHttpClient(HttpLimits limits = {}, std::string trustedCertificatesFile = {});
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    HttpRequestId get(const std::string& url, Completion done) override;
    void cancel(HttpRequestId id) override;
    void poll() override;
    size_t pending() const override;

private:
    struct Transfer;
    struct Finished {
        HttpRequestId id;
        HttpResponse response;
        Completion done;
    };

    void collectFinishedTransfers();

    HttpLimits limits_;
    std::string trustedCertificatesFile_;
    void* multi_ = nullptr; // CURLM (libcurl declares it as void) without including libcurl here
    HttpRequestId nextId_ = 1;
    std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> running_;
    std::deque<Finished> finished_; // arrived, not yet delivered
};

} // namespace grumb
