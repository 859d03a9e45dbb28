/*
 * Resolves the fighters' name and class text ids once at construction and answers later look-ups
 * by roster index. Both public look-ups share lookUp and differ in the id array they pass.
 */
#include "fighters/fighter_names.h"

#include "base/ids.h"

namespace grumb {

FighterTexts::FighterTexts(const TextTable& texts) : texts_(texts) {
    for (const keys::Fighter& f : keys::fighters()) {
        const auto index = static_cast<size_t>(f.index);
        // find writes each id straight into its array at the fighter's roster index; a failed one
        // is noted and the loop goes on, so the missing ids are reported together.
        for (const auto& [suffix, ids] : {std::pair{".name", &names_}, std::pair{".class", &classes_}}) {
            const std::string id = f.id + suffix;
            if (!texts.find(id, (*ids)[index])) missing_.push_back(id);
        }
    }
}

std::string_view FighterTexts::lookUp(const std::array<TextId, keys::kFighterCount>& ids, int tier, int number,
                                      int language) const {
    const keys::Fighter* f = keys::fighter(tier, number);
    if (!f || !isKnownLanguage(language)) return {};
    return texts_.get(ids[static_cast<size_t>(f->index)], language);
}

std::string_view FighterTexts::name(int tier, int number, int language) const {
    return lookUp(names_, tier, number, language);
}

std::string_view FighterTexts::classLabel(int tier, int number, int language) const {
    return lookUp(classes_, tier, number, language);
}

} // namespace grumb
