/*
 * Drives a scripted HTTP client from both ends: answers are registered first, requests are made
 * with get(), and callbacks deliver the results once poll() runs. Both tests collect the
 * deliveries in a vector, so its size and order show which requests were answered by which poll.
 * The pending count is checked beside it, since held or newly made requests must stay queued.
 */
#include "platform/scripted_http_client.h"

#include <gtest/gtest.h>

#include <vector>

namespace grumb {
namespace {

constexpr const char* timeUrl = "https://maker.example/Pondelix/TimeGlobal.php";
constexpr const char* versionUrl = "https://maker.example/Pondelix/VersionGP.txt";

TEST(ScriptedHttpClient, AnswersByUrlOrPathAtTheNextPoll) {
    ScriptedHttpClient client;
    client.respond("/Pondelix/TimeGlobal.php", "2021-02-15 10:00:00");
    client.respond(versionUrl, "1.0.0");
    // Registered after the full-URL answer for the same file, so a later path entry must not
    // displace it.
    client.respond("/Pondelix/VersionGP.txt", "never used: the full URL wins");
    client.fail("/Pondelix/NewUpdate(1).txt", "Cannot resolve destination host");

    std::vector<HttpResponse> answers;
    const auto record = [&](const HttpResponse& response) { answers.push_back(response); };
    client.get(timeUrl, record);
    client.get(versionUrl, record);
    client.get("https://maker.example/Pondelix/NewUpdate(1).txt", record);
    client.get("https://maker.example/unscripted", record);
    EXPECT_TRUE(answers.empty());
    // The scripted failure and the unscripted URL wait too: get() itself reports nothing.
    EXPECT_EQ(client.pending(), 4u);

    client.poll();
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_TRUE(answers[0].ok);
    EXPECT_EQ(answers[0].body, "2021-02-15 10:00:00");
    EXPECT_EQ(answers[1].body, "1.0.0");
    EXPECT_FALSE(answers[2].ok);
    EXPECT_EQ(answers[2].error, "Cannot resolve destination host");
    EXPECT_EQ(answers[2].body, "");
    EXPECT_FALSE(answers[3].ok);
    EXPECT_EQ(answers[3].error, "no scripted response for https://maker.example/unscripted");
    EXPECT_EQ(client.pending(), 0u);
    EXPECT_EQ(client.requestCount("/Pondelix/TimeGlobal.php"), 1u);
    EXPECT_EQ(client.requests().back(), "https://maker.example/unscripted");
}

TEST(ScriptedHttpClient, HeldRequestsWaitForReleaseAndCancelledOnesNeverAnswer) {
    ScriptedHttpClient client;
    client.respond("/Pondelix/TimeGlobal.php", "2021-02-15 10:00:00");
    client.respond("/Pondelix/VersionGP.txt", "1.0.0");
    client.hold("/Pondelix/VersionGP.txt");

    std::vector<std::string> bodies;
    const auto record = [&](const HttpResponse& response) { bodies.push_back(response.body); };
    client.get(versionUrl, record);
    const HttpRequestId cancelled = client.get(timeUrl, record);
    client.get(timeUrl, [&](const HttpResponse& response) {
        record(response);
        client.get(timeUrl, record); // made during poll(): answered by the next one
    });
    client.cancel(cancelled);

    client.poll();
    EXPECT_EQ(bodies, (std::vector<std::string>{"2021-02-15 10:00:00"}));
    // The held version request and the one made inside the callback; the cancelled one no longer
    // counts.
    EXPECT_EQ(client.pending(), 2u);

    client.release("/Pondelix/VersionGP.txt");
    client.poll();
    // The held request was made first, so it is answered ahead of the nested one.
    EXPECT_EQ(bodies, (std::vector<std::string>{"2021-02-15 10:00:00", "1.0.0", "2021-02-15 10:00:00"}));
    EXPECT_EQ(client.pending(), 0u);
    // Cancelling does not undo the count: one cancelled, one answered, one nested.
    EXPECT_EQ(client.requestCount(timeUrl), 3u);
}

} // namespace
} // namespace grumb
