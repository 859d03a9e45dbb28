/*
 * Keeps at most one callback pending: show() stores it, and finish() hands it the result the test
 * chose.
 */
#include "platform/scripted_ad_service.h"

namespace grumb {

void ScriptedAdService::initialize(std::string_view id, bool test) {
    initialized = true;
    gameId.assign(id);
    testMode = test;
}

bool ScriptedAdService::isReady(std::string_view placement) const {
    return placement == "video" ? interstitialReady : rewardedReady;
}

void ScriptedAdService::show(std::string_view placement, ResultCallback done) {
    shown.emplace_back(placement);
    running_ = std::move(done);
}

bool ScriptedAdService::finish(AdResult result) {
    if (!running_) return false;
    // Taken out before the call, so a callback that starts another show does not lose its new
    // callback.
    ResultCallback done = std::move(running_);
    running_ = nullptr;
    done(result);
    return true;
}

} // namespace grumb
