// The settings panel through the real scene: its animation states, the music and effects switches
// (kept in the profile), the language, the content-policy notice and the pages it opens.
#include "platform/sqlite_store_backend.h"
#include "shell/global_local.h"
#include "shell/setings.h"
#include "support/game_fixture.h"
#include "support/temp_folder.h"
#include "ui/node.h"

#include <gtest/gtest.h>

namespace grumb {
namespace {

using testing::GameFixture;

// Drives the settings panel by taps and direct method calls, then reads the outcome from the
// Setings controller, the profile store and the offline services, which hold the audio volumes and
// receive opened addresses. Tests that start with the panel open go through openSettings, which
// waits for the movement to end, because presses during it are dropped. Stored values are checked
// right after a tap, while translated texts are given one more frame. System language and page
// addresses are set in the fixture's callback, before loading ends.
constexpr const char* kPanel = "Canvas/Setings/Panel/";
constexpr const char* kOpen = "Canvas/Screens/НачальноеМеню/SettingsButton";

// The wait is a little longer than the 0.5 seconds and one frame after which the first test finds
// the panel open. A failed ASSERT leaves only this helper, so the calling test would still go on.
void openSettings(GameFixture& game) {
    game.tap(kOpen);
    game.wait(0.6f);
    ASSERT_EQ(game.controller<Setings>().activ, 2);
}

// `activ` goes round from 0 closed to 1 opening, 2 open, 3 closing and back to 0. openSettings
// waits for the same 2, so the numbers must change in both places.
TEST(Settings, ThePanelOpensAndClosesThroughItsClipsAndIgnoresPressesWhileMoving) {
    GameFixture game(testing::namedPlayer);
    game.pastLoading();
    Setings& settings = game.controller<Setings>();
    // Both references are taken once and read after many frames. That works because closing makes
    // the nodes inactive and does not remove them.
    const Node& panel = game.node("Canvas/Setings/Panel");
    const Node& blocker = game.node("Canvas/Setings/Bloc");
    EXPECT_EQ(settings.activ, 0);
    EXPECT_FALSE(panel.activeInHierarchy());
    EXPECT_FALSE(blocker.image->raycastTarget) << "closed, taps pass the blocker";

    game.tap(kOpen);
    EXPECT_EQ(settings.activ, 1) << "opening";
    EXPECT_TRUE(blocker.image->raycastTarget);
    // The blocker catches taps by now, so the press is sent to the method by name. This tests the
    // method's own check of the state and not the blocker.
    game.scene().methods().call(MethodCall{"Setings.Setion", false, 0, {}});
    game.frames(1);
    EXPECT_EQ(settings.activ, 1) << "a press while opening is ignored";
    game.wait(0.5f);
    EXPECT_EQ(settings.activ, 2) << "the opening clip's end reports the panel open";
    EXPECT_TRUE(panel.activeInHierarchy());
    // An exact comparison: the opening clip has to land on 0, not merely come near it.
    EXPECT_EQ(panel.rect.position.y, 0.0f);

    game.tap(std::string(kPanel) + "Close");
    EXPECT_EQ(settings.activ, 3) << "closing";
    game.scene().methods().call(MethodCall{"Setings.Setion", false, 0, {}});
    game.frames(1);
    EXPECT_EQ(settings.activ, 3) << "a press while closing is ignored";
    game.wait(0.5f);
    EXPECT_EQ(settings.activ, 0);
    EXPECT_FALSE(panel.activeInHierarchy());
    EXPECT_FALSE(blocker.image->raycastTarget);
    // Taps a button of the menu behind the panel, now that the blocker no longer catches taps.
    game.tap("Canvas/Screens/НачальноеМеню/Menu/Store");
}

// Two games run one after the other on the same database file. Both keys count the other way round
// from what one may expect: 0 means on and 1 means off.
TEST(Settings, MusicAndEffectsSwitchesAreRememberedAcrossARestart) {
    testing::TempFolder folder;
    Log log;
    {
        // The inner block ends the first game, and with it the backend moved into it, before the
        // file is opened again. The folder and the log stand outside because both halves use them.
        auto opened = openSqliteProfile(folder / "profile.db", log);
        ASSERT_TRUE(opened.backend) << opened.error;
        GameFixture game(testing::namedPlayer, 1, std::move(opened.backend));
        game.pastLoading();
        EXPECT_EQ(game.offline().audio.musicVolume, 1.0f) << "a fresh profile plays music";
        EXPECT_EQ(game.offline().audio.effectsVolume, 1.0f);
        openSettings(game);
        EXPECT_TRUE(game.node(std::string(kPanel) + "Music/Switch/On").active);

        game.tap(std::string(kPanel) + "Music/Switch");
        EXPECT_EQ(game.store().getInt("Song"), 1);
        EXPECT_EQ(game.offline().audio.musicVolume, 0.0f);
        EXPECT_TRUE(game.node(std::string(kPanel) + "Music/Switch/Off").active);
        EXPECT_FALSE(game.node(std::string(kPanel) + "Music/Switch/On").active);

        // Twice on the effects: through 1 and 2, settling at 0 (on).
        game.tap(std::string(kPanel) + "Effects/Switch");
        EXPECT_EQ(game.store().getInt("SongSfx"), 1);
        EXPECT_EQ(game.offline().audio.effectsVolume, 0.0f);
        // The store is read on both sides of the next frame because 2 is a passing value: the
        // frame turns it into 0, after which the volume is back at 1.
        game.scene().methods().call(MethodCall{"Setings.Songs", true, 2, {}});
        EXPECT_EQ(game.store().getInt("SongSfx"), 2) << "written at once";
        game.frames(1);
        EXPECT_EQ(game.store().getInt("SongSfx"), 0);
        EXPECT_EQ(game.offline().audio.effectsVolume, 1.0f);
        // Leaves the effects off like the music, so the restart has a value other than the fresh
        // profile's to find for both.
        game.tap(std::string(kPanel) + "Effects/Switch");
        game.frames(1);
        // Writes the values out while the game still lives, so the second half does not depend on
        // what happens when it is destroyed.
        game.store().flush();
    }
    auto reopened = openSqliteProfile(folder / "profile.db", log);
    ASSERT_TRUE(reopened.backend) << reopened.error;
    // The empty setup adds nothing to the profile, so the values below can only come from the
    // file.
    GameFixture game({}, 1, std::move(reopened.backend));
    game.pastLoading();
    EXPECT_EQ(game.controller<Setings>().Id[0], 1) << "music still off";
    EXPECT_EQ(game.controller<Setings>().Id[1], 1) << "effects still off";
    EXPECT_EQ(game.offline().audio.musicVolume, 0.0f);
    EXPECT_EQ(game.offline().audio.effectsVolume, 0.0f);
    // The count is compared with its own earlier value, so anything counted during loading does
    // not matter.
    const int effects = game.offline().audio.effectsPlayed;
    game.tap("Canvas/Screens/НачальноеМеню/TapArea");
    EXPECT_EQ(game.offline().audio.effectsPlayed, effects) << "no effect plays while effects are off";
}

// A development build stores 1, off, under both keys while the controller's Id[0] stays 0. Here
// the profile and the switch disagree, and the volumes follow the profile.
TEST(Settings, TheDevelopmentBuildStaysSilentWhateverTheSwitchesShow) {
    GameFixture game([](OfflineServices& s) {
        testing::namedPlayer(s);
        s.system.developmentBuild = true;
    });
    game.pastLoading();
    EXPECT_EQ(game.store().getInt("Song"), 1);
    EXPECT_EQ(game.store().getInt("SongSfx"), 1);
    EXPECT_EQ(game.controller<Setings>().Id[0], 0) << "the switches themselves are left";
    EXPECT_EQ(game.offline().audio.musicVolume, 0.0f);
    EXPECT_EQ(game.offline().audio.effectsVolume, 0.0f);
    EXPECT_EQ(game.offline().audio.effectsPlayed, 0);
}

// In both the Local key and GlobLoc, 1 stands for Russian and 2 for English. The test goes from
// Russian to English and back, so both directions are covered.
TEST(Settings, TheLanguageChangesFromTheLanguagePanel) {
    GameFixture game([](OfflineServices& s) {
        testing::namedPlayer(s);
        s.system.language = "ru";
    });
    game.pastLoading();
    openSettings(game);
    const Node& english = game.node(std::string(kPanel) + "LanguagePanel/English");
    const Node& russian = game.node(std::string(kPanel) + "LanguagePanel/Russian");
    EXPECT_EQ(game.node(std::string(kPanel) + "Music/Label").text->markup, "МУЗЫКА");
    game.tap(std::string(kPanel) + "Language/Choose");
    game.frames(1);
    ASSERT_TRUE(english.activeInHierarchy());
    EXPECT_EQ(russian.image->picture, "lang_button_selected");
    EXPECT_EQ(english.image->picture, "lang_button");

    game.tap(std::string(kPanel) + "LanguagePanel/English");
    EXPECT_EQ(game.store().getInt("Local"), 2);
    EXPECT_EQ(game.controller<GlobalLocal>().GlobLoc, 2);
    EXPECT_FALSE(english.activeInHierarchy()) << "the language panel closes";
    game.frames(1);
    EXPECT_EQ(game.node(std::string(kPanel) + "Music/Label").text->markup, "MUSIC");
    EXPECT_EQ(game.node("Canvas/Screens/НачальноеМеню/Menu/Store/Text").text->markup, "Store");
    // The language panel is closed at this point, yet its button must already carry the new
    // picture, so that it is right when the panel opens again.
    EXPECT_EQ(english.image->picture, "lang_button_selected");

    game.tap(std::string(kPanel) + "Language/Choose");
    game.tap(std::string(kPanel) + "LanguagePanel/Russian");
    game.frames(1);
    EXPECT_EQ(game.store().getInt("Local"), 1);
    EXPECT_EQ(game.node(std::string(kPanel) + "Music/Label").text->markup, "МУЗЫКА");
}

TEST(Settings, PagesOpenFromTheSettingsAddressesInTheRightLanguage) {
    // Declared before the game because the openUrl callback keeps a reference to it, so it has to
    // outlive the fixture.
    std::vector<std::string> opened;
    GameFixture game([&](OfflineServices& s) {
        testing::namedPlayer(s);
        s.system.language = "ru";
        s.settings.privacyPolicyUrl = "https://maker.example/privacy";
        s.settings.channelUrl = "https://t.example/grumb";
        s.settings.contentPolicyUrl = "https://licensor.example/ru";
        s.settings.contentPolicyUrlEn = "https://licensor.example/en";
        s.settings.licensorName = "Licensor & Co";
        s.system.openUrl = [&](const std::string& url) { opened.push_back(url); };
    });
    game.pastLoading();
    openSettings(game);
    game.tap(std::string(kPanel) + "Privacy");
    game.tap(std::string(kPanel) + "Report/Channel");
    game.tap(std::string(kPanel) + "Policy/Open");
    game.frames(1);
    ASSERT_TRUE(game.node(std::string(kPanel) + "Politic").activeInHierarchy());
    // The "&" of the name must reach the text as it is, not escaped.
    EXPECT_NE(game.node(std::string(kPanel) + "Politic/Disclaimer").text->markup.find("Licensor & Co"),
              std::string::npos);
    // Searches for the address together with its colour tag, so an address left outside the tag
    // fails too.
    EXPECT_NE(game.node(std::string(kPanel) + "Politic/Pointer")
                  .text->markup.find("<COLOR=#86a6e3>https://licensor.example/ru</COLOR>"),
              std::string::npos);
    game.tap(std::string(kPanel) + "Politic/Go");
    game.tap(std::string(kPanel) + "Politic/Close");
    game.frames(1);
    EXPECT_FALSE(game.node(std::string(kPanel) + "Politic").activeInHierarchy());
    // Changes the language on the controller alone and runs no frame before the call, so
    // ContentPolicy must choose the address from GlobLoc at the moment it is called.
    game.controller<GlobalLocal>().GlobLoc = 2;
    game.scene().methods().call(MethodCall{"SetingsLocal.ContentPolicy", false, 0, {}});
    // One comparison of the whole list catches a missing page, a page opened twice and a wrong
    // order.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://maker.example/privacy", "https://t.example/grumb",
                                                "https://licensor.example/ru", "https://licensor.example/en"}));
}

