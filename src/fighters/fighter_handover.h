#pragma once

#include <string>

namespace grumb {

// What the fighter cards hand on through fields: the fighter pressed last, for the details screen
// (its tier, its number and its FighterId, the name of its portrait), and the flag that a card
// changed a fighter's "Star" key, which the collection counter reads to recount the fighters at
// level 9 and then clears.
struct FighterHandover {
    int Rage = 0;
    int GrumbID = 0;
    std::string BrString;
    bool reStar = false;
};

} // namespace grumb
