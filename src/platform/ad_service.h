#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace grumb {

// How a shown advertisement ended.
enum class AdResult { Finished, Skipped, Failed };

// The advertising service: rewarded and interstitial videos by placement ("rewardedVideo", "video").
// A show's result arrives through its callback between frames.
class AdService {
public:
    using ResultCallback = std::function<void(AdResult)>;

    virtual ~AdService() = default;
    virtual void initialize(std::string_view gameId, bool testMode) = 0;
    virtual bool isInitialized() const = 0;
    virtual bool isReady(std::string_view placement) const = 0;
    // Shows a placement; `done` (may be empty) receives the result.
    virtual void show(std::string_view placement, ResultCallback done) = 0;
};

} // namespace grumb
