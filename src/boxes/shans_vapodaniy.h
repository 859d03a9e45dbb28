#pragma once

#include "boxes/kind_ranges.h"
#include "core/key_slots.h"
#include "ui/controller.h"

namespace grumb {

class ControllerContext;
class GrumbPointBox;
class ProfileStore;
class WakeAlarm;

// The chance calculator: it turns the collection counts, the power points still missing and the luck
// into eight weights and publishes them as percentages that add up to 100. It rests while none of
// them changes.
class ShansVapodaniy : public Controller {
public:
    explicit ShansVapodaniy(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    // The published percentages in one value.
    DropChances chances() const;

    float point = 0.0f;       // fighters in the roster x 1410
    float PowerPoints = 0.0f; // weight of power points; once negative it is never recomputed
    float StarGrumb = 0.0f;   // fighters at level 9; once negative it is never recomputed
    float PowerPointsProz = 0.0f;
    float RareGrumbProz = 0.0f;
    float SuperGrumbProz = 0.0f;
    float EpicGrumbProz = 0.0f;
    float MythicGrumbProz = 0.0f;
    float LegendaryGrumbProz = 0.0f;
    float ChroomGrumbProz = 0.0f;
    float StarGrumbProz = 0.0f;
    GrumbPointBox* Grumb = nullptr;

    // The weights of the new-fighter kinds and of the star reward.
    float RareGrumbProz1 = 0.0f;
    float SuperGrumbProz1 = 0.0f;
    float EpicGrumbProz1 = 0.0f;
    float MythicGrumbProz1 = 0.0f;
    float LegendaryGrumbProz1 = 0.0f;
    float ChroomGrumbProz1 = 0.0f;
    float StarGrumbProz1 = 0.0f;

private:
    ProfileStore& store_;
    // Store slots of the keys read every frame, resolved once.
    keys::FighterSlots received_;
    std::array<ProfileStore::KeySlot, keys::kTierCount> levelNine_;
    ProfileStore::KeySlot luck_, season_;
    // What the chances rest on: those keys and the owned counts.
    WakeAlarm* alarm_ = nullptr;
};

} // namespace grumb
