/*
 * Writes small settings files to a temporary folder, loads each one and compares both the
 * resulting settings and the list of problems the loader filled in. A bad value costs only its own
 * setting, while a missing file is no problem at all.
 */
#include "app/settings_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace grumb {
namespace {

TEST(SettingsFile, GoodValuesAreTakenAndBadOnesReportedWithDefaultsKept) {
    struct Case {
        const char* content;
        std::string serverUrl;
        std::string channelUrl;
        size_t problems;
    };
    // Expected values come from a default-constructed Settings, so changing a default does not
    // break the rows.
    const Settings defaults;
    const Case cases[] = {
        {R"({"serverUrl": "https://games.example/", "channelUrl": "https://t.example/grumb"})", "https://games.example",
         "https://t.example/grumb", 0},
        {"not json at all", defaults.serverUrl, defaults.channelUrl, 1},
        {"[1, 2]", defaults.serverUrl, defaults.channelUrl, 1},
        {R"({"serverUrl": 8080})", defaults.serverUrl, defaults.channelUrl, 1},
        {R"({"serverUrl": "file:///etc/passwd"})", defaults.serverUrl, defaults.channelUrl, 1},
        {R"({"colour": "blue", "channelUrl": "https://c.example"})", defaults.serverUrl, "https://c.example", 1},
    };
    // A new problem list for each row keeps the exact count from including earlier rows. The
    // unknown "colour" key adds one problem, yet the channelUrl beside it is still taken.
    for (const Case& c : cases) {
        testing::TempFolder folder;
        const auto file = folder.write("settings.json", c.content);
        std::vector<std::string> problems;
        const Settings s = loadSettingsFile(file, problems);
        EXPECT_EQ(s.serverUrl, c.serverUrl) << c.content;
        EXPECT_EQ(s.channelUrl, c.channelUrl) << c.content;
        EXPECT_EQ(problems.size(), c.problems) << c.content;
        // Each message has to contain the path of the file it is about.
        for (const std::string& p : problems) EXPECT_NE(p.find(file.string()), std::string::npos) << p;
    }
}

TEST(SettingsFile, AMissingFileGivesTheDefaults) {
    std::vector<std::string> problems;
    const Settings s = loadSettingsFile("/nonexistent/grumb/settings.json", problems);
    EXPECT_EQ(s.serverUrl, Settings{}.serverUrl);
    EXPECT_TRUE(problems.empty());
}

} // namespace
} // namespace grumb
