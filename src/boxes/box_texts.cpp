/*
 * Writes the localized captions of the box opening onto the elements that the scene's flags
 * select. The constructor reads the flags, fetches just the components those flags call for and
 * resolves the text ids; link then finds the opening and the language setting; update rewrites the
 * enabled captions on each frame, so a language change shows without any event. Both linked
 * controllers are used unchecked there, so link must come first.
 */
#include "boxes/box_texts.h"

#include "base/ids.h"
#include "boxes/open_box.h"
#include "core/keys.h"
#include "fighters/fighter_names.h"
#include "shell/global_local.h"
#include "ui/components.h"
#include "ui/controller_context.h"
#include "ui/scene.h"

#include <fmt/format.h>

#include <array>

namespace grumb {

namespace {

// Indexed by IdRars - 1, so the order is fixed by the scene's codes: IdRars 3 gives index 2, the
// new fighter caption.
constexpr std::array<std::string_view, 5> kCaptions = {"box_opening.caption.coins", "box_opening.caption.power_points",
                                                       "box_opening.caption.new_fighter",
                                                       "box_opening.caption.max_level", "box_opening.caption.you_got"};
// The order must match the reward codes 1..7 that OpenBox::capsuleReward returns, because Shot - 1
// indexes this array.
constexpr std::array<std::string_view, 7> kCapsuleRewards = {
    "box_opening.capsule.box",         "box_opening.capsule.big_box", "box_opening.capsule.mega_box",
    "box_opening.capsule.coins",       "box_opening.capsule.gems",    "box_opening.capsule.doubler",
    "box_opening.capsule.power_points"};
constexpr std::string_view kDoublerPicture = "all_38";
constexpr std::string_view kGemsPicture = "Товар_9";
constexpr int kCaptionByPicture = 6;

// A missing value, or one that is not a boolean, counts as false and leaves that caption switched
// off.
bool flag(const ControllerContext& context, std::string_view name) {
    const DataNode* v = context.value(name);
    return v && v->isBoolean() && v->boolean();
}

} // namespace

OpenBoxerLocal::OpenBoxerLocal(ControllerContext& context)
    : NameActiv(flag(context, "NameActiv")), IdRars(context.integer("IdRars", 0)),
      RewardPointActiv(flag(context, "RewardPointActiv")), PokRewer(flag(context, "PokRewer")),
      CapBool(flag(context, "CapBool")), texts_(context.texts()) {
    // Each pointer stays null unless its flag is set, and update tests the same flags before using
    // it, so a condition changed here must change there too.
    if (NameActiv) {
        GrumbIcon = &context.image("GrumbIcon");
        NameGrumb = &context.text("NameGrumb");
        fighterTexts_ = std::make_unique<FighterTexts>(context.texts());
        for (const std::string& id : fighterTexts_->missing()) context.error(fmt::format("unknown text id \"{}\"", id));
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
    for (size_t i = 0; i < kCaptions.size(); ++i) captions_[i] = context.textId(kCaptions[i]);
    for (size_t i = 0; i < kCapsuleRewards.size(); ++i) capsuleRewards_[i] = context.textId(kCapsuleRewards[i]);
    unlocked_ = context.textId("box_opening.unlocked");
    doubler_ = context.textId("box_opening.doubler");
    gems_ = context.textId("box_opening.gems");
    rewardTitle_ = context.textId("box_opening.reward.title");
    rewardPrompt_ = context.textId("box_opening.reward.prompt");
    itemsLeft_ = context.textId("box_opening.items_left");
}

OpenBoxerLocal::~OpenBoxerLocal() = default;

void OpenBoxerLocal::link(Scene& scene, std::vector<std::string>& errors) {
    opBox = scene.require<OpenBox>(errors, *this);
    Global = scene.require<GlobalLocal>(errors, *this);
}

void OpenBoxerLocal::update(float) {
    const int language = Global->GlobLoc;
    if (!isKnownLanguage(language)) return;
    const auto text = [&](TextId id) -> const std::string& { return texts_.get(id, language); };
    if (NameActiv)
        if (const keys::Fighter* f = keys::fighterById(GrumbIcon->picture))
            NameGrumb->set(fighterTexts_->name(f->tier, f->number, language));
    if (IdRars >= 1 && IdRars <= static_cast<int>(kCaptions.size()))
        NameRars->set(text(captions_[static_cast<size_t>(IdRars - 1)]));
    if (IdRars == 3) UNLOC->set(text(unlocked_));
    // Code 6 lies past the five captions, so the range check above wrote nothing; a picture other
    // than these two leaves the text as it was.
    if (IdRars == kCaptionByPicture) {
        if (RewardIcon->picture == kDoublerPicture) NameRars->set(text(doubler_));
        if (RewardIcon->picture == kGemsPicture) NameRars->set(text(gems_));
    }
    if (RewardPointActiv) {
        Rewards->set(text(rewardTitle_));
        RewardsTOY->set(text(rewardPrompt_));
    }
    if (PokRewer) PokazRewars->set(text(itemsLeft_));
    if (CapBool) {
        // Shot 4 picks index 3, the coins. At 0, which applyCapsuleReward sets once the capsule is
        // done, the last caption stays.
        const int shot = static_cast<int>(opBox->Shot);
        if (shot >= 1 && shot <= static_cast<int>(kCapsuleRewards.size()))
            CapText->set(text(capsuleRewards_[static_cast<size_t>(shot - 1)]));
    }
}

} // namespace grumb
