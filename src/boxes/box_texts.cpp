#include "boxes/box_texts.h"

#include "boxes/open_box.h"
#include "core/keys.h"
#include "fighters/fighter_names.h"
#include "shell/global_local.h"
#include "ui/components.h"
#include "ui/controller_context.h"
#include "ui/scene.h"

#include <nlohmann/json.hpp>

#include <array>

namespace grumb {

namespace {

constexpr int kRussian = 1;
constexpr int kEnglish = 2;

struct Bilingual {
    std::string_view ru;
    std::string_view en;
    std::string_view in(int language) const { return language == kRussian ? ru : en; }
};

constexpr std::array<Bilingual, 5> kCaptions = {{
    {"МОНЕТЫ", "COINS"},
    {"ОЧКИ СИЛЫ", "POWER POINTS"},
    {"НОВЫЙ БОЕЦ", "NEW GRUMBERS"},
    {"МАКСИМАЛЬНЫЙ УРОВЕНЬ", "MAX LEVEL"},
    {"ТЫ ПОЛУЧИЛ:", "YOU GOT:"},
}};
constexpr Bilingual kUnlocked{"РАЗБЛОКИРОВАНА", "UNLOCKED"};
constexpr Bilingual kDoubler{"УДВОИТЕЛЬ ЖЕТОНОВ", "TOKEN DOUBLER"};
constexpr Bilingual kGems{"КРИСТАЛЛЫ", "GEM"};
constexpr Bilingual kRewardTitle{"ОЧКИ СИЛЫ В НАГРАДУ", "POWER POINTS REWARD"};
constexpr Bilingual kRewardPrompt{"ВЫБЕРИ БОЙЦА КОТОРЫЙ ПОЛУЧИТ ОЧКИ СИЛЫ",
                                  "CHOOSE A GRUMBER TO RECEIVE THE POWER POINTS"};
constexpr Bilingual kItemsLeft{"Осталось предметов:", "Items remaining:"};
constexpr std::array<Bilingual, 7> kCapsuleRewards = {{
    {"Ящик", "Box"},
    {"Большой ящик", "Big box"},
    {"Мегаящик", "Mega box"},
    {"Монеты", "Coins"},
    {"Кристаллы", "Gem"},
    {"Удвоитель жетонов", "Token doubler"},
    {"Очки силы", "Power points"},
}};
constexpr std::string_view kDoublerPicture = "all_38";
constexpr std::string_view kGemsPicture = "Товар_9";
constexpr int kCaptionByPicture = 6;

bool flag(const ControllerContext& context, std::string_view name) {
    const nlohmann::json* v = context.value(name);
    return v && v->is_boolean() && v->get<bool>();
}

} // namespace

OpenBoxerLocal::OpenBoxerLocal(ControllerContext& context)
    : NameActiv(flag(context, "NameActiv")), IdRars(context.integer("IdRars", 0)),
      RewardPointActiv(flag(context, "RewardPointActiv")), PokRewer(flag(context, "PokRewer")),
      CapBool(flag(context, "CapBool")) {
    if (NameActiv) {
        GrumbIcon = &context.image("GrumbIcon");
        NameGrumb = &context.text("NameGrumb");
    }
    if (IdRars != 0) NameRars = &context.text("NameRars");
    if (IdRars == 3) UNLOC = &context.text("UNLOC");
    if (IdRars == kCaptionByPicture) RewardIcon = &context.image("RewardIcon");
    if (RewardPointActiv) {
        Rewards = &context.text("Rewards");
        RewardsTOY = &context.text("RewardsTOY");
    }
    if (PokRewer) PokazRewars = &context.text("PokazRewars");
    if (CapBool) CapText = &context.text("CapText");
}

void OpenBoxerLocal::link(Scene& scene, std::vector<std::string>& errors) {
    opBox = scene.controller<OpenBox>();
    Global = scene.controller<GlobalLocal>();
    if (!opBox || !Global) errors.push_back("controller OpenBoxerLocal: the scene needs OpenBox and GlobalLocal");
}

void OpenBoxerLocal::update(float) {
    const int language = Global->GlobLoc;
    if (language != kRussian && language != kEnglish) return;
    if (NameActiv)
        if (const keys::Fighter* f = keys::fighterById(GrumbIcon->picture))
            NameGrumb->set(fighterDisplayName(f->tier, f->number, language));
    if (IdRars >= 1 && IdRars <= static_cast<int>(kCaptions.size()))
        NameRars->set(kCaptions[static_cast<size_t>(IdRars - 1)].in(language));
    if (IdRars == 3) UNLOC->set(kUnlocked.in(language));
    if (IdRars == kCaptionByPicture) {
        if (RewardIcon->picture == kDoublerPicture) NameRars->set(kDoubler.in(language));
        if (RewardIcon->picture == kGemsPicture) NameRars->set(kGems.in(language));
    }
    if (RewardPointActiv) {
        Rewards->set(kRewardTitle.in(language));
        RewardsTOY->set(kRewardPrompt.in(language));
    }
    if (PokRewer) PokazRewars->set(kItemsLeft.in(language));
    if (CapBool) {
        const int shot = static_cast<int>(opBox->Shot);
        if (shot >= 1 && shot <= static_cast<int>(kCapsuleRewards.size()))
            CapText->set(kCapsuleRewards[static_cast<size_t>(shot - 1)].in(language));
    }
}

} // namespace grumb
