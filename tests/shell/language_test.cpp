#include "shell/global_local.h"
#include "shell/navigation.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace grumb
