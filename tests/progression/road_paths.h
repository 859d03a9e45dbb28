#pragma once

#include <string>

namespace grumb::testing {

// Where the trophy road's widget and the reward hub's panels sit in the scene.
inline const std::string kRoadClaim = "Canvas/Screens/НачальноеМеню/Road/Claim";
inline const std::string kRoadWidget = "Canvas/Screens/НачальноеМеню/Road";
inline const std::string kCoinPanel = "Canvas/RewardPanels/RewardMani";
inline const std::string kCoinPanelClaim = kCoinPanel + "/Panel/Claim";
inline const std::string kBonusPanel = "Canvas/RewardPanels/RewardBonus";
inline const std::string kBonusPanelClaim = kBonusPanel + "/Panel/Claim";
inline const std::string kPicker = "Canvas/RewardPanels/RewerPointObj";
inline const std::string kFighterPanel = "Canvas/BoxOpening/LnewGrumb";
inline const std::string kFighterPanelClose = kFighterPanel + "/Close";
inline const std::string kGrantSkip = "Canvas/BoxOpening/Lpoint/Skip";

// The press area of a fighter's picker entry.
inline std::string pickerEntry(const std::string& fighterId) {
    return kPicker + "/List/Entry_" + fighterId + "/Spase/Press";
}

} // namespace grumb::testing
