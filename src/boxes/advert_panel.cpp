/*
 * Shows the simulated service's advertisements on a full-screen panel. The constructor reads the
 * adverts and timings from the scene and hands the timings to the service. From then on the
 * service owns the state: update() advances it, copies its showing flag to the panel, and rewrites
 * the advert or the countdown only when the show number, language or whole second differs from
 * what was last drawn. The close button only passes the request on to the service.
 */
#include "boxes/advert_panel.h"

#include "base/ids.h"
#include "core/number_text.h"
#include "platform/services.h"
#include "platform/simulated_ad_service.h"
#include "shell/global_local.h"
#include "ui/controller_context.h"
#include "ui/node.h"
#include "ui/scene.h"

#include <algorithm>
#include <cmath>

namespace grumb {

// The cast gives null when another advertising service is running; service_ is then the sign for
// update() and Close() to leave the service alone.
AdvertPanel::AdvertPanel(ControllerContext& context)
    : service_(dynamic_cast<SimulatedAdService*>(&context.services.ads)), texts_(context.texts()),
      Panel(&context.node("Panel")), Poster(&context.image("Poster")), Headline(&context.text("Headline")),
      Tagline(&context.text("Tagline")), Label(&context.text("Label")), Countdown(&context.text("Countdown")),
      CloseLook(&context.image("CloseLook")), labelText_(context.textId("ads.label")),
      rewardInText_(context.textId("ads.reward_in")), closeInText_(context.textId("ads.close_in")),
      earnedText_(context.textId("ads.reward_earned")), closeNowText_(context.textId("ads.close_now")),
      closedPicture_(context.string("CloseWaiting", "btn_close")),
      readyPicture_(context.string("CloseReady", "btn_close")) {
    const std::vector<std::string> posters = context.stringList("Posters");
    const std::vector<std::string> headlines = context.stringList("Headlines");
    const std::vector<std::string> taglines = context.stringList("Taglines");
    if (posters.empty() || posters.size() != headlines.size() || posters.size() != taglines.size())
        context.error("values Posters, Headlines, Taglines: one headline and one tagline for each poster");
    // Stops at the shortest list, so no advert is built from a missing entry: three posters with
    // two headlines are reported and give at most two adverts.
    for (size_t i = 0; i < posters.size() && i < headlines.size() && i < taglines.size(); ++i)
        adverts_.push_back({posters[i], context.textId(headlines[i]), context.textId(taglines[i])});
    // Read whichever service runs, so that the scene is checked the same way in tests.
    SimulatedAdService::Timing timing;
    timing.loadSeconds = context.number("LoadSeconds", timing.loadSeconds);
    timing.rewardedSeconds = context.number("RewardedSeconds", timing.rewardedSeconds);
    timing.interstitialSeconds = context.number("InterstitialSeconds", timing.interstitialSeconds);
    // Loading may take no time at all, but both showing times must be above zero.
    if (timing.loadSeconds < 0.0f || timing.rewardedSeconds <= 0.0f || timing.interstitialSeconds <= 0.0f)
        context.error("values LoadSeconds, RewardedSeconds, InterstitialSeconds: need positive times");
    if (service_) service_->setTiming(timing);
    countdown_.reserve(64);
    // Room for the longest text each element shows, so that showing another advert allocates nothing.
    const auto reserveLongest = [this](TextComponent& text, auto ids) {
        // Starts from the text already in the scene and takes the longer of the two languages for
        // every id, so a language switch is covered as well.
        size_t longest = text.markup.size();
        for (TextId id : ids)
            for (int language : {kRussian, kEnglish}) longest = std::max(longest, texts_.get(id, language).size());
        text.markup.reserve(longest);
    };
    std::vector<TextId> headlineIds, taglineIds;
    for (const Advert& advert : adverts_) {
        headlineIds.push_back(advert.headline);
        taglineIds.push_back(advert.tagline);
    }
    reserveLongest(*Headline, headlineIds);
    reserveLongest(*Tagline, taglineIds);
    reserveLongest(*Label, std::vector<TextId>{labelText_});
    Countdown->markup.reserve(countdown_.capacity());
    context.method("Close", [this] { Close(); });
}

void AdvertPanel::link(Scene& scene, std::vector<std::string>& errors) {
    Loc = scene.require<GlobalLocal>(errors, *this);
}

// Does not hide the panel itself; update() does that once the service no longer reports a showing
// advertisement.
void AdvertPanel::Close() {
    if (service_) service_->close();
}

// Called from update() only after service_ was found non-null, and it needs Loc from link(). A
// language outside the known two is shown in English.
void AdvertPanel::showAdvert() {
    const int language = isKnownLanguage(Loc->GlobLoc) ? Loc->GlobLoc : kEnglish;
    if (!adverts_.empty()) {
        // Adverts take turns by show number: with three adverts, shows 1, 2, 3 and 4 use entries
        // 0, 1, 2 and 0.
        const Advert& advert = adverts_[static_cast<size_t>(service_->showCount() - 1) % adverts_.size()];
        if (Poster->picture != advert.poster) Poster->picture = advert.poster;
        Headline->set(texts_.get(advert.headline, language));
        Tagline->set(texts_.get(advert.tagline, language));
    }
    Label->set(texts_.get(labelText_, language));
    shownShow_ = service_->showCount();
    shownLanguage_ = language;
    // No running countdown gives -1, so showCountdown() must compose its line again, even if the
    // new show or language starts on the same second.
    shownSeconds_ = -1;
}

void AdvertPanel::showCountdown() {
    // Whole seconds, rounded up, so that "1" is shown until the very end.
    const int seconds = static_cast<int>(std::ceil(service_->secondsLeft()));
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    countdown_.clear();
    if (seconds > 0) {
        const NumberText number(static_cast<float>(seconds));
        texts_.format(countdown_, service_->rewarded() ? rewardInText_ : closeInText_, shownLanguage_, {number.view()});
    } else {
        countdown_ = texts_.get(service_->rewarded() ? earnedText_ : closeNowText_, shownLanguage_);
    }
    Countdown->set(countdown_);
    // The button's look follows the same test as the text, so both switch in the same frame.
    const std::string& look = seconds > 0 ? closedPicture_ : readyPicture_;
    if (CloseLook->picture != look) CloseLook->picture = look;
}

void AdvertPanel::update(float dt) {
    if (!service_) {
        Panel->setActive(false);
        return;
    }
    // Advancing comes first, so the showing flag, show number and time left read below belong to
    // this frame.
    service_->advance(dt);
    const bool showing = service_->showing();
    Panel->setActive(showing);
    if (!showing) return;
    // Must come before showCountdown(), which uses the shownLanguage_ and the cleared
    // shownSeconds_ set by showAdvert().
    if (shownShow_ != service_->showCount() || shownLanguage_ != Loc->GlobLoc) showAdvert();
    showCountdown();
}

} // namespace grumb
