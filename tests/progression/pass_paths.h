#pragma once

#include <string>

namespace grumb::testing {

// Where the season pass, its cells, the mini pass button and the star pass sit in the scene.
inline const std::string kPassScreen = "Canvas/Screens/GrumbPass";
inline const std::string kPassCells = kPassScreen + "/Scroll/Content";
inline const std::string kMiniPass = "Canvas/GrumbPassMini";
inline const std::string kStarPass = "Canvas/Screens/ИнформацияВоина2/StarPass";
inline const std::string kStarLog = kStarPass + "/Panel/Log";

// A cell of a level (0..71) and its slot: "Free" or "Pass".
inline std::string passCell(int level) {
    return kPassCells + "/Пункт (" + std::to_string(level) + ")";
}
inline std::string passSlot(int level, const char* slot) {
    return passCell(level) + "/" + slot;
}

} // namespace grumb::testing
