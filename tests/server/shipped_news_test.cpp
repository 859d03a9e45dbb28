// The what's-new texts shipped with the game describe the version this build publishes, so a version
// bump without new texts (a notice naming the old version) is caught here.

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace grumb {
namespace {

TEST(ShippedNews, BothLanguagesNameTheCurrentVersion) {
    const std::filesystem::path folder = std::filesystem::path(GRUMB_TEST_ASSETS_DIR) / "news";
    for (const char* file : {"NewUpdate(1).txt", "NewUpdate(2).txt"}) {
        const std::string text = testing::readWholeFile(folder / file);
        EXPECT_NE(text.find(GRUMB_VERSION_TEXT), std::string::npos) << file << " does not name " << GRUMB_VERSION_TEXT;
        EXPECT_TRUE(text.empty() || text.back() != '\n') << file << " ends with a line break";
    }
}

} // namespace
} // namespace grumb
