/*
 * Drives the libcurl client over real sockets on the local machine, against the publishing server,
 * a server with deliberately difficult answers, and sockets that stay silent. Requests are started
 * with `get`, and their callbacks run from `poll`, so nothing arrives unless a test keeps polling;
 * `pollUntilIdle` does that, and `fetch` builds a blocking call on it. The tests cover success,
 * statuses, size and time limits, redirects, cancelling, delivery order and certificate checks.
 * Servers run on threads of their own, while client calls and callbacks stay on the test's thread.
 */
#include "platform/curl_http_client.h"
#include "server/local_sockets.h"
#include "server/publishing_server.h"
#include "server/test_certificate.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <optional>
#include <thread>

namespace grumb {
namespace {

using namespace std::chrono_literals;

// Polls like the frame loop until every request has been delivered (or ten seconds pass).
void pollUntilIdle(HttpClient& client) {
    // The steady clock is not moved by changes to the system time, so the deadline holds.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (client.pending() > 0 && std::chrono::steady_clock::now() < deadline) {
        client.poll();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(client.pending(), 0u) << "requests still pending after 10 s";
}

// Turns the callback interface into a plain call by starting the request, polling and returning
// the copied response. It waits until the client has nothing pending, so other requests on the
// same client are completed too. If the callback has not run, a default response is returned.
HttpResponse fetch(HttpClient& client, const std::string& url) {
    std::optional<HttpResponse> result;
    client.get(url, [&](const HttpResponse& response) { result = response; });
    pollUntilIdle(client);
    return result.value_or(HttpResponse{});
}

// Answers that the publishing server never gives: error statuses, big bodies, redirects, delays.
class AwkwardServer {
public:
    // The routes are registered before the listening thread starts, so the handler table is not
    // changed while requests are being served. Binding also comes first, so `port_` is known and
    // `url` usable as soon as the constructor returns.
    AwkwardServer() {
        server_.Get(R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            response.status = std::stoi(request.matches[1]);
            response.set_content("broken", "text/plain");
        });
        server_.Get(R"(/bytes/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(std::string(std::stoul(request.matches[1]), 'x'), "text/plain");
        });
        server_.Get(R"(/chunked/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            const size_t total = std::stoul(request.matches[1]);
            // The provider is called again with a growing offset until it reports done. For a
            // total of 1001 it sends 500, 500 and 1 bytes, then finishes at offset 1001. Chunked
            // answers carry no Content-Length, so the client learns the size only by counting.
            response.set_chunked_content_provider("text/plain", [total](size_t offset, httplib::DataSink& sink) {
                if (offset >= total) {
                    sink.done();
                } else {
                    const std::string chunk(std::min<size_t>(500, total - offset), 'x');
                    sink.write(chunk.data(), chunk.size());
                }
                return true;
            });
        });
        server_.Get(R"(/redirect/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            // The number is the count of redirects still to come: /redirect/3 leads through 2 and
            // 1 to 0, which answers. Only that last answer carries X-Final, which shows whose
            // headers the client kept.
            const int left = std::stoi(request.matches[1]);
            if (left > 0) {
                response.set_redirect("/redirect/" + std::to_string(left - 1));
            } else {
                response.set_header("X-Final", "yes");
                response.set_content("arrived", "text/plain");
            }
        });
        server_.Get("/slow", [](const httplib::Request&, httplib::Response& response) {
            // The delay lets /fast requests sent at the same time finish first; httplib serves
            // connections from a thread pool, so this handler does not hold them up.
            std::this_thread::sleep_for(300ms);
            response.set_content("slow", "text/plain");
        });
        server_.Get("/fast", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("fast", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~AwkwardServer() {
        // `stop` makes `listen_after_bind` return; without it the join would wait forever. The
        // join is needed because destroying a thread that is still joinable terminates the
        // program.
        server_.stop();
        thread_.join();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

TEST(CurlHttpClient, DeliversBodyAndHeadersOnlyFromPoll) {
    PublishingServerOptions options;
    options.port = 0;
    options.versionText = "7.7.7";
    PublishingServer server(options);
    server.start();
    CurlHttpClient client;

    std::optional<HttpResponse> result;
    client.get(server.baseUrl() + "/Pondelix/VersionGP.txt", [&](const HttpResponse& response) { result = response; });
    // `get` only starts the request. However quickly the server answers, the callback must not run
    // before the first `poll`, so callers need not expect it inside `get`.
    EXPECT_FALSE(result) << "completions must wait for poll()";
    EXPECT_EQ(client.pending(), 1u);
    pollUntilIdle(client);

    ASSERT_TRUE(result);
    EXPECT_TRUE(result->ok) << result->error;
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, "7.7.7");
    EXPECT_EQ(result->error, "");
    // Header names are looked up without regard to case. The length is "5" because the body
    // "7.7.7" has five bytes, and an absent header reads as an empty string.
    EXPECT_EQ(result->header("content-type"), "text/plain; charset=utf-8");
    EXPECT_EQ(result->header("CONTENT-LENGTH"), "5");
    EXPECT_EQ(result->header("X-Absent"), "");
}

TEST(CurlHttpClient, EveryStatusButTwoHundredsFailsAndKeepsItsBody) {
    AwkwardServer server;
    CurlHttpClient client;
    // A 301 without a Location is not followed: its body must not pass for the version or the news.
    for (const long status : {204L, 299L})
        EXPECT_TRUE(fetch(client, server.url("/status/" + std::to_string(status))).ok);
    // An HTTP failure still delivers what the server sent: /status/404 gives status 404, the error
    // "HTTP 404" and the body "broken", with `ok` false.
    for (const long status : {301L, 302L, 399L, 400L, 404L, 500L, 503L}) {
        const HttpResponse response = fetch(client, server.url("/status/" + std::to_string(status)));
        EXPECT_FALSE(response.ok);
        EXPECT_EQ(response.status, status);
        EXPECT_EQ(response.error, "HTTP " + std::to_string(status));
        EXPECT_EQ(response.body, "broken");
    }
}

TEST(CurlHttpClient, AbortsBodiesOverTheCap) {
    AwkwardServer server;
    CurlHttpClient client(HttpLimits{.connectTimeoutMs = 2000, .totalTimeoutMs = 5000, .maxBodyBytes = 1000});

    // The cap is inclusive: exactly 1000 bytes pass and 1001 fail.
    const HttpResponse atCap = fetch(client, server.url("/bytes/1000"));
    EXPECT_TRUE(atCap.ok) << atCap.error;
    EXPECT_EQ(atCap.body.size(), 1000u);

    // /bytes announces its length in a header, while the chunked answers exceed the cap only as
    // data comes in, so both ways of noticing are covered. The part already received is dropped,
    // and the body stays empty.
    for (const char* path : {"/bytes/1001", "/chunked/1001", "/chunked/100000"}) {
        const HttpResponse over = fetch(client, server.url(path));
        EXPECT_FALSE(over.ok) << path;
        EXPECT_EQ(over.error, "response body is larger than 1000 bytes") << path;
        EXPECT_EQ(over.body, "") << path;
    }
}

TEST(CurlHttpClient, FollowsAtMostThreeRedirects) {
    AwkwardServer server;
    CurlHttpClient client;
    const HttpResponse three = fetch(client, server.url("/redirect/3"));
    EXPECT_TRUE(three.ok) << three.error;
    EXPECT_EQ(three.body, "arrived");
    EXPECT_EQ(three.header("X-Final"), "yes");
    EXPECT_EQ(three.header("Location"), "") << "headers of the redirects are dropped";

    // One redirect more than allowed ends in an error instead of the last redirect's own answer.
    const HttpResponse four = fetch(client, server.url("/redirect/4"));
    EXPECT_FALSE(four.ok);
    EXPECT_NE(four.error, "");
}

TEST(CurlHttpClient, ServerThatNeverAnswersTimesOut) {
    test::LocalSocket silent;
    silent.listenSilently();
    // The total limit is shorter than the connect limit, so 300 ms bounds the request whichever
    // stage it is stuck in.
    CurlHttpClient client(HttpLimits{.connectTimeoutMs = 1000, .totalTimeoutMs = 300, .maxBodyBytes = 1000});
    const HttpResponse response = fetch(client, "http://127.0.0.1:" + std::to_string(silent.port()) + "/");
    EXPECT_FALSE(response.ok);
    EXPECT_NE(response.error.find("Timeout"), std::string::npos) << response.error;
}

TEST(CurlHttpClient, UnreachableOrUnsupportedAddressesFail) {
    CurlHttpClient client;
    // The literals are wrapped in std::string because a braced list in a range-for needs a single
    // element type.
    for (const std::string& url : {"http://127.0.0.1:" + std::to_string(test::unusedLocalPort()) + "/",
                                   std::string("file:///etc/hostname"), std::string("not a url at all")}) {
        const HttpResponse response = fetch(client, url);
        EXPECT_FALSE(response.ok) << url;
        // Status 0 means that no HTTP answer was received, which sets these failures apart from an
        // error status such as 404.
        EXPECT_EQ(response.status, 0) << url;
        EXPECT_NE(response.error, "") << url;
        EXPECT_EQ(response.body, "") << url;
    }
}

TEST(CurlHttpClient, CancelledRequestNeverCompletes) {
    test::LocalSocket silent;
    silent.listenSilently();
    AwkwardServer server;
    CurlHttpClient client(HttpLimits{.connectTimeoutMs = 1000, .totalTimeoutMs = 200, .maxBodyBytes = 1000});
    bool called = false;
    const HttpRequestId silentId = client.get("http://127.0.0.1:" + std::to_string(silent.port()) + "/",
                                              [&](const HttpResponse&) { called = true; });
    const HttpRequestId fastId = client.get(server.url("/fast"), [&](const HttpResponse&) { called = true; });
    // One poll gets both transfers going, so the cancel hits requests in progress. Left alone, one
    // would time out after 200 ms and the other would be answered, and either would set `called`.
    client.poll();
    client.cancel(silentId);
    client.cancel(fastId);
    EXPECT_EQ(client.pending(), 0u);
    // 40 rounds of at least 10 ms make 400 ms, twice the total time-out.
    for (int i = 0; i < 40; ++i) { // well past the time-out
        client.poll();
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_FALSE(called);
}

TEST(CurlHttpClient, DeliversInArrivalOrder) {
    AwkwardServer server;
    CurlHttpClient client;
    std::vector<std::string> arrived;
    const auto record = [&](const HttpResponse& response) { arrived.push_back(response.body); };
    client.get(server.url("/slow"), record);
    // This callback starts a request while `poll` is still running, so the client must accept a
    // `get` from inside a completion. The new request counts as pending, which keeps
    // `pollUntilIdle` going until it is delivered too.
    client.get(server.url("/fast"), [&](const HttpResponse& response) {
        record(response);
        client.get(server.url("/fast"), record); // a completion may start the next request
    });
    pollUntilIdle(client);
    // The slow request was started first but comes last, after two quick answers that fit within
    // its 300 ms delay.
    EXPECT_EQ(arrived, (std::vector<std::string>{"fast", "fast", "slow"}));
}

TEST(CurlHttpClient, VerifiesCertificateAndHostName) {
    testing::TempFolder files;
    PublishingServerOptions options;
    options.port = 0;
    options.certFile = files.write("cert.pem", test::localhostCertificate).string();
    options.keyFile = files.write("key.pem", test::localhostPrivateKey).string();
    PublishingServer server(options);
    const std::string port = std::to_string(server.start());

    // The self-signed certificate serves as its own issuer here, so giving its file to the client
    // is enough for the chain to verify.
    CurlHttpClient trusting({}, options.certFile);
    const HttpResponse trusted = fetch(trusting, "https://localhost:" + port + "/Pondelix/VersionGP.txt");
    EXPECT_TRUE(trusted.ok) << trusted.error;
    // No version text was set in the options, so this also shows that the server publishes
    // GRUMB_VERSION_TEXT by default.
    EXPECT_EQ(trusted.body, GRUMB_VERSION_TEXT);

    // The same server and the same trusted certificate are used, so only the host name can make
    // this request fail.
    const HttpResponse wrongName = fetch(trusting, "https://127.0.0.1:" + port + "/Pondelix/VersionGP.txt");
    EXPECT_FALSE(wrongName.ok) << "the certificate names localhost only";

    CurlHttpClient systemTrust;
    const HttpResponse unknownIssuer = fetch(systemTrust, "https://localhost:" + port + "/Pondelix/VersionGP.txt");
    EXPECT_FALSE(unknownIssuer.ok) << "a self-signed certificate is not trusted by default";
}

} // namespace
} // namespace grumb
