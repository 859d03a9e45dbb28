#pragma once

#include "core/keys.h"
#include "ui/text_table.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace grumb {

// The fighters' display names and class labels from the text tables (fighters.json), under
// "<FighterId>.name" and "<FighterId>.class". The ids are resolved once, so a look-up costs an index.
class FighterTexts {
public:
    explicit FighterTexts(const TextTable& texts);

    // The ids the tables lack, for the owner to report as start-up errors.
    const std::vector<std::string>& missing() const { return missing_; }

    // Empty for an unknown fighter or a language other than Russian and English.
    std::string_view name(int tier, int number, int language) const;
    std::string_view classLabel(int tier, int number, int language) const;

private:
    std::string_view lookUp(const std::array<TextId, keys::kFighterCount>& ids, int tier, int number,
                            int language) const;

    const TextTable& texts_;
    std::array<TextId, keys::kFighterCount> names_{};
    std::array<TextId, keys::kFighterCount> classes_{};
    std::vector<std::string> missing_;
};

} // namespace grumb
