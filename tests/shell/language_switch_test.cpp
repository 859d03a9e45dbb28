#include "base/ids.h"
#include "boxes/box_fixture.h"
#include "boxes/open_box.h"
#include "fighters/fighter_list_paths.h"
#include "shell/global_local.h"
#include "shell/navigation.h"
#include "support/game_fixture.h"
#include "ui/markup.h"
#include "ui/node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace grumb {
namespace {

using testing::GameFixture;

struct ShownText {
    std::string path;
    std::string text; // without markup, as the player reads it
};

// Every text element shown now (typed-in values aside), in scene order.
void collectShown(const Node& node, std::vector<ShownText>& out) {
    if (!node.active) return;
    if (node.text && !node.textInput) out.push_back({node.path(), stripMarkup(node.text->markup)});
    for (const auto& child : node.children()) collectShown(*child, out);
}

// A text of the tables as it is shown, its placeholders matching any filled-in value.
std::regex shownAs(const std::string& text) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    static const std::regex placeholder(R"(\\\{[0-9]+\\\})");
    const std::string escaped = std::regex_replace(stripMarkup(text), special, "\\$&");
    return std::regex(std::regex_replace(escaped, placeholder, ".+?"));
}

// Text elements shown blank by design: the packs and the mega box are named by their group's caption,
// the boxes and the star token show no amount, the season-pass level marker and the next season's
// name are filled in only when they apply, and the update notice's news come from the server.
bool blankByDesign(const std::string& path) {
    static const std::regex blank(
        ".*/Offers/Store((Gems|Coins)[0-9]|MegaBox)/Title|.*/Offers/Store(Box|BigBox|MegaBox|StarToken)/"
        "Amount|.*/GrumbPass/.*/Marker/Text|.*/NextSeasonPass/Text|.*/UpdateGame/Panel/Up");
    return std::regex_match(path, blank);
}

// The game in one language, switched to the other while a screen or a panel is shown.
class LanguageSwitch {
public:
    explicit LanguageSwitch(int language)
        : language_(language), game_([language](OfflineServices& s) {
              testing::playerOwning({{"НачалВоин_2"}, {"РедкийВоин_1"}})(s);
              s.store.setInt("Local", language);
          }) {
        game_.pastLoading();
        const TextTable& texts = game_.scene().texts();
        for (const std::string& id : texts.ids()) {
            TextId text;
            texts.find(id, text);
            for (int l : {kRussian, kEnglish}) tables_[l - 1].push_back(shownAs(texts.get(text, l)));
        }
    }

    GameFixture& game() { return game_; }
    int language() const { return language_; }
    int other() const { return language_ == kRussian ? kEnglish : kRussian; }

    // Presses the settings panel's button for `language` as its language panel does, wherever the
    // player is, and lets the screen catch up.
    void switchTo(int language) {
        press(language);
        game_.frames(2);
        ASSERT_EQ(game_.controller<GlobalLocal>().GlobLoc, language);
    }

    // The button's calls alone, between two frames.
    void press(int language) {
        const Node& button = game_.node(language == kRussian ? "Canvas/Setings/Panel/LanguagePanel/Russian"
                                                             : "Canvas/Setings/Panel/LanguagePanel/English");
        ASSERT_TRUE(button.button);
        for (const MethodCall& call : button.button->onClick) game_.scene().methods().call(call);
    }

    // Every text shown is a text of `language`'s table, and no text element is left blank.
    void expectShownIn(int language, const std::string& where) {
        SCOPED_TRACE(where + (language == kRussian ? ", in Russian" : ", in English"));
        const std::string name = game_.store().getString("PlayerName");
        std::vector<ShownText> shown;
        collectShown(game_.scene().root(), shown);
        const std::vector<std::regex>& table = tables_[language - 1];
        const std::vector<std::regex>& other = tables_[2 - language];
        for (const ShownText& s : shown) {
            if (s.text.empty()) {
                if (!blankByDesign(s.path)) ADD_FAILURE() << s.path << " is shown blank";
                continue;
            }
            if (std::regex_match(s.text, notText()) || s.text.find(name) != std::string::npos) continue;
            const auto matches = [&](const std::regex& r) { return std::regex_match(s.text, r); };
            if (std::any_of(table.begin(), table.end(), matches)) continue;
            ADD_FAILURE() << s.path << " shows \"" << s.text << "\", not a text of the table"
                          << (std::any_of(other.begin(), other.end(), matches) ? " (the other language's)" : "");
        }
    }

    // Checks what is shown now, switches to the other language, checks, switches back and checks.
    void switchBackAndForth(const std::string& where) {
        expectShownIn(language_, where);
        switchTo(other());
        expectShownIn(other(), where + ", switched");
        switchTo(language_);
        expectShownIn(language_, where + ", switched back");
    }

private:
    // Numbers, counters, the league numeral and the skip arrows are not texts to translate.
    static const std::regex& notText() {
        static const std::regex r(R"([0-9\s.,:%/x+»I\-]*)");
        return r;
    }

    int language_;
    GameFixture game_;
    std::vector<std::regex> tables_[2];
};

const char* startedIn(int language) {
    return language == kRussian ? "started in Russian" : "started in English";
}

