#pragma once

namespace grumb {

// The screens, as held in `Navigation::NavigationInt`. Any controller may write one to navigate.
enum ScreenId : int {
    kScreenMain = 0,
    kScreenFighterList = 1,
    kScreenProfile = 2,
    kScreenIconChoice = 3,
    kScreenFighterDetails = 4,
    kScreenNameEntry = 5,
    kScreenBoxInfo = 6,
    kScreenStore = 7,
    kScreenColorChoice = 8,
    kScreenPass = 9,
    kScreenUpdateNotice = 10,
    kScreenDailyRewards = 11,
};
inline constexpr int kScreenCount = 12;

// The interface language, as stored under "Local" and held in `GlobalLocal::GlobLoc`.
inline constexpr int kRussian = 1;
inline constexpr int kEnglish = 2;
inline constexpr bool isKnownLanguage(int language) {
    return language == kRussian || language == kEnglish;
}

} // namespace grumb
