/*
 * Checks the fighter roster, its lookups and the composed store keys against literal strings,
 * since a changed spelling would no longer find values saved under the old key.
 */
#include "core/keys.h"

#include <gtest/gtest.h>

#include <set>

namespace grumb {
namespace {

TEST(Keys, FortyFiveFightersInRosterOrder) {
    const auto& all = keys::fighters();
    EXPECT_EQ(all.front().id, "НачалВоин_1");
    EXPECT_EQ(all[12].id, "РедкийВоин_1");
    EXPECT_EQ(all[40].id, "ХромВоин_1");
    EXPECT_EQ(all.back().id, "ХромВоин_5");
    std::set<std::string> ids;
    for (const auto& f : all) ids.insert(f.id);
    EXPECT_EQ(ids.size(), 45u);
    EXPECT_EQ(all[3].key(keys::FighterKey::MaxOpet), "НачалВоин_4MaxOpet");
    // Differs from the key above only in letter case, yet the two are separate keys.
    EXPECT_EQ(all[3].key(keys::FighterKey::MAXopet), "НачалВоин_4MAXopet");
}

// Tier 2 ends at 4 and numbers start at 1, so (2, 5) and (1, 0) give a null pointer.
TEST(Keys, LookupsOfUnknownFightersFindNothing) {
    EXPECT_EQ(keys::fighter(2, 4)->id, "РедкийВоин_4");
    EXPECT_EQ(keys::fighter(2, 5), nullptr);
    EXPECT_EQ(keys::fighter(8, 1), nullptr);
    EXPECT_EQ(keys::fighter(1, 0), nullptr);
    EXPECT_EQ(keys::fighterById("ЭпикВоин_7")->index, 27);
    EXPECT_EQ(keys::fighterById("ЭпикВоин_8"), nullptr);
}

TEST(Keys, ComposedKeysHaveNoSeparators) {
    EXPECT_EQ(keys::rareKey(7), "Rare7");
    EXPECT_EQ(keys::starRarsKey(1), "StarRars1");
    // The slot counts from zero, the key from one.
    EXPECT_EQ(keys::statisticsKey(7), "Statistika_8");
    EXPECT_EQ(keys::passGoldKey(4), "GrumbPass4Gold");
    keys::KeyBuilder key;
    key.text("Point").number(12).text("GP").number(4).text("Free");
    EXPECT_EQ(key.view(), "Point12GP4Free");
}

} // namespace
} // namespace grumb