TEST(Settings, AnAddressThatIsNotAWebPageIsNotOpened) {
    std::vector<std::string> opened;
    GameFixture game([&](OfflineServices& s) {
        testing::namedPlayer(s);
        s.settings.privacyPolicyUrl = "file:///etc/passwd";
        s.settings.channelUrl = "mailto:maker@example.org";
        s.system.openUrl = [&](const std::string& url) { opened.push_back(url); };
    });
    game.pastLoading();
    openSettings(game);
    game.tap(std::string(kPanel) + "Privacy");
    game.tap(std::string(kPanel) + "Report/Channel");
    EXPECT_TRUE(opened.empty());
    // Only the file address is looked for in the log; for the mailto address the empty `opened`
    // list is the whole check.
    bool warned = false;
    for (const std::string& line : game.logLines())
        warned = warned || line.find("file:///etc/passwd") != std::string::npos;
    EXPECT_TRUE(warned) << "the refused address is logged";
}

// A page the settings do not name is not offered: no button, no address in the notice. An English
// player without an English page is pointed to the Russian one.
TEST(Settings, PagesThatAreNotConfiguredAreNotOffered) {
    struct Case {
        const char* privacy;
        const char* channel;
        const char* policyRu;
        const char* language;
        bool privacyShown, reportShown, goShown;
    };
    // The flags follow the addresses: privacyShown goes with privacy, reportShown with channel and
    // goShown with policyRu. The second row sets only the privacy page and the third only the
    // other two, so a privacy button tied to another address would fail.
    const Case cases[] = {
        {"", "", "", "en", false, false, false},
        {"https://maker.example/privacy", "", "", "ru", true, false, false},
        {"", "https://t.example/grumb", "https://licensor.example/ru", "en", false, true, true},
    };
    for (const Case& c : cases) {
        GameFixture game([&](OfflineServices& s) {
            testing::namedPlayer(s);
            s.system.language = c.language;
            s.settings.privacyPolicyUrl = c.privacy;
            s.settings.channelUrl = c.channel;
            s.settings.contentPolicyUrl = c.policyRu;
        });
        game.pastLoading();
        openSettings(game);
        game.tap(std::string(kPanel) + "Policy/Open");
        game.frames(1);
        SCOPED_TRACE(std::string(c.privacy) + " | " + c.channel + " | " + c.policyRu);
        EXPECT_EQ(game.node(std::string(kPanel) + "Privacy").activeInHierarchy(), c.privacyShown);
        EXPECT_EQ(game.node(std::string(kPanel) + "Report").activeInHierarchy(), c.reportShown);
        EXPECT_EQ(game.node(std::string(kPanel) + "Politic/Go").activeInHierarchy(), c.goShown);
        const Node& pointer = game.node(std::string(kPanel) + "Politic/Pointer");
        // The line with the address and the button that opens it must appear and vanish together.
        // Its text is read only when it is shown.
        EXPECT_EQ(pointer.activeInHierarchy(), c.goShown);
        if (c.goShown) {
            EXPECT_NE(pointer.text->markup.find("licensor.example/ru"), std::string::npos);
        }
    }
}

} // namespace
} // namespace grumb
