#pragma once

#include <string>

namespace grumb {

// "Point" + level + "GP" + season + "Free" (or "Pass"): the claim state of one slot of a pass level.
// Built when a cell starts or the season changes, never while a frame runs.
std::string passRewardStateKey(int level, int season, bool paid);

} // namespace grumb
