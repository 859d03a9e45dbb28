// grumb-server --web: the web build served beside the game's addresses, only from the folder's own
// files, with the headers the page's threads (COOP/COEP) and other origins (CORS) need.
#include "server/publishing_server.h"

#include "server/file_replies.h"

#include "server/local_sockets.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace grumb {
namespace {

class WebFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(site.path() / "site" / "sub");
        site.write("site/index.html", "<!doctype html>game");
        site.write("site/index.wasm", std::string("\0asm", 4));
        site.write("site/sub/a.js", "let a;");
        site.write("secret.txt", "outside");
        std::filesystem::create_symlink(site.path() / "secret.txt", site.path() / "site" / "out.txt");
        options.port = 0;
        options.newsDir = site.path();
        options.webDir = site.path() / "site";
    }
    int start() { return server.emplace(options).start(); }

    testing::TempFolder site;
    PublishingServerOptions options;
    std::optional<PublishingServer> server;
};

TEST_F(WebFilesTest, ServesTheBuildWithItsTypesAndIsolationHeaders) {
    httplib::Client client("127.0.0.1", start());
    const auto page = client.Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->body, "<!doctype html>game");
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(page->get_header_value("Cross-Origin-Opener-Policy"), "same-origin");
    EXPECT_EQ(page->get_header_value("Cross-Origin-Embedder-Policy"), "require-corp");
    const auto wasm = client.Get("/index.wasm");
    ASSERT_TRUE(wasm);
    EXPECT_EQ(wasm->get_header_value("Content-Type"), "application/wasm");
    EXPECT_EQ(wasm->body.size(), 4u);
    const auto nested = client.Get("/sub/a.js");
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->body, "let a;");

    // The game's own addresses keep working beside it, readable from any origin with their Date.
    const auto time = client.Get("/Pondelix/TimeGlobal.php");
    ASSERT_TRUE(time);
    EXPECT_EQ(time->status, 200);
    EXPECT_EQ(time->get_header_value("Access-Control-Allow-Origin"), "*");
    EXPECT_EQ(time->get_header_value("Access-Control-Expose-Headers"), "Date");
    EXPECT_EQ(time->get_header_value("Cross-Origin-Resource-Policy"), "same-origin");
}

