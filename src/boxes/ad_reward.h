#pragma once

#include "platform/ad_service.h"
#include "platform/timers.h"
#include "ui/controller.h"

#include <array>

namespace grumb {

class ControllerContext;
class Node;
class ProfileStore;
struct ImageComponent;
struct Services;
struct TextComponent;

// The one advertising controller. Four rewarded slots (0 capsule, 1 coins, 2 gems, 3 the star pass's
// doubled collection) go idle → requested → showing → finished; the reward's owner grants it and sets
// the slot idle again. Slots 0..2 then cool down for 30 seconds, shown as a filling dial, a countdown
// and a dark cover over the offer. After every 15 box openings an interstitial is shown.
class ADReward : public Controller, public LateUpdater {
public:
    // Slot states in `idAds`.
    enum SlotState { Idle = 0, Requested = 1, Showing = 2, Finished = 3 };
    static constexpr int kSlots = 4;
    static constexpr int kCoolingSlots = 3;

    explicit ADReward(ControllerContext& context);
    ~ADReward() override;
    void start() override;
    void update(float dt) override;
    // Keeps the store's advertisement rewards that are due and not yet paid in the profile.
    void lateUpdate() override;

    // A request for a slot: that slot requested, the other three idle (a due reward stays due).
    void request(int slot);
    // The show's result: a reward is due only for an advertisement watched to the end.
    void adFinished(AdResult result) { adCompleted = result == AdResult::Finished; }

    std::array<int, kSlots> idAds{};
    bool activAd = true;
    std::array<float, kCoolingSlots> AdTime{};
    // 0 available, 1 just granted (the cool-down is to start), 2 cooling down.
    std::array<float, kCoolingSlots> AdZabloc{};
    std::array<float, kCoolingSlots> AdTemeRezerw{};
    std::array<float, kCoolingSlots> AdTimes{};
    std::array<float, kCoolingSlots> AdTimeMin{};
    std::array<float, kCoolingSlots> AdTimeSec{};
    int AdFullImageBox = 0;
    bool adCompleted = false;

    static constexpr float kCoolDownSeconds = 30.0f;
    static constexpr int kOpeningsPerInterstitial = 15;

private:
    void coolDownStep(size_t slot);
    void showCoolDown(size_t slot);

    Services& services_;
    ProfileStore& store_;
    int keptOwed_ = 0;
    std::array<ImageComponent*, kCoolingSlots> AdBlock{};
    std::array<ImageComponent*, kCoolingSlots> AdBlockImageZabl{};
    std::array<TextComponent*, kCoolingSlots> AdText{};
    std::array<Node*, kCoolingSlots> textNodes_{};
    std::array<float, kCoolingSlots> shownMin_{};
    std::array<float, kCoolingSlots> shownSec_{};
    std::array<bool, kCoolingSlots> shownOnce_{};
    AdService::ResultCallback show;
};

} // namespace grumb
