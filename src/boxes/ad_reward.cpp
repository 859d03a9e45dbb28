/*
 * Drives four rewarded-advertisement slots and the cool-down display of the first three. An owner
 * calls request(), update() turns the request into a show, the show's callback sets adCompleted,
 * and update() then marks the slot Finished until the owner sets it idle again. Slots 0 to 2 also
 * have one-second timers that move their cool-down figures, which update() draws. Finished slots
 * among these three are mirrored into the profile by lateUpdate() and read back by start(), so a
 * reward outlives a restart.
 */
#include "boxes/ad_reward.h"

#include "core/keys.h"
#include "core/number_text.h"
#include "platform/profile_store.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "ui/controller_context.h"
#include "ui/node.h"

#include <fmt/format.h>

#include <string>

namespace grumb {

namespace {
constexpr std::string_view kRewardedPlacement = "rewardedVideo";
constexpr std::string_view kInterstitialPlacement = "video";
constexpr float kCoverAlpha = 0.6f;
// A stored opening count above this is read as kStoredCountFallback.
constexpr int kStoredCountLimit = 11;
constexpr int kStoredCountFallback = 10;

template <typename T>
void fillFrom(ControllerContext& context, std::string_view field, std::array<T*, ADReward::kCoolingSlots>& out,
              T* (*part)(Node&)) {
    const std::vector<Node*> nodes = context.nodeList(field);
    if (nodes.size() != out.size())
        context.error(fmt::format("field {}: needs one node for each of the three slots", field));
    for (size_t i = 0; i < out.size(); ++i) {
        Node* n = i < nodes.size() ? nodes[i] : nullptr;
        T* component = n ? part(*n) : nullptr;
        if (!component) {
            context.error(fmt::format("field {}: a slot's node lacks the needed component", field));
            static T fallback;
            component = &fallback;
        }
        out[i] = component;
    }
}
} // namespace

ADReward::ADReward(ControllerContext& context)
    : activAd(context.integer("activAd", 1) != 0), services_(context.services), store_(context.services.store) {
    fillFrom<ImageComponent>(context, "AdBlock", AdBlock, [](Node& n) { return n.image.get(); });
    fillFrom<ImageComponent>(context, "AdBlockImageZabl", AdBlockImageZabl, [](Node& n) { return n.image.get(); });
    fillFrom<TextComponent>(context, "AdText", AdText, [](Node& n) { return n.text.get(); });
    const std::vector<Node*> textNodes = context.nodeList("AdText");
    for (size_t i = 0; i < textNodes_.size() && i < textNodes.size(); ++i) textNodes_[i] = textNodes[i];
    // The callback carries a result but no slot number; update() finds the slot by its Showing
    // state.
    show = [this](AdResult result) { adFinished(result); };
}

ADReward::~ADReward() {
    // Each pending timer holds `this`, so none may remain once the object is gone.
    services_.timers.cancelAll(this);
}

void ADReward::start() {
    services_.ads.initialize(services_.settings.adGameId, false);
    // Starts one self-renewing timer chain per slot. A second call to start() would add further
    // chains and make the countdown run at double speed.
    for (size_t k = 0; k < kCoolingSlots; ++k) coolDownStep(k);
    // A stored 14 comes back as 10 and a stored 11 stays 11, so at least four more openings are
    // needed to reach the 15 that bring an interstitial.
    const int stored = store_.getInt(keys::AdFullImageBox);
    AdFullImageBox = stored > kStoredCountLimit ? kStoredCountFallback : stored;
    // Advertisements watched to the end before the game last closed, not yet paid by the store.
    keptOwed_ = store_.getInt(keys::AdRewardsOwed);
    // Bit k stands for slot k: a stored 5 (binary 101) makes slots 0 and 2 Finished.
    for (int k = 0; k < kCoolingSlots; ++k)
        if (keptOwed_ & (1 << k)) idAds[static_cast<size_t>(k)] = Finished;
}

void ADReward::coolDownStep(size_t slot) {
    AdTime[slot] -= 1.0f;
    AdTimeSec[slot] -= 1.0f;
    AdTemeRezerw[slot] += 1.0f;
    services_.timers.after(this, 1.0f, [this, slot] { coolDownStep(slot); });
}

void ADReward::request(int slot) {
    // A slot whose advertisement was watched to the end keeps its reward until its owner pays it.
    for (int k = 0; k < kSlots; ++k) {
        int& state = idAds[static_cast<size_t>(k)];
        if (state != Finished) state = k == slot ? Requested : Idle;
    }
}

void ADReward::lateUpdate() {
    // The store's rewards are paid when the store is next open: until then they are owed in the profile.
    int owed = 0;
    for (int k = 0; k < kCoolingSlots; ++k)
        if (idAds[static_cast<size_t>(k)] == Finished) owed |= 1 << k;
    // The profile is written only when the set of owed slots changes, including when an owner sets
    // a paid slot idle. Slot 3 is not part of the mask.
    if (owed == keptOwed_) return;
    keptOwed_ = owed;
    store_.setInt(keys::AdRewardsOwed, owed);
}

void ADReward::showCoolDown(size_t k) {
    AdTimes[k] = AdTemeRezerw[k] / kCoolDownSeconds;
    AdBlock[k]->fillAmount = AdTimes[k];
    // The countdown is composed only when a figure changes.
    if (!shownOnce_[k] || shownMin_[k] != AdTimeMin[k] || shownSec_[k] != AdTimeSec[k]) {
        // Needed because the remembered figures start at zero: a first countdown of zeros would
        // otherwise count as already shown.
        shownOnce_[k] = true;
        shownMin_[k] = AdTimeMin[k];
        shownSec_[k] = AdTimeSec[k];
        std::string text(NumberText(AdTimeMin[k]).view());
        text.append(" : ").append(NumberText(AdTimeSec[k]).view());
        AdText[k]->set(text);
    }
}

void ADReward::update(float) {
    if (activAd) {
        for (size_t k = 0; k < kCoolingSlots; ++k) {
            showCoolDown(k);
            // The owner's 1 becomes 2 here at once, so the 30 seconds are loaded a single time per
            // grant.
            if (AdZabloc[k] == 1.0f) {
                AdTime[k] = kCoolDownSeconds;
                AdTemeRezerw[k] = 0.0f;
                AdZabloc[k] = 2.0f;
                AdTimeSec[k] = kCoolDownSeconds;
                AdTimeMin[k] = 0.0f;
            }
            // The exact comparison relies on AdTime being loaded with 30 and lowered in steps of
            // exactly 1; another step size must still land on 0.
            if (AdZabloc[k] == 2.0f && AdTime[k] == 0.0f) {
                AdZabloc[k] = 0.0f;
                AdTimes[k] = 1.0f;
                AdTemeRezerw[k] = kCoolDownSeconds;
            }
            const bool locked = AdZabloc[k] == 1.0f || AdZabloc[k] == 2.0f;
            AdBlockImageZabl[k]->color = {1.0f, 1.0f, 1.0f, locked ? kCoverAlpha : 0.0f};
            AdBlock[k]->color.a = locked ? 1.0f : 0.0f;
            AdText[k]->setColor({1.0f, 1.0f, 1.0f, locked ? 1.0f : 0.0f});
            // Text colours are drawn opaque: the node's opacity hides the countdown too.
            if (textNodes_[k]) textNodes_[k]->opacity = locked ? 1.0f : 0.0f;
        }
    }
    AdService& ads = services_.ads;
    for (size_t k = 0; k < kSlots; ++k) {
        if (idAds[k] != Requested || !ads.isReady(kRewardedPlacement) || !ads.isInitialized()) continue;
        idAds[k] = Showing;
        ads.show(kRewardedPlacement, show);
    }
    if (adCompleted)
        for (int& state : idAds)
            if (state == Showing) state = Finished;
    if (AdFullImageBox >= kOpeningsPerInterstitial && ads.isReady(kInterstitialPlacement)) {
        // Reset before the show, so the next frame does not ask again. The null callback keeps
        // this result away from adCompleted.
        AdFullImageBox = 0;
        ads.show(kInterstitialPlacement, nullptr);
    }
}

} // namespace grumb