TEST_F(WebFilesTest, NoRequestReachesOutsideTheFolder) {
    const int port = start();
    for (const char* target :
         {"/../secret.txt", "/sub/../../secret.txt", "/%2e%2e/secret.txt", "/..%2fsecret.txt", "/out.txt",
          "//secret.txt", "/sub", "/sub/", "/index.html/", "/./index.html", "/INDEX.HTML", "/index.html%00.js"}) {
        const std::string reply =
            test::rawExchange(port, std::string("GET ") + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        EXPECT_TRUE(reply.starts_with("HTTP/1.1 404") || reply.starts_with("HTTP/1.1 400")) << target << ": " << reply;
        EXPECT_EQ(reply.find("outside"), std::string::npos) << target;
    }
}

TEST_F(WebFilesTest, DotfilesAndLinksPutInAfterTheStartAreNotServed) {
    site.write("site/.env", "key=1");
    std::filesystem::create_directories(site.path() / "site" / ".git");
    site.write("site/.git/config", "secret");
    site.write("site/swapped.js", "let b;");
    std::filesystem::create_directories(site.path() / "site" / "swappedDir");
    site.write("site/swappedDir/c.js", "let c;");
    const int port = start();
    const auto status = [&](const char* target) {
        const std::string reply =
            test::rawExchange(port, std::string("GET ") + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        return reply.substr(0, 12);
    };
    EXPECT_EQ(status("/.env"), "HTTP/1.1 404");
    EXPECT_EQ(status("/.git/config"), "HTTP/1.1 404");
    EXPECT_EQ(status("/swapped.js"), "HTTP/1.1 200");
    EXPECT_EQ(status("/swappedDir/c.js"), "HTTP/1.1 200");
    // Replaced by links out of the folder while the server runs: a file, and a folder on the way.
    std::filesystem::remove(site.path() / "site" / "swapped.js");
    std::filesystem::create_symlink(site.path() / "secret.txt", site.path() / "site" / "swapped.js");
    std::filesystem::remove_all(site.path() / "site" / "swappedDir");
    std::filesystem::create_directories(site.path() / "elsewhere");
    site.write("elsewhere/c.js", "outside");
    std::filesystem::create_symlink(site.path() / "elsewhere", site.path() / "site" / "swappedDir");
    EXPECT_EQ(status("/swapped.js"), "HTTP/1.1 404");
    EXPECT_EQ(status("/swappedDir/c.js"), "HTTP/1.1 404");
}

TEST_F(WebFilesTest, ServesPrecompressedCopiesToClientsThatAcceptThem) {
    site.write("site/index.data", std::string(5000, 'd'));
    site.write("site/index.data.gz", "GZ");
    site.write("site/index.data.br", "BR");
    site.write("site/sub/a.js.gz", "stale");
    // Older than its file: left over from an earlier build, so never served.
    std::filesystem::last_write_time(site.path() / "site/sub/a.js.gz",
                                     std::filesystem::last_write_time(site.path() / "site/sub/a.js") -
                                         std::chrono::hours(1));
    httplib::Client client("127.0.0.1", start());
    client.set_decompress(false);
    const struct {
        const char* path;
        const char* acceptEncoding;
        const char* body;
        const char* encoding;
    } cases[] = {
        {"/index.data", "gzip, deflate, br", "BR", "br"},
        {"/index.data", "gzip", "GZ", "gzip"},
        {"/index.data", "br;q=0, gzip", "GZ", "gzip"},
        {"/index.data", "", nullptr, ""},
        {"/sub/a.js", "gzip", "let a;", ""},
    };
    for (const auto& c : cases) {
        httplib::Headers headers;
        if (*c.acceptEncoding) headers.emplace("Accept-Encoding", c.acceptEncoding);
        const auto reply = client.Get(c.path, headers);
        ASSERT_TRUE(reply) << c.path << " " << c.acceptEncoding;
        EXPECT_EQ(reply->status, 200);
        EXPECT_EQ(reply->body, c.body ? c.body : std::string(5000, 'd')) << c.path << " " << c.acceptEncoding;
        EXPECT_EQ(reply->get_header_value("Content-Encoding"), c.encoding) << c.path << " " << c.acceptEncoding;
        EXPECT_EQ(reply->get_header_value("Vary"), "Accept-Encoding") << c.path;
        EXPECT_EQ(reply->get_header_value("Content-Type"), contentTypeFor(c.path)) << c.path;
    }
}

TEST_F(WebFilesTest, ASecondVisitGetsNotModifiedUntilTheFileChanges) {
    site.write("site/index.data", "plain");
    site.write("site/index.data.gz", "GZ");
    const int port = start();
    httplib::Client client("127.0.0.1", port);
    client.set_decompress(false);
    const auto first = client.Get("/index.html");
    ASSERT_TRUE(first);
    const std::string etag = first->get_header_value("ETag");
    const std::string modified = first->get_header_value("Last-Modified");
    EXPECT_FALSE(etag.empty());
    EXPECT_TRUE(parseHttpDate(modified)) << modified;
    EXPECT_EQ(first->get_header_value("Cache-Control"), "no-cache");

    const auto byTag = client.Get("/", {{"If-None-Match", "\"other\", " + etag}});
    ASSERT_TRUE(byTag);
    EXPECT_EQ(byTag->status, 304);
    EXPECT_EQ(byTag->body, "");
    EXPECT_EQ(byTag->get_header_value("ETag"), etag);
    const auto byDate = client.Get("/index.html", {{"If-Modified-Since", modified}});
    ASSERT_TRUE(byDate);
    EXPECT_EQ(byDate->status, 304);
    // A tag that does not match wins over a date that would.
    const auto stale = client.Get("/index.html", {{"If-None-Match", "\"other\""}, {"If-Modified-Since", modified}});
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->status, 200);
    // The compressed copy has a tag of its own: a cache holding one encoding cannot pass it for the other.
    const auto gz = client.Get("/index.data", {{"Accept-Encoding", "gzip"}});
    const auto plain = client.Get("/index.data");
    ASSERT_TRUE(gz && plain);
    EXPECT_NE(gz->get_header_value("ETag"), plain->get_header_value("ETag"));

    // A rebuild changes the file: the old tag no longer matches.
    site.write("site/index.html", "<!doctype html>game, rebuilt");
    const auto rebuilt = client.Get("/", {{"If-None-Match", etag}});
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->status, 200);
    EXPECT_EQ(rebuilt->body, "<!doctype html>game, rebuilt");
    EXPECT_NE(rebuilt->get_header_value("ETag"), etag);
}

TEST_F(WebFilesTest, WithoutAWebFolderNothingElseIsServedAndNoIsolationHeaders) {
    options.webDir.clear();
    httplib::Client client("127.0.0.1", start());
    const auto page = client.Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 404);
    EXPECT_FALSE(page->has_header("Cross-Origin-Embedder-Policy"));
    EXPECT_EQ(page->get_header_value("Access-Control-Allow-Origin"), "*");
}

TEST_F(WebFilesTest, AMissingWebFolderIsRefusedAtStart) {
    options.webDir = site.path() / "no-such-folder";
    EXPECT_THROW(start(), std::runtime_error);
}

} // namespace
} // namespace grumb
