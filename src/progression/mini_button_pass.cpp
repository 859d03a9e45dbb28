/*
 * Draws the pass button from stored integers and raises the pass level when enough coins are held.
 * Each update() first shows the stored level, coins and requirement, then applies the level-up
 * rule and writes the results back, so a level gained in one frame reaches the level label in the
 * next. Labels are rebuilt only when their shown value changes. link() must run before update(),
 * which reads the language from Loc.
 */
#include "progression/mini_button_pass.h"

#include "base/ids.h"
#include "core/keys.h"
#include "core/number_text.h"
#include "core/sound.h"
#include "platform/profile_store.h"
#include "platform/saturating.h"
#include "platform/services.h"
#include "shell/global_local.h"
#include "ui/controller_context.h"
#include "ui/node.h"
#include "ui/scene.h"

namespace grumb {

namespace {
constexpr int kTopLevel = 70;
} // namespace

MiniButtonPass::MiniButtonPass(ControllerContext& context)
    : PassLvl(&context.text("PassLvl")), PassCoinTxt(&context.text("PassCoinTxt")), Slid(&context.slider("Slid")),
      PasBG(&context.node("PasBG")), ValueGrumbBox(&context.text("ValueGrumbBox")), Box(&context.node("Box")),
      Bg(&context.node("Bg")), PodsTex(&context.text("PodsTex")), Podscazka(&context.node("Podscazka")),
      PodscazkaBut(&context.node("PodscazkaBut")), Clips(context.string("Clips", "")), services_(context.services),
      store_(context.services.store), level_(store_.slot(keys::LvlRewardPass)), coins_(store_.slot(keys::PassCoin)),
      coinsNeeded_(store_.slot(keys::PassCoinMax)), hintSeen_(store_.slot(keys::Pods1)), texts_(context.texts()),
      hint_(context.textId("pass.hint")) {
    std::vector<std::string> errors;
    passCoinMax_ = readLevelSteps(context.value("PassCoinMax"), "PassCoinMax", errors);
    // A requirement of 0 would be met with no coins at all, so the level would rise on every
    // frame.
    for (const auto& step : passCoinMax_.steps)
        if (step[1] <= 0) errors.push_back("value PassCoinMax: every level needs at least one pass coin");
    for (const std::string& e : errors) context.error(e);
    context.method("Pods", [this] { Pods(); });
    context.method("PodsExit", [this] { PodsExit(); });
    coinText_.reserve(24);
}

void MiniButtonPass::link(Scene& scene, std::vector<std::string>& errors) {
    Loc = scene.require<GlobalLocal>(errors, *this);
}

void MiniButtonPass::Pods() {
    Podscazka->setActive(true);
    store_.setInt(hintSeen_, 1);
}

void MiniButtonPass::PodsExit() {
    Podscazka->setActive(false);
}

void MiniButtonPass::update(float) {
    int level = store_.getInt(level_);
    int coins = store_.getInt(coins_);
    int need = store_.getInt(coinsNeeded_);
    if (level + 1 != shownLevel_) {
        shownLevel_ = level + 1;
        PassLvl->set(NumberText(static_cast<float>(level + 1)).view());
    }
    Slid->value = static_cast<float>(coins);
    Slid->maxValue = static_cast<float>(need);
    if (coins != shownCoins_ || need != shownNeed_) {
        shownCoins_ = coins;
        shownNeed_ = need;
        coinText_.assign(NumberText(static_cast<float>(coins)).view());
        coinText_.push_back('/');
        coinText_.append(NumberText(static_cast<float>(need)).view());
        PassCoinTxt->set(coinText_);
    }

    // The level-up rule.
    need = passCoinMax(level);
    store_.setInt(coinsNeeded_, need);
    if (coins >= need) {
        coins -= need;
        store_.setInt(coins_, coins);
        level = addSaturating(level, 1);
        store_.setInt(level_, level);
        playEffect(services_, Clips);
    }

    const bool past = level >= kTopLevel;
    // Level 70 gives 0 boxes and level 73 gives 3; below 70 the count keeps its last value while
    // Box is hidden.
    valueMegaBox = past ? level - kTopLevel : valueMegaBox;
    Box->setActive(past);
    Bg->setActive(!past);
    if (valueMegaBox != shownBoxes_) {
        shownBoxes_ = valueMegaBox;
        ValueGrumbBox->set(NumberText(static_cast<float>(valueMegaBox)).view());
    }
    if (store_.getInt(hintSeen_) == 1) PodscazkaBut->setActive(false);
    // A language other than Russian falls back to English, so the hint gets one of these two
    // texts.
    const int language = Loc->GlobLoc == kRussian ? kRussian : kEnglish;
    if (language != shownLanguage_) {
        shownLanguage_ = language;
        PodsTex->set(texts_.get(hint_, language));
    }
}

} // namespace grumb
