/*
 * Composes the profile key of a pass slot: level 12, season 1, free gives "Point12GP1Free".
 */
#include "progression/pass_keys.h"

#include "core/keys.h"

namespace grumb {

std::string passRewardStateKey(int level, int season, bool paid) {
    keys::KeyBuilder key;
    key.text("Point").number(level).text("GP").number(season).text(paid ? "Pass" : "Free");
    return std::string(key.view());
}

} // namespace grumb
