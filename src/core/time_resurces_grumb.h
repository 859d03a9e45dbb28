#pragma once

#include "core/key_slots.h"
#include "platform/timers.h"
#include "ui/controller.h"
#include "ui/text_table.h"

#include <array>

namespace grumb {

class ControllerContext;
class GlobalLocal;
class GlobalTime;
class ProfileStore;
class ProfilStation;
struct Services;
struct TextComponent;

// Passive income: every owned fighter earns tokens, coins and, from epic up, gems by the minute.
// The three totals are summed every frame from the fighters' rates and shown on the main screen; three
// routines add a sixtieth of the current total once a second while the game runs. While the server
// time is unknown the totals are 0, so nothing is earned, and time spent outside the game earns nothing.
class TimeResurcesGrumb : public Controller {
public:
    explicit TimeResurcesGrumb(ControllerContext& context);
    ~TimeResurcesGrumb() override;
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    float Jeton = 0.0f;
    float Mani = 0.0f;
    float Gem = 0.0f;
    // Started flags of the token, coin and gem routines.
    std::array<float, 3> Activ{};
    std::array<Timers::Handle, 3> Resurces{};
    ProfilStation* Station = nullptr;
    GlobalTime* GlobTime = nullptr;
    GlobalLocal* Loc = nullptr;

private:
    enum Routine { Tokens = 0, Coins = 1, Gems = 2 };
    void startRoutine(Routine routine);
    void routineStep(Routine routine);
    void show(TextComponent& text, float total, float& shown);

    Services& services_;
    ProfileStore& store_;
    TextComponent* JetonTex;
    TextComponent* ManiTex;
    TextComponent* GemTex;
    TextComponent* Caption;
    const TextTable& texts_;
    TextId captionText_;
    int shownLanguage_ = 0;
    // The totals last written into the texts; NaN so that the first frame writes them.
    float shownJeton_;
    float shownMani_;
    float shownGem_;
    // The fighters' rates, resolved once to their store slots.
    keys::FighterSlots tokenRates_, coinRates_, gemRates_;
    std::array<bool, keys::kFighterCount> earnsGems_{}; // by roster index: tiers from the first gem tier on
    // The rates' sums, kept while no rate changes and the time service stays as it was.
    ProfileStore::WatchGroup rates_ = 0;
    uint64_t summedChanges_ = 0;
    float summedTokens_ = 0.0f, summedCoins_ = 0.0f, summedGems_ = 0.0f;
    bool summedEarning_ = false;
    bool summed_ = false;
};

} // namespace grumb
