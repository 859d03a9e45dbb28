// Controllers that rest while nothing they show changes: what wakes them, in which frame, and that a
// change made from anywhere is shown.
#include "ui/node.h"
#include "ui/scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace grumb {
namespace {

// Shows `source` in `shown` and rests on `alarm`; counts its steps.
class Shower : public Controller {
public:
    Shower(const int& source, WakeAlarm& alarm) : source_(source), alarm_(alarm) {}
    void update(float) override {
        ++steps;
        shown = source_;
        restOn(alarm_);
    }
    int steps = 0;
    int shown = -1;

private:
    const int& source_;
    WakeAlarm& alarm_;
};

// Runs a step of its own each frame: `act` writes or wakes something.
class Actor : public Controller {
public:
    void update(float) override {
        if (act) act();
    }
    std::function<void()> act;
};

struct RestingScene {
    RestingScene() : alarm(scene.makeAlarm()) {
        alarm.watch(source);
        host = &scene.root().addChild(std::make_unique<Node>("Host"));
        other = &scene.root().addChild(std::make_unique<Node>("Other"));
    }
    template <typename T, typename... Args> T& add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        c->host = host;
        return static_cast<T&>(scene.addController(std::move(c)));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            scene.updateControllers(1.0f / 60.0f);
            scene.sweepFinished();
        }
    }
    Scene scene;
    WakeAlarm& alarm;
    int source = 1;
    Node* host = nullptr;
    Node* other = nullptr;
};

TEST(RestingControllers, AWatchedChangeFromOutsideIsShownAfterOneFrame) {
    RestingScene s;
    Shower& shower = s.add<Shower>(s.source, s.alarm);
    // The first frame is a change of activity (everything was just shown): it rests from the second.
    s.frames(5);
    EXPECT_EQ(shower.steps, 2);
    EXPECT_EQ(s.scene.restingControllers(), 1u);
    for (int value : {7, 8, 8, 3}) {
        s.source = value;
        s.frames(1);
        EXPECT_EQ(shower.shown, value);
    }
    // Equal values in a row cost no step.
    EXPECT_EQ(shower.steps, 5);
}

TEST(RestingControllers, AChangeMadeLaterInTheFrameWakesTheControllerNextFrame) {
    RestingScene s;
    Shower& shower = s.add<Shower>(s.source, s.alarm);
    Actor& writer = s.add<Actor>();
    s.frames(3);
    // The writer steps after the shower has gone to rest in the same frame.
    writer.act = [&] { s.source = 42; };
    s.frames(1);
    writer.act = nullptr;
    s.frames(1);
    EXPECT_EQ(shower.shown, 42);
    s.frames(3);
    EXPECT_TRUE(shower.resting());
}

TEST(RestingControllers, AWakeFromAnEarlierControllerStepsItInTheSameFrame) {
    RestingScene s;
    Actor& waker = s.add<Actor>();
    int unwatched = 5;
    Shower& shower = s.add<Shower>(unwatched, s.alarm);
    s.frames(3);
    waker.act = [&] {
        unwatched = 6;
        shower.wake();
    };
    s.frames(1);
    EXPECT_EQ(shower.shown, 6);
}

TEST(RestingControllers, AChangeOfActivityAnywhereKeepsEveryControllerAwakeForAFrame) {
    RestingScene s;
    Shower& shower = s.add<Shower>(s.source, s.alarm);
    s.frames(3);
    EXPECT_EQ(shower.steps, 2);
    // Players shown by the change start their clips after the update pass: the frame after it looks
    // at them again.
    s.other->setActive(false);
    s.frames(3);
    EXPECT_EQ(shower.steps, 4);
    // Hidden while it rests, shown again: it steps once it is shown.
    s.host->setActive(false);
    s.frames(2);
    s.host->setActive(true);
    s.frames(3);
    EXPECT_EQ(shower.steps, 6);
    EXPECT_TRUE(shower.resting());
}

TEST(RestingControllers, AFollowerRestsOnlyWhileItsLeaderRestsAndWakesWithIt) {
    RestingScene s;
    int own = 0;
    WakeAlarm& never = s.scene.makeAlarm();
    Shower& leader = s.add<Shower>(s.source, s.alarm);
    Shower& follower = s.add<Shower>(own, never);
    follower.follow(leader);
    s.frames(3);
    EXPECT_TRUE(follower.resting());
    own = 9;
    leader.wake();
    s.frames(1);
    EXPECT_EQ(follower.shown, 9);
    // A leader woken by a later controller wakes its follower with it: both step from the next frame.
    Actor& waker = s.add<Actor>();
    waker.act = [&] { leader.wake(); };
    s.frames(3);
    EXPECT_FALSE(follower.resting());
    EXPECT_GE(leader.steps, 5);
    EXPECT_EQ(follower.steps, leader.steps);
}

TEST(RestingControllers, AFollowerOfAControllerThatNeverRestsStaysAwake) {
    RestingScene s;
    Actor& leader = s.add<Actor>();
    Shower& follower = s.add<Shower>(s.source, s.alarm);
    follower.follow(leader);
    s.frames(3);
    EXPECT_EQ(follower.steps, 3);
    EXPECT_FALSE(follower.resting());
}

TEST(RestingControllers, AControllerThatFinishesWhileRestingLeavesItsAlarm) {
    RestingScene s;
    Shower& first = s.add<Shower>(s.source, s.alarm);
    Shower& second = s.add<Shower>(s.source, s.alarm);
    second.follow(first);
    s.frames(2);
    EXPECT_EQ(s.alarm.resting(), 2u);
    first.finished = true;
    s.frames(1);
    EXPECT_EQ(s.alarm.resting(), 1u);
    s.source = 2;
    s.frames(1);
    EXPECT_EQ(second.shown, 2);
}

} // namespace
} // namespace grumb
