/*
 * Times one advertisement at a time: initialize() starts the load, advance() counts down either
 * the running show or the load, and close() and fail() both go through end(), which starts the
 * next load.
 */
#include "platform/simulated_ad_service.h"

namespace grumb {

void SimulatedAdService::initialize(std::string_view, bool) {
    // A repeated call must not restart the load.
    if (initialized_) return;
    initialized_ = true;
    loading_ = timing_.loadSeconds;
}

bool SimulatedAdService::isReady(std::string_view) const {
    return initialized_ && !showing_ && loading_ <= 0.0f;
}

void SimulatedAdService::show(std::string_view placement, ResultCallback done) {
    if (!isReady(placement)) {
        if (done) done(AdResult::Failed);
        return;
    }
    showing_ = true;
    rewarded_ = placement != "video";
    left_ = rewarded_ ? timing_.rewardedSeconds : timing_.interstitialSeconds;
    done_ = std::move(done);
    ++shows_;
}

void SimulatedAdService::advance(float dt) {
    if (showing_) {
        left_ = left_ > dt ? left_ - dt : 0.0f;
    } else if (loading_ > 0.0f) {
        loading_ -= dt;
    }
}

void SimulatedAdService::close() {
    if (showing_) end(left_ <= 0.0f ? AdResult::Finished : AdResult::Skipped);
}

void SimulatedAdService::fail() {
    if (showing_) end(AdResult::Failed);
}

void SimulatedAdService::end(AdResult result) {
    showing_ = false;
    left_ = 0.0f;
    loading_ = timing_.loadSeconds;
    // The state is reset and the callback moved out before the call, so the callback sees the show
    // as over.
    ResultCallback done = std::move(done_);
    done_ = nullptr;
    if (done) done(result);
}

} // namespace grumb
