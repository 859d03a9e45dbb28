#pragma once

#include "ui/controller.h"
#include "ui/text_table.h"

#include <array>
#include <memory>

#include <string>

namespace grumb {

class ControllerContext;
class GlobalLocal;
class FighterTexts;
class OpenBox;
struct ImageComponent;
struct TextComponent;

// The captions of the opening in the player's language. One sits on each captioned element; its flags
// in the scene choose what it writes: the name of the fighter a portrait shows, a panel caption
// (`IdRars`), the power-point reward prompt, the items-remaining label or the capsule reward's name.
class OpenBoxerLocal : public Controller {
public:
    explicit OpenBoxerLocal(ControllerContext& context);
    ~OpenBoxerLocal() override;
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    OpenBox* opBox = nullptr;
    GlobalLocal* Global = nullptr;
    bool NameActiv = false;
    ImageComponent* GrumbIcon = nullptr;
    TextComponent* NameGrumb = nullptr;
    // 1 coins, 2 power points, 3 new fighter (with `UNLOC`), 4 max level, 5 "you got", 6 by `RewardIcon`.
    int IdRars = 0;
    TextComponent* NameRars = nullptr;
    TextComponent* UNLOC = nullptr;
    ImageComponent* RewardIcon = nullptr;
    bool RewardPointActiv = false;
    TextComponent* Rewards = nullptr;
    TextComponent* RewardsTOY = nullptr;
    bool PokRewer = false;
    TextComponent* PokazRewars = nullptr;
    bool CapBool = false;
    TextComponent* CapText = nullptr;

private:
    const TextTable& texts_;
    std::unique_ptr<FighterTexts> fighterTexts_; // only with NameActiv
    std::array<TextId, 5> captions_{};
    std::array<TextId, 7> capsuleRewards_{};
    TextId unlocked_, doubler_, gems_, rewardTitle_, rewardPrompt_, itemsLeft_;
};

} // namespace grumb
