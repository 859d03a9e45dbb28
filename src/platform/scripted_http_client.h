#pragma once

#include "platform/http_client.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace grumb {

// Test double for HttpClient. Answers come from a script keyed by the full URL or by its path
// ("/Pondelix/VersionGP.txt"); a full-URL entry wins over a path entry. A script entry answers
// every request to it until it is replaced. A request with no entry fails with
// "no scripted response for <url>". Like the real client, answers are delivered by poll(), never
// inside get(), and only for requests made before that poll() began.
class ScriptedHttpClient final : public HttpClient {
public:
    // Answer with this response (its `ok`, `status`, `body` and `error` as given).
    void respond(const std::string& urlOrPath, HttpResponse response);
    // Answer with a plain 200 and this body.
    void respond(const std::string& urlOrPath, std::string body);
    // Answer with a failure carrying this error text (ok = false, empty body).
    void fail(const std::string& urlOrPath, std::string error);
    // Keep requests to it unanswered until release(); its scripted answer is kept for then.
    void hold(const std::string& urlOrPath);
    void release(const std::string& urlOrPath);

    // Every URL requested so far, in order, cancelled ones included.
    const std::vector<std::string>& requests() const { return requests_; }
    // How many of those asked for this URL or path.
    size_t requestCount(const std::string& urlOrPath) const;

    HttpRequestId get(const std::string& url, Completion done) override;
    void cancel(HttpRequestId id) override;
    void poll() override;
    size_t pending() const override { return waiting_.size() + due_.size(); }

private:
    struct Entry {
        HttpResponse response;
        bool scripted = false;
        bool held = false;
    };
    struct Request {
        HttpRequestId id;
        std::string url;
        Completion done;
    };

    // The entry for this URL (full URL first, then its path); nullptr when neither is scripted.
    const Entry* entryFor(const std::string& url) const;

    std::map<std::string, Entry> script_;
    std::vector<std::string> requests_;
    std::vector<Request> waiting_; // not yet answered, held ones included
    std::deque<Request> due_;      // being answered by the poll() under way
    HttpRequestId nextId_ = 1;
};

} // namespace grumb
