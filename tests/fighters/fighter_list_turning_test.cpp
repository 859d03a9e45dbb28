/*
 * Turns the ring of fighter cards by dragging and checks the angle, the placing of the cards,
 * their drawing order and which gestures count. The fixture builds a new game for every call that
 * opens the list, and drags go through the game's input commands, so presses, movement and
 * releases take the same route as a player's. Expected angles come from the camera's scale, not
 * from fixed numbers. Successive drags in one game add up, and several checks rely on that.
 */
#include "fighter_list_paths.h"
#include "fighters/scroll_grumbl.h"
#include "shell/navigation.h"
#include "support/game_fixture.h"
#include "ui/node.h"

#include <gtest/gtest.h>

namespace grumb {
namespace {

using testing::GameFixture;
using testing::kFighterListArea;
using testing::ownedCard;

// The turn of a drag by `dx` canvas units with the scene's camera: -40 degrees per world unit.
float turnFor(GameFixture& game, float dx) {
    // The constant is negative, so a drag to the left gives a positive angle. If one world unit
    // were 100 canvas units, -150 would be -1.5 world units and give 60 degrees. The result is
    // proportional to dx, so dividing an angle by the turn for 1 unit gives the drag that produces
    // it.
    return dx / game.controller<ScrollGrumbl>().cam.canvasUnitsPerWorldUnit * ScrollGrumbl::kDegreesPerWorldUnit;
}

class FighterListTurning : public ::testing::Test {
protected:
    // Must be called before the other helpers, as there is no game until then. A second call
    // replaces the game, and with it the angle and any input settings made on the old one.
    void open(bool developmentBuild = false) {
        game_ = std::make_unique<GameFixture>([&](OfflineServices& services) {
            testing::namedPlayer(services);
            services.system.developmentBuild = developmentBuild;
        });
        game_->pastLoading();
        game_->tap(testing::kFightersButton);
        game_->frames(1);
    }
    float angle() { return game_->controller<ScrollGrumbl>().angle(); }
    // Returns the command's answer, which is empty when the drag worked. Tests check it so that a
    // failed command is not taken for a list that did not turn.
    std::string drag(const std::string& path, float dx) {
        return game_->run("drag " + path + " " + std::to_string(dx) + " 0");
    }

    std::unique_ptr<GameFixture> game_;
};

TEST_F(FighterListTurning, DragOnTheListTurnsItAndASecondDragContinues) {
    open();
    ASSERT_EQ(drag(kFighterListArea, -150), "");
    EXPECT_NEAR(angle(), turnFor(*game_, -150), 0.01f);
    EXPECT_GT(angle(), 0.0f) << "moving left turns the positive way";
    ASSERT_EQ(drag(kFighterListArea, 60), "");
    // The angle carries on from the first drag: -150 and then 60 make -90 in total.
    EXPECT_NEAR(angle(), turnFor(*game_, -90), 0.01f);
}

TEST_F(FighterListTurning, PressWithoutMovementLeavesTheAngle) {
    open();
    ASSERT_EQ(game_->run("press " + kFighterListArea), "");
    game_->frames(10);
    ASSERT_EQ(game_->run("release"), "");
    EXPECT_EQ(angle(), 0.0f);
}

TEST_F(FighterListTurning, TwoFingersDoNotTurnExceptInTheDevelopmentBuild) {
    open();
    game_->offline().input.setExtraTouches(1);
    ASSERT_EQ(drag(kFighterListArea, -150), "");
    EXPECT_EQ(angle(), 0.0f);

    open(true);
    // The extra touch is set again because the game was rebuilt, and the setting belonged to the
    // old one.
    game_->offline().input.setExtraTouches(1);
    ASSERT_EQ(drag(kFighterListArea, -150), "");
    EXPECT_NEAR(angle(), turnFor(*game_, -150), 0.01f);
}

TEST_F(FighterListTurning, OnlyADragThatStartsOnTheListTurnsIt) {
    open();
    // From the title bar down into the list and sideways: not a drag of the list.
    ASSERT_EQ(game_->run("drag Canvas/NaimenText -200 -500"), "");
    EXPECT_EQ(angle(), 0.0f);

    // A drag that starts on the list keeps turning it wherever the pointer goes until it is released.
    GameSession& session = game_->session();
    const Vec2 start = game_->node(kFighterListArea).layout.rect.center();
    session.pointerDown(start);
    game_->frames(1);
    // Far from the start in height as well, but the expected turn uses only the 200 units to the
    // left.
    const Vec2 outside{start.x - 200.0f, game_->scene().canvas.h - 10.0f};
    session.pointerMove(outside);
    game_->frames(1);
    EXPECT_NEAR(angle(), turnFor(*game_, -200), 0.01f);
    session.pointerUp(outside);
    game_->frames(1);
    // The button is already up, so moving 300 units to the right must leave the angle as it was.
    session.pointerMove({start.x + 300.0f, start.y});
    game_->frames(1);
    EXPECT_NEAR(angle(), turnFor(*game_, -200), 0.01f);
}

TEST_F(FighterListTurning, TurnedCardsComeToTheFrontAndCardsBehindAreHidden) {
    open();
    Node& first = game_->node(ownedCard("НачалВоин_1"));
    EXPECT_EQ(first.rect.turn, 0.0f);
    EXPECT_TRUE(first.child("Face")->active);

    // Turning by one column brings the second column (the fourth card in list order) to the front.
    const float column = game_->controller<ScrollGrumbl>().shape.columnDegrees;
    // Solves for the drag length that turns the ring by exactly one column.
    const float dx = column / turnFor(*game_, 1.0f);
    ASSERT_EQ(drag(kFighterListArea, dx), "");
    Node& front = game_->node(testing::lockedCard("НачалВоин_4"));
    EXPECT_NEAR(front.rect.turn, 0.0f, 0.01f);
    EXPECT_NEAR(front.rect.position.x, 0.0f, 0.5f);
    EXPECT_NEAR(first.rect.turn, -column, 0.01f);
    EXPECT_LT(first.rect.position.x, 0.0f);
    EXPECT_LT(first.rect.scale.x, first.rect.scale.y) << "a turned card is squashed";

    int hidden = 0;
    for (const auto& card : game_->node(testing::kFighterList).children())
        if (card->active && !card->child("Face")->active) ++hidden;
    // A card behind the ring keeps its own node active and loses only its face. Counting active
    // cards without a face therefore leaves out the unused twin that each fighter has in the other
    // section.
    EXPECT_GT(hidden, 20) << "the back half of the ring is not drawn";
}

TEST_F(FighterListTurning, ADragThatStartsOnACardDoesNotOpenIt) {
    open();
    ASSERT_EQ(drag(ownedCard("НачалВоин_1", "Open"), -30), "");
    EXPECT_EQ(game_->controller<Navigation>().NavigationInt, 1);
    EXPECT_NE(angle(), 0.0f);
    // A plain tap on the same card opens the details, screen 4, so the drag above was refused
    // because of its movement and not because the card could not be pressed.
    game_->tap(ownedCard("НачалВоин_1", "Open"));
    EXPECT_EQ(game_->controller<Navigation>().NavigationInt, 4);
}

} // namespace
} // namespace grumb

