/*
 * Builds the profile store's key texts from tier prefixes, numbers and suffixes. The fighter, tier
 * and statistics tables are function-local statics filled on first use, so later calls hand out
 * references into the same strings and compose nothing. Lookups by tier and number or by id return
 * pointers into the one fighter table. KeyBuilder appends text and digits to a fixed buffer
 * instead, and passGoldKey makes a new string per call.
 */
#include "core/keys.h"

#include <fmt/format.h>

#include <charconv>

namespace grumb::keys {

namespace {
constexpr std::array<std::string_view, kTierCount> kPrefixes = {"НачалВоин", "РедкийВоин", "СверхВоин", "ЭпикВоин",
                                                                "МифичВоин", "ЛегенВоин",  "ХромВоин"};
// Indexed by FighterKey, so the order must match the enum; a swapped pair would read and write the
// wrong saved values. MaxOpet and MAXopet are separate keys that differ by case alone.
constexpr std::array<std::string_view, static_cast<size_t>(FighterKey::Count)> kSuffixes = {
    "Activate", "Jet",      "Man",     "Gem",     "Trofei", "LvlTrofei",       "Rang",
    "Lvl",      "RealOpet", "MaxOpet", "MAXopet", "Star",   "ActivesPassCoin", "TimePass"};

std::array<std::string, kTierCount> numberedKeys(std::string_view base) {
    std::array<std::string, kTierCount> out;
    for (int t = 0; t < kTierCount; ++t) out[static_cast<size_t>(t)] = fmt::format("{}{}", base, t + 1);
    return out;
}
} // namespace

std::string_view suffix(FighterKey key) {
    return kSuffixes[static_cast<size_t>(key)];
}

std::string_view tierPrefix(int tier) {
    return tier >= 1 && tier <= kTierCount ? kPrefixes[static_cast<size_t>(tier - 1)] : std::string_view();
}

// Tier 1's numbers come before tier 2's, so tier 2 number 1 gets index 12. The tier sizes must add
// up to kFighterCount (12+4+5+7+7+5+5 = 45), since they drive the writes to out[i].
const std::array<Fighter, kFighterCount>& fighters() {
    static const std::array<Fighter, kFighterCount> table = [] {
        std::array<Fighter, kFighterCount> out;
        size_t i = 0;
        for (int tier = 1; tier <= kTierCount; ++tier) {
            for (int number = 1; number <= tierSize(tier); ++number, ++i) {
                Fighter& f = out[i];
                f.tier = tier;
                f.number = number;
                f.index = static_cast<int>(i);
                f.id = fmt::format("{}_{}", tierPrefix(tier), number);
                for (size_t k = 0; k < kSuffixes.size(); ++k) f.keys[k] = f.id + std::string(kSuffixes[k]);
            }
        }
        return out;
    }();
    return table;
}

const Fighter* fighter(int tier, int number) {
    if (tier < 1 || tier > kTierCount || number < 1 || number > tierSize(tier)) return nullptr;
    int index = number - 1;
    // Skips the lower tiers: tier 3 number 2 gives 1 + 12 + 4 = 17.
    for (int t = 1; t < tier; ++t) index += tierSize(t);
    return &fighters()[static_cast<size_t>(index)];
}

const Fighter* fighterById(std::string_view id) {
    for (const Fighter& f : fighters())
        if (f.id == id) return &f;
    return nullptr;
}

// The tier must be 1..kTierCount; it is used as an index without a check.
const std::string& rareKey(int tier) {
    static const auto table = numberedKeys("Rare");
    return table[static_cast<size_t>(tier - 1)];
}

const std::string& starRarsKey(int tier) {
    static const auto table = numberedKeys("StarRars");
    return table[static_cast<size_t>(tier - 1)];
}

const std::string& statisticsKey(int slot) {
    static const std::array<std::string, kStatisticsCount> table = [] {
        std::array<std::string, kStatisticsCount> out;
        for (int i = 0; i < kStatisticsCount; ++i) out[static_cast<size_t>(i)] = fmt::format("Statistika_{}", i + 1);
        return out;
    }();
    return table[static_cast<size_t>(slot)];
}

std::string passGoldKey(int season) {
    return fmt::format("GrumbPass{}Gold", season);
}

KeyBuilder& KeyBuilder::text(std::string_view s) {
    // Text beyond the space left is cut without notice, so a key must fit in 128 characters in
    // all.
    const size_t n = std::min(s.size(), buffer_.size() - length_);
    s.copy(buffer_.data() + length_, n);
    length_ += n;
    return *this;
}

KeyBuilder& KeyBuilder::number(int value) {
    const auto [end, ec] = std::to_chars(buffer_.data() + length_, buffer_.data() + buffer_.size(), value);
    // When the digits don't fit, the length stays and the number is left out whole.
    if (ec == std::errc()) length_ = static_cast<size_t>(end - buffer_.data());
    return *this;
}

} // namespace grumb::keys