TEST(LanguageSwitch, EveryScreenShowsTheNewLanguageAtOnce) {
    for (int language : {kRussian, kEnglish}) {
        SCOPED_TRACE(startedIn(language));
        LanguageSwitch game(language);
        Navigation& navigation = game.game().controller<Navigation>();
        for (int screen = 0; screen < kScreenCount; ++screen) {
            if (screen == kScreenFighterDetails) {
                // The details show the fighter whose card was pressed.
                navigation.NavigationInt = kScreenFighterList;
                game.game().frames(2);
                game.game().tap(testing::ownedCard("НачалВоин_1", "Open"));
            } else {
                navigation.NavigationInt = screen;
            }
            game.game().frames(3);
            ASSERT_EQ(navigation.NavigationInt, screen);
            game.switchBackAndForth("screen " + std::to_string(screen));
        }
        for (int box = 1; box <= 4; ++box) {
            navigation.NavigationInt = kScreenBoxInfo;
            navigation.BoxId = box;
            game.game().frames(2);
            game.switchBackAndForth("box information " + std::to_string(box));
        }
    }
}

TEST(LanguageSwitch, ASwitchInTheFrameOfAScreenChangeOrTwoInOneFrame) {
    LanguageSwitch game(kRussian);
    Navigation& navigation = game.game().controller<Navigation>();
    int language = kRussian;
    for (int screen = 0; screen < kScreenCount; ++screen) {
        if (screen == kScreenFighterDetails) continue; // reached only through a card, above
        // The language changes in the same frame as the screen; the new screen comes up in it.
        language = language == kRussian ? kEnglish : kRussian;
        game.press(language);
        navigation.NavigationInt = screen;
        game.game().frames(3);
        game.expectShownIn(language, "screen " + std::to_string(screen) + " entered while switching");
    }
    // Both buttons within one frame: the last one pressed holds, on the store's offers too.
    navigation.NavigationInt = kScreenStore;
    game.game().frames(2);
    for (int last : {kRussian, kEnglish}) {
        game.press(last == kRussian ? kEnglish : kRussian);
        game.press(last);
        game.game().frames(1);
        game.expectShownIn(last, "two presses in one frame");
    }
}

TEST(LanguageSwitch, ThePanelsFollowTheSettingsLanguageButtons) {
    for (int language : {kRussian, kEnglish}) {
        SCOPED_TRACE(startedIn(language));
        LanguageSwitch switcher(language);
        GameFixture& game = switcher.game();
        const auto choose = [&](int l) {
            game.tap("Canvas/Setings/Panel/Language/Choose");
            game.frames(1);
            game.tap(l == kRussian ? "Canvas/Setings/Panel/LanguagePanel/Russian"
                                   : "Canvas/Setings/Panel/LanguagePanel/English");
            game.frames(2);
        };
        // The player's own way: the settings panel, its language panel, a language.
        game.tap("Canvas/Screens/НачальноеМеню/SettingsButton");
        game.wait(0.6f);
        switcher.expectShownIn(language, "settings");
        choose(switcher.other());
        switcher.expectShownIn(switcher.other(), "settings, chosen");
        game.tap("Canvas/Setings/Panel/Policy/Open");
        game.frames(1);
        switcher.expectShownIn(switcher.other(), "content policy");
        game.tap("Canvas/Setings/Panel/Politic/Close");
        choose(language);
        switcher.expectShownIn(language, "settings, chosen back");
        game.tap("Canvas/Setings/Panel/Close");
        game.wait(0.6f);
        switcher.switchBackAndForth("main screen after the settings");

        game.tap("Canvas/Screens/НачальноеМеню/LunarButton");
        game.frames(1);
        switcher.switchBackAndForth("event");
        game.tap("Canvas/Лунный новый год/Panel/Slide/Card/Close");
        game.frames(1);

        // An advertisement while it counts down and once its reward is earned.
        game.tap("Canvas/Screens/НачальноеМеню/Menu/Store");
        game.frames(2);
        game.tap("Canvas/Screens/Магазин/Offers/AdCoins/Buy");
        game.frames(2);
        ASSERT_TRUE(game.node("Canvas/Advert").activeInHierarchy());
        switcher.switchBackAndForth("advertisement");
        game.wait(16.0f);
        switcher.switchBackAndForth("advertisement, reward earned");
        game.tap("Canvas/Advert/Close");
        game.frames(3);
        game.tap("Canvas/КнопкаНазад");
        game.frames(2);

        // An opening's panels, switched at every tap it waits for.
        for (float reward : {1.0f, 2.0f}) {
            testing::waitForCandidates(game);
            testing::startOpening(game, 3, reward);
            const OpenBox& box = game.controller<OpenBox>();
            int step = 0;
            for (int i = 0; i < 6000 && box.OpBox != 0; ++i) {
                if (testing::readyForTap(game)) {
                    switcher.switchBackAndForth("opening, step " + std::to_string(++step));
                    game.tap(testing::kTapArea);
                } else {
                    game.frames(1);
                }
            }
            EXPECT_EQ(box.OpBox, 0) << "the opening ended";
        }

        // The star pass over the details of the fighter whose card was pressed.
        game.framesUntil([&] { return game.node(testing::kFightersButton).activeInHierarchy(); }, "the main menu");
        game.tap(testing::kFightersButton);
        game.frames(2);
        game.tap(testing::ownedCard("НачалВоин_1", "Open"));
        game.frames(2);
        game.tap("Canvas/Screens/ИнформацияВоина2/StarPassButton");
        game.wait(0.5f);
        switcher.switchBackAndForth("star pass");
        game.tap("Canvas/Screens/ИнформацияВоина2/StarPass/Panel/Close");
        game.frames(2);

        // The error panel once the server stops answering.
        game.offline().http.fail("/Pondelix/TimeGlobal.php", "connection refused");
        game.wait(151.0f);
        ASSERT_TRUE(game.node("Canvas/ErrorPanel").activeInHierarchy());
        switcher.switchBackAndForth("error panel");
    }
}

} // namespace
} // namespace grumb
