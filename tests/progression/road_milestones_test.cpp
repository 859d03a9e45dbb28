// The trophy road's milestones as the scene gives them: what a broken entry reports.
#include "platform/data_node.h"
#include "progression/road_milestones.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace grumb {
namespace {

// Checks the reader of the trophy road's list by feeding it small JSON texts. This helper parses a
// text, hands it to readRoadMilestones with the picture names and returns the errors collected
// there; the good-list test calls the reader itself, as it needs the milestones too. The two
// default pictures fit lists of two entries, so a wrong picture count does not mix with the
// problem under test.
std::vector<std::string> problemsOf(const char* list, std::vector<std::string> pictures = {"a", "b"}) {
    std::string error;
    const DataNode parsed = DataNode::parse(list, "milestones", error);
    std::vector<std::string> errors;
    readRoadMilestones(&parsed, pictures, errors);
    return errors;
}

TEST(RoadMilestones, AGoodListIsReadWithItsPictures) {
    std::string error;
    const DataNode list =
        DataNode::parse(R"([{"trophies": 5, "reward": "box"}, {"trophies": 10, "reward": "fighter", "fighter": 2}])",
                        "milestones", error);
    std::vector<std::string> errors;
    const auto road = readRoadMilestones(&list, {"Вознагрождение_2", "Вознагрождение_7"}, errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(road.size(), 2u);
    EXPECT_EQ(road[1].reward, RoadReward::Fighter);
    EXPECT_EQ(road[1].fighter, 2);
    // Pictures go by position: the milestone at index 1 takes the second name.
    EXPECT_EQ(road[1].picture, "Вознагрождение_7");
}

TEST(RoadMilestones, EachProblemIsNamed) {
    struct Case {
        const char* list;
        const char* problem;
    };
    // Each problem is a piece of the expected message. Equal trophies (5 and 5) are refused, so
    // the numbers must strictly rise, and fighter 13 lies just above the allowed 12.
    const Case cases[] = {
        {R"([{"trophies": 5, "reward": "box"}, {"trophies": 5, "reward": "box"}])",
         "more trophies than the one before"},
        {R"([{"trophies": 5, "reward": "chest"}, {"trophies": 6, "reward": "box"}])", "unknown reward \"chest\""},
        {R"([{"trophies": 5, "reward": "coins"}, {"trophies": 6, "reward": "box"}])", "needs an \"amount\""},
        {R"([{"trophies": 5, "reward": "box", "amount": 3}, {"trophies": 6, "reward": "box"}])", "has no amount"},
        {R"([{"trophies": 5, "reward": "fighter", "fighter": 13}, {"trophies": 6, "reward": "box"}])",
         "needs a \"fighter\" number 1..12"},
        {R"([{"trophies": -1, "reward": "box"}, {"trophies": 6, "reward": "box"}])", "needs \"trophies\" above 0"},
        {R"([{"trophies": 5, "reward": "box", "colour": 1}, {"trophies": 6, "reward": "box"}])",
         "unknown key \"colour\""},
        {R"([5, 6])", "is not an object"},
        {R"({})", "needs a list of milestones"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const auto errors = problemsOf(c.list);
        ASSERT_FALSE(errors.empty());
        // Only the first reported problem is compared, so further ones may follow it.
        EXPECT_NE(errors.front().find(c.problem), std::string::npos) << errors.front();
    }
    // Both entries are good and only the picture count is off, two milestones to one name, so
    // exactly one problem is expected.
    const auto missing = problemsOf(R"([{"trophies": 5, "reward": "box"}, {"trophies": 6, "reward": "box"}])", {"a"});
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_NE(missing.front().find("one picture per milestone"), std::string::npos);
}

} // namespace
} // namespace grumb
