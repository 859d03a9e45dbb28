// grumb-server --web: the web build served beside the game's addresses, only from the folder's own
// files, with the headers the page's threads (COOP/COEP) and other origins (CORS) need.
#include "server/publishing_server.h"

#include "server/local_sockets.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <httplib.h>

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
