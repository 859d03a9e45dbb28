#pragma once

#include "platform/profile_store.h"
#include "ui/controller.h"

#include <string>

namespace grumb {

class ControllerContext;
class GlobalTime;
class Log;
class Node;
class ProfileStore;

// The little badge on the main screen's calendar button: shown while the day's reward can be claimed.
class DailyBadge : public Controller {
public:
    explicit DailyBadge(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    GlobalTime* Times = nullptr;

private:
    ProfileStore& store_;
    Log& log_;
    ProfileStore::KeySlot lastClaim_;
    Node* Badge;
    // The texts last looked at, so that dates are read again only when one of them changes.
    std::string seenUnlock_;
    std::string seenTime_;
    bool first_ = true;
};

} // namespace grumb
