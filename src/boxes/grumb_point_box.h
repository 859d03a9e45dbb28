#pragma once

#include "core/key_slots.h"
#include "core/keys.h"
#include "ui/controller.h"

#include <array>

namespace grumb {

class ControllerContext;
class PointGrumb;
class ProfileStore;

// The collection counter. It walks the roster one fighter per tier per frame and counts, per tier,
// the owned fighters, the fully levelled ones and those at level 9; it publishes the tiers' fighters
// that can still take power points ("Rare1".."Rare7") and those waiting for a star reward
// ("StarRars1".."StarRars7"), and tells the power-point distributor when its candidate list may be built.
// The portrait lists of the tiers are the roster of core/keys.h: list N holds the fighters of tier N.
class GrumbPointBox : public Controller {
public:
    explicit GrumbPointBox(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    // Requests from other controllers: count the owned fighters again / the fighters at level 9 again (the
    // fighter cards ask for the latter whenever they change a fighter's "Star" key).
    bool rePoint = false;
    bool reStar = false;

    // Per tier (index tier - 1).
    std::array<int, keys::kTierCount> IdGrumber{};   // next fighter to examine; length = done, length + 1 = published
    std::array<int, keys::kTierCount> Rares_Minus{}; // owned and fully levelled
    std::array<int, keys::kTierCount> IdGrumbStar{}; // next fighter to examine for level 9
    std::array<int, keys::kTierCount> StarValue{};   // at level 9
    std::array<int, keys::kTierCount> Rares{};       // owned
    // Owned chromatic fighters numbered up to the season index.
    int ChromRares = 0;
    // The same counts as of each tier's last complete count. A recount starts from zero and takes a frame
    // per fighter (an opening asks for one every frame while it shows power points), so the drop chances
    // read these: a half-done count would make owned fighters look missing and roll rewards that give nothing.
    std::array<int, keys::kTierCount> CountedRares{};
    int CountedChromRares = 0;

    PointGrumb* Point = nullptr;

private:
    void restartOwnershipCount();
    void publishOwnership();
    void examineOwnership();
    void countLevelNine();

    ProfileStore& store_;
    // Store slots of the keys the counter reads and writes every frame, resolved once.
    keys::FighterSlots owned_, received_, level_;
    std::array<ProfileStore::KeySlot, keys::kTierCount> rare_, levelNine_;
    ProfileStore::KeySlot season_;
};

} // namespace grumb
