#pragma once

#include "platform/ad_service.h"

#include <string>

namespace grumb {

// The desktop's advertising service: no network, the game shows its own advertisements. After a short
// load an advertisement is ready; a show runs for a set time, and closing it earlier skips it. The
// advertisement panel of the scene draws the running show and closes it; the service only keeps time.
class SimulatedAdService : public AdService {
public:
    struct Timing {
        float loadSeconds = 1.5f;         // from start-up, and after each show, until the next is ready
        float rewardedSeconds = 15.0f;    // a rewarded video must run this long to count as watched
        float interstitialSeconds = 5.0f; // an interstitial can be closed after this long
    };

    void initialize(std::string_view gameId, bool testMode) override;
    bool isInitialized() const override { return initialized_; }
    bool isReady(std::string_view placement) const override;
    void show(std::string_view placement, ResultCallback done) override;

    void setTiming(const Timing& timing) { timing_ = timing; }
    const Timing& timing() const { return timing_; }
    // Advances the load and the running show by a frame's time.
    void advance(float dt);
    // Closes the running show: finished once its time has run out, skipped before that.
    void close();
    // Ends the running show as failed (a player's device losing the video, say).
    void fail();

    bool showing() const { return showing_; }
    bool rewarded() const { return rewarded_; }
    // Seconds until the running show may be closed with its reward; 0 once it may.
    float secondsLeft() const { return left_; }
    // Counts shows, so that the panel can turn to the next advertisement.
    int showCount() const { return shows_; }

private:
    void end(AdResult result);

    Timing timing_;
    bool initialized_ = false;
    bool showing_ = false;
    bool rewarded_ = false;
    float loading_ = 0.0f;
    float left_ = 0.0f;
    int shows_ = 0;
    ResultCallback done_;
};

} // namespace grumb