namespace grumb {
namespace {

// Rectangles that only touch do not count as overlapping: spans 0 to 10 and 10 to 20 fail the
// strict comparison.
bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// At any turn, of two cards that cover each other the one nearer the front is drawn later (on top),
// so the front card of the turned list is drawn last and nothing turned away hides its parts.
TEST_F(FighterListTurning, CardsNearerTheFrontAreDrawnOverThoseBehind) {
    open();
    const float column = game_->controller<ScrollGrumbl>().shape.columnDegrees;
    const Node& list = game_->node(testing::kFighterList);
    std::vector<Node*> order;
    // Each share is one more drag on top of the earlier ones, so the ring stands at 0, 0.3, 0.8,
    // 1.35, 2.15, 3.65 and 3.2 columns. The share in a failure message is that of the last drag,
    // not the whole turn.
    for (const float share : {0.0f, 0.3f, 0.5f, 0.55f, 0.8f, 1.5f, -0.45f}) {
        ASSERT_EQ(drag(kFighterListArea, share * column / turnFor(*game_, 1.0f)), "");
        game_->frames(2);
        childrenInDrawOrder(list, order);
        std::vector<const Node*> shown;
        for (const Node* card : order)
            if (card->active && card->child("Face")->active) shown.push_back(card);
        ASSERT_GT(shown.size(), 6u);
        // The front card is the one with the smallest turn to either side; on a tie the one drawn
        // earlier is kept.
        const Node* front = shown.front();
        for (const Node* card : shown)
            if (std::abs(card->rect.turn) < std::abs(front->rect.turn)) front = card;
        for (size_t i = 0; i < shown.size(); ++i) {
            // The list is in drawing order, so the later card of a pair lies on top. Pairs that do
            // not overlap may come in any order and are skipped.
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const Node& below = *shown[i];
                const Node& above = *shown[j];
                if (!overlap(below.layout.rect, above.layout.rect)) continue;
                // The small allowance covers cards with practically the same turn, whose order
                // does not matter.
                EXPECT_LE(std::abs(above.rect.turn), std::abs(below.rect.turn) + 0.01f)
                    << "turn " << share << " column: " << below.name() << " (turned " << below.rect.turn
                    << ") is drawn over " << above.name() << " (turned " << above.rect.turn << ")";
            }
            if (shown[i] != front && overlap(shown[i]->layout.rect, front->layout.rect)) {
                const auto at = std::find(shown.begin(), shown.end(), front) - shown.begin();
                EXPECT_GT(at, static_cast<std::ptrdiff_t>(i)) << "the front card " << front->name() << " is drawn last";
            }
        }
    }
}

} // namespace
} // namespace grumb
