/*
 * Answers requests from a script, with no network. get() only queues a request; poll() moves those
 * not held to a second queue and answers them in order, looking up the script again for each. An
 * answer may therefore be set before or after the request, as long as it is there when poll()
 * delivers.
 */
#include "platform/scripted_http_client.h"

#include <algorithm>

namespace grumb {
namespace {

// The path part of a URL: "http://host:8080/a/b.txt?x=1" gives "/a/b.txt"; "/" when it has none.
std::string urlPath(const std::string& url) {
    const size_t scheme = url.find("://");
    const size_t start = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    if (start == std::string::npos) return "/";
    const size_t end = url.find_first_of("?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

HttpResponse failure(std::string error) {
    HttpResponse response;
    response.error = std::move(error);
    return response;
}

} // namespace

void ScriptedHttpClient::respond(const std::string& urlOrPath, HttpResponse response) {
    Entry& entry = script_[urlOrPath];
    entry.response = std::move(response);
    // Tells a real answer from an entry that hold() alone created. The held flag stays as it was,
    // so answering a held URL does not release it.
    entry.scripted = true;
}

void ScriptedHttpClient::respond(const std::string& urlOrPath, std::string body) {
    HttpResponse response;
    response.ok = true;
    response.status = 200;
    response.body = std::move(body);
    respond(urlOrPath, std::move(response));
}

void ScriptedHttpClient::fail(const std::string& urlOrPath, std::string error) {
    respond(urlOrPath, failure(std::move(error)));
}

void ScriptedHttpClient::hold(const std::string& urlOrPath) {
    script_[urlOrPath].held = true;
}

void ScriptedHttpClient::release(const std::string& urlOrPath) {
    script_[urlOrPath].held = false;
}

size_t ScriptedHttpClient::requestCount(const std::string& urlOrPath) const {
    return static_cast<size_t>(std::count_if(requests_.begin(), requests_.end(), [&](const std::string& url) {
        return url == urlOrPath || urlPath(url) == urlOrPath;
    }));
}

HttpRequestId ScriptedHttpClient::get(const std::string& url, Completion done) {
    const HttpRequestId id = nextId_++;
    requests_.push_back(url);
    waiting_.push_back({id, url, std::move(done)});
    return id;
}

void ScriptedHttpClient::cancel(HttpRequestId id) {
    const auto isCancelled = [id](const Request& request) { return request.id == id; };
    std::erase_if(waiting_, isCancelled);
    // A completion may cancel a request that the same poll() is about to answer, so this queue is
    // searched too.
    std::erase_if(due_, isCancelled);
}

void ScriptedHttpClient::poll() {
    // Requests made by the completions below wait for the next poll(), as with a real network.
    std::vector<Request> stillHeld;
    for (Request& request : waiting_) {
        const Entry* entry = entryFor(request.url);
        if (entry && entry->held) {
            stillHeld.push_back(std::move(request));
        } else {
            due_.push_back(std::move(request));
        }
    }
    // Set before any completion runs, so a get() made inside one lands in the new waiting list and
    // is not lost.
    waiting_ = std::move(stillHeld);
    while (!due_.empty()) {
        // Removed from the queue before its completion runs, because that may call cancel() and
        // erase from the same queue.
        Request request = std::move(due_.front());
        due_.pop_front();
        const Entry* entry = entryFor(request.url);
        // A copy, so a completion that scripts a new answer for this URL does not change the one
        // it is reading.
        const HttpResponse response =
            entry && entry->scripted ? entry->response : failure("no scripted response for " + request.url);
        if (request.done) request.done(response);
    }
}

const ScriptedHttpClient::Entry* ScriptedHttpClient::entryFor(const std::string& url) const {
    if (const auto found = script_.find(url); found != script_.end()) return &found->second;
    if (const auto found = script_.find(urlPath(url)); found != script_.end()) return &found->second;
    return nullptr;
}

} // namespace grumb
