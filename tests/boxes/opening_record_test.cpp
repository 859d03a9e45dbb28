// The opening kept in the profile: its line reads back exactly, a damaged line is refused, and a game
// that finds a damaged one says so and plays on.

#include "base/float_bits.h"
#include "boxes/open_box.h"
#include "boxes/opening_record.h"
#include "core/keys.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace grumb {
namespace {

// Checks the one-line text form of an opening record, first by itself and then inside a running
// game. A record written and read again must be equal, while a line damaged in one place must give
// no record. The game tests store a line under keys::OpeningRun during setup, before the first
// frame. An unreadable line leaves no opening running; a readable one is resumed and has to be
// tapped to its end, after which the key is gone.
OpeningRecord sample() {
    OpeningRecord r;
    r.serial = 7;
    r.kind = 3;
    r.source = OpeningRecord::kTrophyRoad;
    r.stage = 4;
    r.left = -1;
    r.roomMade = 1;
    r.roll = 12345.678f;
    r.reward = 2.0f;
    r.coins = 0.1f; // no short decimal form
    r.finalPost = 5.0f;
    r.itemPoints = 17.0f;
    r.itemBase = 1409.5f;
    // 45 is at the upper edge of the roster; the damaged lines below include 46, which must be
    // refused.
    r.picked = {45, 1, 0, 12, 3};
    r.points = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f};
    r.prize = 45;
    r.capsule = {60.0f, 20.0f, 350.0f, 75.0f};
    return r;
}

TEST(OpeningRecord, ALineReadsBackExactlyAndWritingReusesItsBuffer) {
    std::string line;
    sample().writeTo(line);
    const auto back = OpeningRecord::read(line);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, sample());
    // Comparing bits shows that the float survives unchanged, which a rounded decimal form would
    // not guarantee.
    EXPECT_EQ(floatBits(back->coins), floatBits(0.1f));
    // Address and capacity are noted before the second write; if both stay the same, the string
    // was not reallocated.
    const size_t capacity = line.capacity();
    const char* data = line.data();
    OpeningRecord{}.writeTo(line);
    EXPECT_EQ(line.data(), data) << "a shorter record is written into the same buffer";
    EXPECT_EQ(line.capacity(), capacity);
    EXPECT_EQ(OpeningRecord::read(line), OpeningRecord{});
}

TEST(OpeningRecord, DamagedLinesAreRefused) {
    std::string good;
    sample().writeTo(good);
    // Returns a copy of the good line with one field exchanged. Fields count from 0 and are
    // separated by single spaces; the last one has no space after it, hence the npos case.
    const auto replaced = [&](size_t field, const std::string& value) {
        size_t start = 0;
        for (size_t i = 0; i < field; ++i) start = good.find(' ', start) + 1;
        const size_t end = good.find(' ', start);
        return good.substr(0, start) + value + (end == std::string::npos ? "" : good.substr(end));
    };
    struct Case {
        const char* what;
        std::string line;
    };
    // Apart from the empty line, each case spoils one thing in a good line, so the refusal can be
    // put down to that. Amounts are written as the decimal value of their float bits: the bits of
    // -1 or NaN are valid integers and must be refused for the float they form, while 4294967296
    // is 2^32, one more than 32 bits can hold.
    const Case cases[] = {
        {"empty", ""},
        {"another layout", replaced(0, "2")},
        {"an unknown kind", replaced(2, "5")},
        {"a stage past the closed box", replaced(4, "9")},
        {"a fighter past the roster", replaced(13, "46")},
        {"a negative amount", replaced(9, std::to_string(floatBits(-1.0f)))},
        {"not a number", replaced(9, std::to_string(floatBits(std::numeric_limits<float>::quiet_NaN())))},
        {"an infinite amount", replaced(9, std::to_string(floatBits(std::numeric_limits<float>::infinity())))},
        {"bits past 32", replaced(9, "4294967296")},
        {"a word", replaced(3, "road")},
        {"cut short", good.substr(0, good.rfind(' '))},
        {"one number too many", good + " 0"},
        {"two spaces", replaced(1, " 7")},
        {"a trailing space", good + " "},
    };
    for (const Case& c : cases) EXPECT_FALSE(OpeningRecord::read(c.line)) << c.what << ": " << c.line;
}

TEST(OpeningRecord, AGameThatFindsADamagedRecordSaysSoAndPlaysOn) {
    testing::GameFixture game([](OfflineServices& s) {
        testing::namedPlayerWithoutIncome(s);
        // The line starts like a valid record and breaks at its fifth field.
        s.store.setString(keys::OpeningRun, "1 7 1 0 banana");
    });
    game.pastLoading();
    bool told = false;
    for (const std::string& line : game.logLines()) told = told || line.find("cannot be read") != std::string::npos;
    EXPECT_TRUE(told);
    EXPECT_EQ(game.controller<OpenBox>().OpBox, 0) << "nothing is made up from it";
    EXPECT_EQ(game.store().getString(keys::OpeningRun), "1 7 1 0 banana") << "kept until an opening replaces it";
}

// A record no opening could have left (an edited profile: points of an item at the summary, where no
// item is on screen) still ends when the player taps through it, instead of hiding the tap area behind
// a count-up that never runs.
TEST(OpeningRecord, AKeptSummaryWithPointsOfNoItemStillEnds) {
    OpeningRecord record;
    record.kind = 1;
    record.stage = 0;
    record.left = -1;
    record.reward = 1.0f;
    record.coins = 20.0f;
    record.itemPoints = 12.0f;
    record.picked = {1, 2, 3, 0, 0};
    std::string line;
    record.writeTo(line);
    testing::GameFixture game([&](OfflineServices& s) {
        testing::namedPlayerWithoutIncome(s);
        s.store.setString(keys::OpeningRun, line);
    });
    game.pastLoading();
    const OpenBox& box = game.controller<OpenBox>();
    ASSERT_EQ(box.OpBox, 1) << "taken up again";
    // One attempt per frame, 1800 at most. A "try tap" may come while the button takes no tap, so
    // the loop needs no knowledge of the opening's timing.
    for (int i = 0; i < 60 * 30 && box.OpBox != 0; ++i) {
        game.run("try tap Canvas/BoxOpening/But");
        game.frames(1);
    }
    EXPECT_EQ(box.OpBox, 0) << "the opening ends";
    game.frames(2);
    EXPECT_FALSE(game.store().has(keys::OpeningRun));
    EXPECT_EQ(game.store().getFloat(keys::RealMani), 20.0f) << "its coins are credited";
}

} // namespace
} // namespace grumb
