#pragma once

#include "core/keys.h"
#include "platform/profile_store.h"
#include "ui/controller.h"

#include <array>
#include <string>
#include <vector>

namespace grumb {

class ControllerContext;
class ProfileStore;
struct ImageComponent;
struct SliderComponent;
struct TextComponent;

// The player profile. Owns the eight live statistics counters: loaded once when created, raised
// directly by many controllers, and written back at the end of every frame, after every controller
// has stepped, so that a counter lands in the same saved frame as the change it counts. Shows them,
// the player level with its experience bar and the coloured name, and levels the player up.
class ProfilStation : public Controller, public LateUpdater {
public:
    explicit ProfilStation(ControllerContext& context);
    void update(float dt) override;
    void lateUpdate() override;

    // By keys::StatisticSlot: boxes, big boxes, mega boxes, capsules, coins, gems, tokens earned, star
    // tokens bought.
    std::array<float, keys::kStatisticsCount> StatiProgres{};

private:
    void showStatistics();
    void showLevel();
    void showName();

    ProfileStore& store_;
    ProfileStore::KeySlot experience_;
    ProfileStore::KeySlot experienceMax_;
    ProfileStore::KeySlot level_;
    ProfileStore::KeySlot colour_;
    ProfileStore::KeySlot name_;
    std::array<ProfileStore::KeySlot, keys::kStatisticsCount> statistics_;
    std::vector<TextComponent*> StatiProgresText;
    TextComponent* OpetTex;
    TextComponent* Name;
    std::vector<TextComponent*> LvlTex;
    std::vector<SliderComponent*> SlidOpet;
    // The swatch on the name-colour button, tinted with the chosen colour (optional).
    ImageComponent* swatch_ = nullptr;
    float firstLevelNeed_;
    float needGrowth_;

    // What the texts show now, so that they are composed only when a value changes.
    std::array<float, keys::kStatisticsCount> shownStatistics_{};
    bool statisticsShown_ = false;
    float shownExperience_ = -1.0f;
    float shownNeed_ = -1.0f;
    float shownLevel_ = -1.0f;
    std::string shownColour_;
    std::string shownName_;
    std::string nameMarkup_;
    std::string experienceText_;
};

// The name of a player: "<COLOR=#" colour ">" name "</COLOR>", the name's markup characters escaped.
void composeColouredName(std::string& out, std::string_view colour, std::string_view name);

} // namespace grumb
