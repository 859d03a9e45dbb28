#pragma once

#include "platform/ad_service.h"

#include <string>
#include <vector>

namespace grumb {

// An advertising service for tests: readiness is set by hand, every show is recorded, and the test
// ends the running show with the result it wants.
class ScriptedAdService : public AdService {
public:
    void initialize(std::string_view gameId, bool testMode) override;
    bool isInitialized() const override { return initialized; }
    bool isReady(std::string_view placement) const override;
    void show(std::string_view placement, ResultCallback done) override;

    // Ends the running show with a result; false when none is running.
    bool finish(AdResult result);

    bool initialized = false;
    bool rewardedReady = true;
    bool interstitialReady = true;
    std::string gameId;
    bool testMode = true;
    std::vector<std::string> shown; // placements, in the order shown

private:
    ResultCallback running_;
};

} // namespace grumb
