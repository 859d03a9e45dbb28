#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// Every key of the profile store, in one place. Per-fighter and per-tier keys are built once, so
// nothing composes key text while a frame runs.
namespace grumb::keys {

inline constexpr std::string_view RealJeton = "RealJeton";
inline constexpr std::string_view RealMani = "RealMani";
inline constexpr std::string_view RealGems = "RealGems";
inline constexpr std::string_view RealStarJeton = "RealStarJeton";
inline constexpr std::string_view DoublerCharges = "2xJeton";
inline constexpr std::string_view StartGame = "StartGame";
inline constexpr std::string_view PlayerName = "PlayerName";
inline constexpr std::string_view ColorName = "ColorName";
inline constexpr std::string_view IdIconsTaps = "IdIconsTaps";
inline constexpr std::string_view PlayerLevel = "Lvl";
inline constexpr std::string_view PlayerExperience = "Opet";
inline constexpr std::string_view PlayerExperienceMax = "maxOpet";
inline constexpr std::string_view Luck = "GloobLoocShans";
inline constexpr std::string_view AdFullImageBox = "AdFullImageBox";
// Bits 0..2: the capsule, coin and gem advertisements watched to the end and not yet paid (see ADReward).
inline constexpr std::string_view AdRewardsOwed = "AdRewardsOwed";
inline constexpr std::string_view LvlReawerd = "LvlReawerd";
// Rewards of the hub already given by their source and not yet credited (see RewardTrofei).
inline constexpr std::string_view PendingMani = "PendingMani";
inline constexpr std::string_view PendingBonus = "PendingBonus";
inline constexpr std::string_view PendingBonusTips = "PendingBonusTips";
inline constexpr std::string_view PendingPoint = "PendingPoint";
// Boxes, big boxes and mega boxes given and waiting for the running opening to end (see OpenBox).
inline constexpr std::string_view BoxSkoc = "BoxSkoc";
inline constexpr std::string_view BidBoxSkoc = "BidBoxSkoc";
inline constexpr std::string_view MegaBoxSkoc = "MegaBoxSkoc";
// The opening that runs, from its payment or claim until its summary closes (see OpeningRecord).
inline constexpr std::string_view OpeningRun = "OpeningRun";
// Tapped tokens still flying to the counter; credited at the next start (see Game).
inline constexpr std::string_view JetonFlying = "JetonFlying";
inline constexpr std::string_view LvlGrumbPass = "LvlGrumbPass";
inline constexpr std::string_view LvlRewardPass = "LvlRewardPass";
inline constexpr std::string_view PassCoin = "PassCoin";
inline constexpr std::string_view PassCoinMax = "PassCoinMax";
// Star-pass coins collected and still flying to the pass (see Navigation).
inline constexpr std::string_view PassCoinFlying = "PassCoinFlying";
inline constexpr std::string_view FreeAnims = "FreeAnims";
inline constexpr std::string_view PassAnims = "PassAnims";
inline constexpr std::string_view BustGrumbPass = "BustGrumbPass";
inline constexpr std::string_view Pods1 = "Pods1";
inline constexpr std::string_view DayRewordes = "DayRewordes";
inline constexpr std::string_view StarCoinValueDay = "StarCoinValueDay";
inline constexpr std::string_view LastClaimDay = "LastClaimDay";
inline constexpr std::string_view Local = "Local";
inline constexpr std::string_view Song = "Song";
inline constexpr std::string_view SongSfx = "SongSfx";
// The last season and event calendar the maker's server published (its document; see GlobalTime).
inline constexpr std::string_view PublishedCalendar = "PublishedCalendar";

// The season the game runs while no calendar was ever received; start-up puts the pass back to it
// (or to the published season, see Game).
inline constexpr int kCurrentSeason = 4;

inline constexpr int kFighterCount = 45;
inline constexpr int kTierCount = 7;
inline constexpr int kStatisticsCount = 8;

// The slots of the player's statistics counters (ProfilStation::StatiProgres), stored under
// "Statistika_<slot + 1>".
enum StatisticSlot : size_t {
    kBoxesStat = 0,
    kBigBoxesStat = 1,
    kMegaBoxesStat = 2,
    kCapsulesStat = 3,
    kCoinsStat = 4,
    kGemsStat = 5,
    kTokensStat = 6,
    kStarTokensStat = 7,
};
static_assert(kStarTokensStat + 1 == kStatisticsCount);
// The slot counting openings of a box kind: 1 box, 2 big box, 3 mega box, 4 capsule.
inline constexpr size_t openedStat(int boxKind) {
    return static_cast<size_t>(boxKind - 1) + kBoxesStat;
}

// Per-fighter suffixes; the key is the fighter's id followed directly by the suffix.
enum class FighterKey {
    Activate,
    Jet,
    Man,
    Gem,
    Trofei,
    LvlTrofei,
    Rang,
    Lvl,
    RealOpet,
    MaxOpet,
    MAXopet,
    Star,
    ActivesPassCoin,
    TimePass,
    Count
};

std::string_view suffix(FighterKey key);

struct Fighter {
    int tier = 1;   // 1..7
    int number = 1; // one-based within the tier
    int index = 0;  // 0..44 in roster order
    std::string id; // e.g. "НачалВоин_1"
    std::array<std::string, static_cast<size_t>(FighterKey::Count)> keys;

    const std::string& key(FighterKey k) const { return keys[static_cast<size_t>(k)]; }
};

// Tier prefixes and sizes, tier 1 first.
std::string_view tierPrefix(int tier);
inline constexpr std::array<int, kTierCount> kTierSizes = {12, 4, 5, 7, 7, 5, 5};
inline int tierSize(int tier) {
    return tier >= 1 && tier <= kTierCount ? kTierSizes[static_cast<size_t>(tier - 1)] : 0;
}

// The 45 fighters in roster order: tier 1 to 7, numbers ascending.
const std::array<Fighter, kFighterCount>& fighters();
// A fighter by tier and number; nullptr when there is no such fighter.
const Fighter* fighter(int tier, int number);
// A fighter by id; nullptr when unknown.
const Fighter* fighterById(std::string_view id);

// "Rare1".."Rare7": owned fighters of a tier that can still receive power points.
const std::string& rareKey(int tier);
// "StarRars1".."StarRars7": fighters of a tier at power level 9.
const std::string& starRarsKey(int tier);
// "Statistika_1".."Statistika_8" for slots 0..7.
const std::string& statisticsKey(int slot);
// "GrumbPass" + season + "Gold".
std::string passGoldKey(int season);

// Composes keys with numbers into a fixed buffer, without allocating.
class KeyBuilder {
public:
    KeyBuilder& text(std::string_view s);
    KeyBuilder& number(int value);
    std::string_view view() const { return {buffer_.data(), length_}; }
    void clear() { length_ = 0; }

private:
    std::array<char, 128> buffer_{};
    size_t length_ = 0;
};

} // namespace grumb::keys
