// The opening's captions and the box information screen, in both languages.
#include "box_fixture.h"
#include "boxes/box_info.h"
#include "boxes/point_grumb.h"
#include "fighters/fighter_names.h"
#include "shell/global_local.h"
#include "shell/navigation.h"
#include "ui/node.h"

#include <gtest/gtest.h>

namespace grumb {
namespace {

using testing::GameFixture;

// Both prefixes end in a slash, so a test appends the path below them directly.
const std::string kOverlay = "Canvas/BoxOpening/";
const std::string kInfo = "Canvas/Screens/ИнформацияЯщиков/Panel/";

// A game whose saved language is 1 for Russian, 2 for English, or 0 for neither.
GameFixture inLanguage(int language) {
    return GameFixture([language](OfflineServices& s) {
        testing::namedPlayer(s);
        s.store.setInt("Local", language);
    });
}

// The reference is to the node's live text, so it shows what later frames write there. The node
// must have a text component.
const std::string& textAt(GameFixture& game, const std::string& path) {
    return game.node(path).text->markup;
}

// Switches the panels on by hand, without an opening, and lets one frame pass so that the captions
// are filled in. Each language gets a game of its own, so no text is left over from the other.
TEST(BoxTexts, PanelCaptionsInBothLanguages) {
    // `panel` is the node to switch on and `text` the node to read, both below the overlay. They
    // differ because a caption is a child of its panel, and one panel may hold several, as
    // LnewGrumb does.
    struct Caption {
        const char* panel;
        const char* text;
        const char* ru;
        const char* en;
    };
    const Caption captions[] = {
        {"LResurces", "LResurces/Caption", "МОНЕТЫ", "COINS"},
        {"Lpoint", "Lpoint/Caption", "ОЧКИ СИЛЫ", "POWER POINTS"},
        {"LnewGrumb", "LnewGrumb/Caption", "НОВЫЙ БОЕЦ", "NEW GRUMBERS"},
        {"LnewGrumb", "LnewGrumb/Unlocked", "РАЗБЛОКИРОВАНА", "UNLOCKED"},
        {"Lstar", "Lstar/Card/Caption", "МАКСИМАЛЬНЫЙ УРОВЕНЬ", "MAX LEVEL"},
        {"Final", "Final/Title", "ТЫ ПОЛУЧИЛ:", "YOU GOT:"},
        {"BoxPodaroc", "BoxPodaroc/Label", "Осталось предметов:", "Items remaining:"},
    };
    for (int language : {1, 2}) {
        GameFixture game = inLanguage(language);
        game.frames(1);
        for (const Caption& c : captions) game.node(kOverlay + c.panel).setActive(true);
        game.frames(1);
        for (const Caption& c : captions)
            EXPECT_EQ(textAt(game, kOverlay + c.text), language == 1 ? c.ru : c.en) << c.text;
    }
}

// Sets the fighter directly on the distributor and compares the caption with the name from the
// game's own text table, then takes the portrait away and expects the caption to stay as it was.
TEST(BoxTexts, TheRevealedFighterIsNamed) {
    for (int language : {1, 2}) {
        GameFixture game = inLanguage(language);
        game.frames(1);
        game.node(kOverlay + "Lpoint").setActive(true);
        PointGrumb& distributor = game.controller<PointGrumb>();
        // Tier 2 with number 3 selects the portrait РедкийВоин_3. The picture is asserted first,
        // so a wrong name is not confused with a wrong fighter.
        distributor.Rande = 2;
        distributor.IdGrumb = 3;
        game.frames(1);
        ASSERT_EQ(game.node(kOverlay + "Lpoint/Card/Icon").image->picture, "РедкийВоин_3");
        const std::string_view name = FighterTexts(game.scene().texts()).name(2, 3, language);
        // Without this check two empty strings would compare equal and the test would pass with no
        // name shown.
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(textAt(game, kOverlay + "Lpoint/Name"), name);
        // Tier 0 with no sprite brings up the StarLvl picture. IdGrumb stays 3, and the caption
        // must keep the last name instead of being cleared or replaced.
        distributor.Rande = 0;
        distributor.IconSprit = nullptr;
        game.frames(1);
        ASSERT_EQ(game.node(kOverlay + "Lpoint/Card/Icon").image->picture, "StarLvl");
        EXPECT_EQ(textAt(game, kOverlay + "Lpoint/Name"), name) << "the empty portrait names nobody";
    }
}

// With language 0 the panel caption, the screen title and the chance list must all stay empty, not
// fall back to one of the two languages.
TEST(BoxTexts, NoLanguageNoTexts) {
    GameFixture game = inLanguage(0);
    game.frames(1);
    // Set again after the first frame, so the running game has no language whatever its start made
    // of the saved value.
    game.controller<GlobalLocal>().GlobLoc = 0;
    game.node(kOverlay + "LResurces").setActive(true);
    game.controller<Navigation>().NavigationInt = 6;
    game.frames(2);
    EXPECT_EQ(textAt(game, kOverlay + "LResurces/Caption"), "");
    EXPECT_EQ(textAt(game, "Canvas/NaimenText/NaimenNavigator"), "");
    EXPECT_EQ(textAt(game, kInfo + "Chances"), "");
}

// Compares the whole Russian list for box 1 character by character, including colour tags, four
// decimals and the runs of spaces. The printed chances add up to 99.9999, the last digit being
// lost to the four decimals.
TEST(BoxInfo, FreshProfileChancesOfABox) {
    GameFixture game = inLanguage(1);
    game.pastLoading();
    game.controller<Navigation>().NavigationInt = 6;
    game.frames(2);
    const std::string grey = "<COLOR=#cacfd3>";
    const std::string end = "</COLOR>%";
    // Each run of spaces has its own length, chosen for the entry before it, because the spaces
    // push the next entry onto a new line. Changing a label or the font means changing its run
    // too; the last entry has none.
    const std::string expected =
        "Очки силы и монеты: " + grey + "94.3111" + end + std::string(25, ' ') + "Редкий боец: " + grey + "2.5020" +
        end + std::string(34, ' ') + "Сверхредкий боец: " + grey + "1.3481" + end + std::string(28, ' ') +
        "Эпический боец: " + grey + "0.9059" + end + std::string(31, ' ') + "Мифический боец: " + grey + "0.5284" +
        end + std::string(28, ' ') + "Легендарный боец: " + grey + "0.1348" + end + std::string(24, ' ') +
        "Хроматический боец: " + grey + "0.2696" + end + std::string(24, ' ') + "Звездная сила: " + grey + "0.0000" +
        end;
    EXPECT_EQ(textAt(game, kInfo + "Chances"), expected);
    EXPECT_EQ(textAt(game, "Canvas/NaimenText/NaimenNavigator"), "СВЕДЕНИЯ О ЯЩИКЕ");
    EXPECT_EQ(game.node(kInfo + "Box/Picture").image->picture, "box_small");
}

TEST(BoxInfo, TabsChooseTheBoxDescribed) {
    struct Tab {
        int box;
        const char* picture;
        const char* descriptionStart;
        const char* chancesStart;
    };
    // Box 1 comes last because the screen already shows it when opened; after the capsule, its tab
    // has to make a real change. Only the beginnings of the texts are listed.
    const Tab tabs[] = {
        {2, "box_big", "One Big Box gives you rewerds", "Power points + Coins: <COLOR=#cacfd3>"},
        {3, "box_mega", "One Mega Box gives you rewerds simliar to opening ten", "Power points + Coins: "},
        {4, "capsule", "Opening the Capsule can get one of the listed bonuses", "Box: <COLOR=#cacfd3>25</COLOR>%"},
        {1, "box_small", "This is a standard Box", "Power points + Coins: <COLOR=#cacfd3>94.3111</COLOR>%"},
    };
    GameFixture game = inLanguage(2);
    game.pastLoading();
    game.controller<Navigation>().NavigationInt = 6;
    game.frames(2);
    for (const Tab& t : tabs) {
        game.tap(kInfo + "Tab" + std::to_string(t.box));
        game.frames(1);
        EXPECT_EQ(game.controller<Navigation>().BoxId, t.box);
        EXPECT_EQ(game.node(kInfo + "Box/Picture").image->picture, t.picture);
        // A reverse search limited to position 0 can match only at the start, so a result of 0
        // means that the text begins with the expected words.
        EXPECT_EQ(textAt(game, kInfo + "Description").rfind(t.descriptionStart, 0), 0u) << t.box;
        EXPECT_EQ(textAt(game, kInfo + "Chances").rfind(t.chancesStart, 0), 0u) << t.box;
        // Exactly one tab may be marked: after tapping tab 2, mark 2 is on and marks 1, 3 and 4
        // are off.
        for (int other = 1; other <= 4; ++other)
            EXPECT_EQ(game.node(kInfo + "Tab" + std::to_string(other) + "/Mark").active, other == t.box);
    }
}

// Needs no game, since the capsule's chances are fixed numbers in the text table. They add up to
// 100: 25 + 15 + 4 + 12 + 7 + 17 + 20.
TEST(BoxInfo, CapsuleChancesAreFixed) {
    std::vector<std::string> errors;
    TextTable texts;
    texts.load(std::filesystem::path(GRUMB_TEST_ASSETS_DIR) / "text", errors);
    // The message reads the first error only when the assertion fails, so an empty list is never
    // accessed.
    ASSERT_TRUE(errors.empty()) << errors.front();
    TextId list;
    ASSERT_TRUE(texts.find("box_info.chances.capsule", list));
    std::string ru;
    appendCapsuleChances(ru, texts, list, 1);
    EXPECT_EQ(ru,
              "Ящик: <COLOR=#cacfd3>25</COLOR>%" + std::string(76, ' ') + "Большой ящик: <COLOR=#cacfd3>15</COLOR>%" +
                  std::string(68, ' ') + "Мегаящик: <COLOR=#cacfd3>4</COLOR>%" + std::string(73, ' ') +
                  "Монеты: <COLOR=#cacfd3>12</COLOR>%" + std::string(74, ' ') + "Кристаллы: <COLOR=#cacfd3>7</COLOR>%" +
                  std::string(72, ' ') + "Удвоитель жетонов: <COLOR=#cacfd3>17</COLOR>%" + std::string(63, ' ') +
                  "Очки силы: <COLOR=#cacfd3>20</COLOR>%");
    // The runs differ from the Russian ones where the labels differ in width: 72 spaces follow
    // "Big box", but 68 follow the longer "Большой ящик".
    std::string en;
    appendCapsuleChances(en, texts, list, 2);
    EXPECT_EQ(en, "Box: <COLOR=#cacfd3>25</COLOR>%" + std::string(76, ' ') + "Big box: <COLOR=#cacfd3>15</COLOR>%" +
                      std::string(72, ' ') + "Mega box: <COLOR=#cacfd3>4</COLOR>%" + std::string(72, ' ') +
                      "Coins: <COLOR=#cacfd3>12</COLOR>%" + std::string(74, ' ') + "Gem: <COLOR=#cacfd3>7</COLOR>%" +
                      std::string(77, ' ') + "Token doubler: <COLOR=#cacfd3>17</COLOR>%" + std::string(66, ' ') +
                      "Power points: <COLOR=#cacfd3>20</COLOR>%");
}

} // namespace
} // namespace grumb
