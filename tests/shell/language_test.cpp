#include "boxes/box_fixture.h"
#include "boxes/open_box.h"
#include "shell/global_local.h"
#include "shell/navigation.h"
#include "support/game_fixture.h"
#include "support/temp_folder.h"
#include "ui/markup.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>

namespace grumb {
namespace {

using testing::GameFixture;

TEST(Language, FirstRunFollowsTheSystemLanguage) {
    struct Case {
        const char* system;
        int stored;
        const char* storeCaption;
    };
    const Case cases[] = {{"ru", 1, "Магазин"}, {"uk", 1, "Магазин"}, {"be", 1, "Магазин"},
                          {"de", 2, "Store"},   {"en", 2, "Store"},   {"", 2, "Store"}};
    for (const Case& c : cases) {
        GameFixture game([&](OfflineServices& s) {
            testing::namedPlayer(s);
            s.system.language = c.system;
        });
        game.frames(2);
        EXPECT_EQ(game.store().getInt("Local"), c.stored) << c.system;
        EXPECT_EQ(game.node("Canvas/Screens/НачальноеМеню/Menu/Store/Text").text->markup, c.storeCaption) << c.system;
    }
}

TEST(Language, AStoredChoiceIsKept) {
    GameFixture game([](OfflineServices& s) {
        testing::namedPlayer(s);
        s.system.language = "ru";
        s.store.setInt("Local", 2);
    });
    game.frames(2);
    EXPECT_EQ(game.store().getInt("Local"), 2);
    EXPECT_EQ(game.controller<GlobalLocal>().GlobLoc, 2);
}

TEST(Language, FighterListTitleCountsOwnedFighters) {
    for (const auto& [language, title] : {std::pair{"en", "GRUMBERS <COLOR=#42cfff>1/45</COLOR>"},
                                          std::pair{"ru", "<COLOR=#42cfff>1 из 45</COLOR> БОЙЦОВ"}}) {
        GameFixture game([&](OfflineServices& s) {
            testing::namedPlayer(s);
            s.system.language = language;
        });
        game.pastLoading();
        game.tap("Canvas/Screens/НачальноеМеню/Menu/Fighters");
        game.frames(1);
        EXPECT_EQ(game.node("Canvas/NaimenText/NaimenNavigator").text->markup, title);
    }
}

// Every text `dump` shows, stripped of markup as dump shows it.
void collectDumpedTexts(GameFixture& game, const testing::TempFolder& folder, std::set<std::string>& texts) {
    const std::string file = (folder / "dump.txt").string();
    ASSERT_EQ(game.run("dump " + file), "");
    std::istringstream lines(testing::readWholeFile(file));
    for (std::string line; std::getline(lines, line);) {
        // PATH = "text", or PATH = "text" [picture] for a node with both.
        const size_t at = line.find(" = \"");
        if (at == std::string::npos) continue;
        size_t end = line.size() - 1;
        if (line.back() == ']') end = line.rfind("\" [");
        if (end > at + 4) texts.insert(line.substr(at + 4, end - at - 4));
    }
}

// A text of the tables as dump shows it, its placeholders matching any filled-in value.
std::regex shownAs(const std::string& text) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    static const std::regex placeholder(R"(\\\{[0-9]+\\\})");
    const std::string escaped = std::regex_replace(stripMarkup(text), special, "\\$&");
    return std::regex(std::regex_replace(escaped, placeholder, ".+?"));
}

TEST(Language, EveryFixedTextOnTheScreensComesFromTheTextTables) {
    // Numbers, counters, the league numeral and the skip arrows are not texts to translate.
    const std::regex notText(R"([0-9\s.,:%/x+»I\-]*)");
    const testing::TempFolder folder;
    for (int language : {kRussian, kEnglish}) {
        SCOPED_TRACE(language);
        const GameFixture::Prepare owning = testing::playerOwning({{"НачалВоин_2"}, {"РедкийВоин_1"}});
        GameFixture game([&](OfflineServices& s) {
            owning(s);
            s.store.setInt("Local", language);
        });
        game.pastLoading();
        std::set<std::string> shown;
        Navigation& navigation = game.controller<Navigation>();
        for (int screen = 0; screen < kScreenCount; ++screen) {
            navigation.NavigationInt = screen;
            game.frames(3);
            collectDumpedTexts(game, folder, shown);
        }
        // The panels over the main screen: settings, its language panel and notice, the event.
        navigation.NavigationInt = kScreenMain;
        game.frames(2);
        game.tap("Canvas/Screens/НачальноеМеню/SettingsButton");
        game.wait(0.6f);
        collectDumpedTexts(game, folder, shown);
        game.tap("Canvas/Setings/Panel/Language/Choose");
        game.frames(1);
        collectDumpedTexts(game, folder, shown);
        game.tap(language == kRussian ? "Canvas/Setings/Panel/LanguagePanel/Russian"
                                      : "Canvas/Setings/Panel/LanguagePanel/English");
        game.tap("Canvas/Setings/Panel/Policy/Open");
        game.frames(1);
        collectDumpedTexts(game, folder, shown);
        game.tap("Canvas/Setings/Panel/Politic/Close");
        game.tap("Canvas/Setings/Panel/Close");
        game.wait(0.6f);
        game.tap("Canvas/Screens/НачальноеМеню/LunarButton");
        game.frames(1);
        collectDumpedTexts(game, folder, shown);
        game.tap("Canvas/Лунный новый год/Panel/Slide/Card/Close");
        game.frames(1);
        navigation.NavigationInt = kScreenBoxInfo;
        for (int box = 1; box <= 4; ++box) {
            navigation.BoxId = box;
            game.frames(2);
            collectDumpedTexts(game, folder, shown);
        }
        navigation.NavigationInt = kScreenMain;
        game.frames(2);
        for (float reward : {1.0f, 2.0f}) {
            testing::waitForCandidates(game);
            testing::startOpening(game, 3, reward);
            const OpenBox& box = game.controller<OpenBox>();
            for (int i = 0; i < 6000 && box.OpBox != 0; ++i) {
                if (testing::readyForTap(game)) {
                    collectDumpedTexts(game, folder, shown);
                    game.tap(testing::kTapArea);
                } else {
                    game.frames(1);
                }
            }
        }
        std::vector<std::regex> table;
        for (const std::string& id : game.scene().texts().ids()) {
            TextId text;
            game.scene().texts().find(id, text);
            table.push_back(shownAs(game.scene().texts().get(text, language)));
        }
        // The walk reached the menus, the store, the box information and the opening's panels.
        for (const char* id : {"main_menu.store", "store.group.boxes", "box_info.description.capsule",
                               "box_opening.caption.coins", "box_opening.caption.new_fighter", "settings.music",
                               "settings.english", "settings.content_policy_title", "event.title"}) {
            TextId text;
            ASSERT_TRUE(game.scene().texts().find(id, text)) << id;
            EXPECT_EQ(shown.count(stripMarkup(game.scene().texts().get(text, language))), 1u) << id;
        }
        const std::string name = game.store().getString("PlayerName");
        for (const std::string& text : shown) {
            if (std::regex_match(text, notText) || text.find(name) != std::string::npos) continue;
            const bool found =
                std::any_of(table.begin(), table.end(), [&](const std::regex& r) { return std::regex_match(text, r); });
            EXPECT_TRUE(found) << "not in the text tables: \"" << text << "\"";
        }
    }
}

} // namespace
} // namespace grumb
