#pragma once

#include "platform/profile_store.h"
#include "ui/controller.h"

#include <array>
#include <string>
#include <vector>

namespace grumb {

class ControllerContext;
class GlobalLocal;
class Node;
class ProfileStore;
struct ImageComponent;
struct Services;

// The settings panel that slides in over any screen: music and effects on and off (stored under
// "Song" and "SongSfx", 0 on, 1 off), the language, the content-policy notice, and the maker's pages
// opened in the system browser.
class Setings : public Controller {
public:
    explicit Setings(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    // 1 toggles the music, 2 the effects.
    void Songs(int id);
    // The settings button: opens the closed panel, closes the open one; ignored while it moves.
    void Setion();
    // Called by the panel's clips when an opening (2) or a closing (0) ends.
    void animt(int id);
    // 0 shows the content-policy notice, 1 hides it.
    void polCont(int tr);
    // 0 opens the language panel; 2 chooses Russian, 1 English.
    void LocasPanels(int id);
    void PrivatePolicy();
    void TelegramUrl();

    // 0 on, 1 off, 2 on again from the next frame; index 0 music, 1 effects.
    std::array<int, 2> Id{};
    int activ = 0;
    int activPolitic = 0;
    int activLocalPanel = 0;
    GlobalLocal* GlobasLocas = nullptr;

private:
    void showSwitch(int state, const std::array<Node*, 2>& indicators);
    void playPanelClip();

    Services& services_;
    ProfileStore& store_;
    ProfileStore::KeySlot language_;
    std::array<Node*, 2> SongSfx{};
    std::array<Node*, 2> Song{};
    Node* Ani;
    Node* Bloc;
    std::array<ImageComponent*, 2> LocButton{};
    std::vector<std::string> LocButtonSprit;
    Node* PoliticContent;
    Node* LocalPanel;
    // The privacy-policy button and the error-report panel with the channel button.
    Node* Privacy;
    Node* Report;
    std::array<std::string, 4> clips_;
};

// Plays the sound clip a button passes, once, on the effects channel.
class SongClips : public Controller {
public:
    explicit SongClips(ControllerContext& context);
    void update(float) override {}
    void Clip(const std::string& clip);

private:
    Services& services_;
};

// Opens an address in the system browser, or logs it where there is none (headless runs, tests).
void openAddress(Services& services, const std::string& url);

} // namespace grumb
