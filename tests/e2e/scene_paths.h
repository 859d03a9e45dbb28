#pragma once

namespace grumb::e2e {

// Scripting paths of the main screen, as the README documents them for anyone who scripts the game.
inline constexpr const char* kTapArea = "Canvas/Screens/НачальноеМеню/TapArea";
inline constexpr const char* kTokenCounterText = "Canvas/Counters/ПоказательЖетонов/Показатель жетонов/Text";
// The back button, hidden while the main screen is shown.
inline constexpr const char* kBackButton = "Canvas/КнопкаНазад";

} // namespace grumb::e2e
