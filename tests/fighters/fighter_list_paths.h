#pragma once

#include <string>

namespace grumb::testing {

// Where the fighter list and its cards sit in the scene.
inline const std::string kFighterListArea = "Canvas/Screens/ScrollGrumbers/DragArea";
inline const std::string kFighterList = kFighterListArea + "/List";
inline const std::string kFightersButton = "Canvas/Screens/НачальноеМеню/Menu/Fighters";

// A part of a fighter's card in the owned section, e.g. ownedCard("НачалВоин_1", "Open").
inline std::string ownedCard(const std::string& fighterId, const std::string& part = "") {
    return kFighterList + "/Card_" + fighterId + (part.empty() ? "" : "/Face/" + part);
}
// A part of a fighter's card in the locked section.
inline std::string lockedCard(const std::string& fighterId, const std::string& part = "") {
    return kFighterList + "/LockedCard_" + fighterId + (part.empty() ? "" : "/Face/" + part);
}

} // namespace grumb::testing
