/*
 * Shows or hides the calendar badge by comparing the stored unlock moment with the server time,
 * both kept as text. Dates are parsed only when one of the texts differs from the last look.
 */
#include "core/daily_badge.h"

#include "core/daily_clock.h"
#include "core/keys.h"
#include "online/global_time.h"
#include "platform/profile_store.h"
#include "platform/services.h"
#include "ui/controller_context.h"
#include "ui/node.h"
#include "ui/scene.h"

namespace grumb {

DailyBadge::DailyBadge(ControllerContext& context)
    : store_(context.services.store), log_(context.services.log), lastClaim_(store_.slot(keys::LastClaimDay)),
      Badge(&context.node("Badge")) {}

void DailyBadge::link(Scene& scene, std::vector<std::string>& errors) {
    Times = scene.require<GlobalTime>(errors, *this);
}

void DailyBadge::update(float) {
    const std::string& unlock = store_.getString(lastClaim_);
    // `first_` is needed because the remembered texts begin empty: two empty inputs would
    // otherwise look unchanged and the badge would never be set.
    if (!first_ && unlock == seenUnlock_ && Times->Time == seenTime_) return;
    first_ = false;
    // Copied before the mending below, so a rewritten unlock differs from it on the next update
    // and is evaluated again.
    seenUnlock_ = unlock;
    seenTime_ = Times->Time;
    const std::optional<DateTime> now = parseDateTime(Times->Time);
    // A far unlock is mended here too: the calendar screen may not be opened for days.
    const std::optional<DateTime> usable = daily::mendFarUnlock(store_, log_, daily::parseDayFirst(unlock), now);
    Badge->setActive(daily::claimable(usable, now));
}

} // namespace grumb
