#pragma once

#include "platform/profile_store.h"
#include "progression/pass_tables.h"
#include "ui/controller.h"
#include "ui/text_table.h"

#include <string>
#include <vector>

namespace grumb {

class ControllerContext;
class GlobalLocal;
class Node;
class ProfileStore;
struct ImageComponent;
struct Services;
struct SliderComponent;
struct TextComponent;

// The season pass button on the main screen: the pass level, the pass coins toward the next level and,
// past the last reward level, the big boxes banked there; a hint explains where pass coins come from.
// It also runs the level-up rule every frame: the requirement follows the level, and once enough pass
// coins are held the level rises by one (one level a frame; a surplus stays for the next frames).
class MiniButtonPass : public Controller {
public:
    explicit MiniButtonPass(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    // The hint button: opens the hint, which is then never offered again.
    void Pods();
    void PodsExit();

    // The pass coins a level needs (scene data); one step table for every season.
    int passCoinMax(int level) const { return passCoinMax_.at(level); }

    TextComponent* PassLvl;
    TextComponent* PassCoinTxt;
    SliderComponent* Slid;
    Node* PasBG;
    TextComponent* ValueGrumbBox;
    Node* Box;
    Node* Bg;
    TextComponent* PodsTex;
    Node* Podscazka;
    Node* PodscazkaBut;
    GlobalLocal* Loc = nullptr;
    std::string Clips;
    int valueMegaBox = 0;

private:
    Services& services_;
    ProfileStore& store_;
    ProfileStore::KeySlot level_;
    ProfileStore::KeySlot coins_;
    ProfileStore::KeySlot coinsNeeded_;
    ProfileStore::KeySlot hintSeen_;
    const TextTable& texts_;
    LevelSteps passCoinMax_;
    TextId hint_;
    int shownLevel_ = -1, shownCoins_ = -1, shownNeed_ = -1, shownBoxes_ = -1, shownLanguage_ = -1;
    std::string coinText_;
};

} // namespace grumb
