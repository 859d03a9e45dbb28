/*
 * Checks how a table of texts is loaded from one folder per language, "ru" and "en", and how texts
 * are then looked up. Most tests go through a helper that writes one file of the same name for
 * each language, loads them and hands back the errors; an empty list means success. The problem
 * cases then search that list for a place and a word that must stand in the same error. The last
 * test writes its own folders, since it needs two files per language.
 */
#include "base/ids.h"
#include "support/temp_folder.h"
#include "ui/text_table.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace grumb {
namespace {

using testing::TempFolder;

std::vector<std::string> load(TextTable& table, std::string_view ru, std::string_view en) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "ru");
    std::filesystem::create_directories(folder / "en");
    folder.write("ru/screen.json", ru);
    folder.write("en/screen.json", en);
    std::vector<std::string> errors;
    table.load(folder.path(), errors);
    return errors;
}

// Both words must be in one error; finding them in two different errors does not count.
bool anyMentions(const std::vector<std::string>& errors, std::string_view a, std::string_view b) {
    return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
        return e.find(a) != std::string::npos && e.find(b) != std::string::npos;
    });
}

// The two files list the ids in opposite order, so a lookup by position would mix up the texts.
TEST(TextTable, TextsAreFoundByIdInEitherLanguageAndPlaceholdersFilled) {
    TextTable table;
    const auto errors = load(table, R"({"hint": "Собери {0} трофеев", "title": "<COLOR=#FF0000>МАГАЗИН</COLOR>"})",
                             R"({"title": "<COLOR=#FF0000>STORE</COLOR>", "hint": "Reach {0} trophies"})");
    ASSERT_TRUE(errors.empty()) << errors.front();
    TextId title, hint;
    ASSERT_TRUE(table.find("title", title));
    ASSERT_TRUE(table.find("hint", hint));
    EXPECT_FALSE(table.contains("missing"));
    EXPECT_EQ(table.get(title, kEnglish), "<COLOR=#FF0000>STORE</COLOR>");
    EXPECT_EQ(table.get(title, kRussian), "<COLOR=#FF0000>МАГАЗИН</COLOR>");
    // Starts with some text to show that format appends to the string and does not replace it.
    std::string out = "> ";
    table.format(out, hint, kEnglish, {"250"});
    EXPECT_EQ(out, "> Reach 250 trophies");
}

TEST(TextTable, EachProblemIsReportedWithTheFileAndTheId) {
    struct Case {
        const char* what;
        const char* ru;
        const char* en;
        const char* file;
        const char* id;
    };
    // Columns point at the value and count characters, not bytes: in the first row "Б" starts at
    // column 17, although the Cyrillic letter before it takes two bytes in UTF-8.
    const Case cases[] = {
        {"missing in English", R"({"a": "А", "b": "Б"})", R"({"a": "A"})", "ru/screen.json:1:17: text \"b\"",
         "English"},
        {"missing in Russian", R"({"a": "А"})", R"({"a": "A", "c": "C"})", "en/screen.json:1:17: text \"c\"",
         "Russian"},
        {"markup left open", R"({"a": "<size=18>А"})", R"({"a": "A"})", "ru/screen.json", "\"a\""},
        {"malformed colour", R"({"a": "А"})", R"({"a": "<COLOR=#12>A</COLOR>"})", "en/screen.json", "\"a\""},
        {"stray closing tag", R"({"a": "А</i>"})", R"({"a": "A"})", "ru/screen.json", "\"a\""},
        {"placeholders differ", R"({"a": "{0} А"})", R"({"a": "A"})", "ru/screen.json:1:7: text \"a\"", "placeholders"},
        {"not a string", R"({"a": 5})", R"({"a": "A"})", "ru/screen.json:1:7", "\"a\""},
        {"not JSON", R"({"a": )", R"({"a": "A"})", "ru/screen.json:1:", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextTable table;
        const auto errors = load(table, c.ru, c.en);
        // Other errors may stand beside the expected one, so the count is not checked.
        EXPECT_TRUE(anyMentions(errors, c.file, c.id)) << (errors.empty() ? "no error" : errors.front());
    }
}

TEST(TextTable, AnIdInTwoFilesOfOneLanguageIsAnError) {
    TempFolder folder;
    // Both languages get the same ids, so no text is missing in either and the repeat is the only
    // problem.
    for (const char* language : {"ru", "en"}) {
        std::filesystem::create_directories(folder / language);
        folder.write(std::string(language) + "/a.json", R"({"x": "1"})");
        folder.write(std::string(language) + "/b.json", R"({"x": "2"})");
    }
    TextTable table;
    std::vector<std::string> errors;
    table.load(folder.path(), errors);
    // The later file is reported and points back to the first; in both, the value starts at column
    // 7.
    EXPECT_TRUE(anyMentions(errors, "ru/b.json:1:7", "also in ru/a.json:1:7"));
}

} // namespace
} // namespace grumb
