// Scale tweens stepped frame by frame: arrival, ping-pong, completion calls, replacement, stopping.
#include "engine/timed_calls.h"
#include "services/tween.h"
#include "support/test_world.h"

namespace sf::test {
namespace {

class TweenTest : public ::testing::Test, public TestWorld {
protected:
    GameObject& object = make("Button");
    // Its completion target: each call of RunNow counts one run.
    TimedCalls& counter = make("Counter").addComponent<TimedCalls>();

    // The curve stays at its default, and the halfway values the tests expect rely on that being
    // linear. The completion is found by name on the counter component, so a run shows up as a
    // higher count.
    ScaleTween linear(Vec3 to, float duration, bool pingPong = false) {
        ScaleTween t;
        t.to = to;
        t.duration = duration;
        t.pingPong = pingPong;
        t.onComplete = &counter;
        t.onCompleteMethod = "RunNow";
        return t;
    }
    float scaleX() const { return object.transform().localScale().x; }
};

TEST_F(TweenTest, ArrivesAfterItsDurationThenCallsItsCompletionOnceAndEnds) {
    tweens().scale(object, linear(Vec3(3, 2, 1), 1.0f));
    // Halfway from scale 1, x is 1 + (3 - 1) / 2 = 2 and y is 1 + (2 - 1) / 2 = 1.5.
    runFor(0.5);
    EXPECT_NEAR(scaleX(), 2.0f, 1e-3f);
    EXPECT_NEAR(object.transform().localScale().y, 1.5f, 1e-3f);
    EXPECT_EQ(counter.runs, 0);
    // The total of 1.01 s goes just past the end, so rounding in the frame steps cannot leave the
    // tween unfinished. The scale then has to be the target itself.
    runFor(0.51);
    EXPECT_FLOAT_EQ(scaleX(), 3.0f);
    EXPECT_EQ(counter.runs, 1);
    EXPECT_FALSE(tweens().isTweening(object));
    runFor(1);
    EXPECT_EQ(counter.runs, 1);
}

TEST_F(TweenTest, PingPongGoesThereAndBackForEverCallingItsCompletionAtEachReturn) {
    tweens().scale(object, linear(Vec3(3), 1.0f, true));
    // One second is one way only. The top of the swing is not a completion, so the count is still
    // 0 half a second later.
    runFor(1.0);
    EXPECT_NEAR(scaleX(), 3.0f, 0.05f);
    runFor(0.5);
    EXPECT_NEAR(scaleX(), 2.0f, 0.05f);  // halfway back
    EXPECT_EQ(counter.runs, 0);
    // At 2.05 s the first round trip is over. Two more seconds bring the second return and the
    // second call.
    runFor(0.55);
    EXPECT_NEAR(scaleX(), 1.0f, 0.1f);
    EXPECT_EQ(counter.runs, 1);
    runFor(2.0);
    EXPECT_EQ(counter.runs, 2);
    EXPECT_TRUE(tweens().isTweening(object));
}

TEST_F(TweenTest, ElasticEaseOutOvershootsItsTarget) {
    ScaleTween t = linear(Vec3(2), 1.0f);
    t.curve = Ease::OutElastic;
    tweens().scale(object, t);
    runFor(0.1);
    // The curve is 1.25 at a tenth of the way, so a tween from 1 to 2 stands near 2.25, beyond its
    // target.
    EXPECT_NEAR(scaleX(), 1 + ease(Ease::OutElastic, 0.1f), 0.03f);
    EXPECT_GT(scaleX(), 2.0f);
}

TEST_F(TweenTest, AnotherScaleTweenReplacesTheRunningOneFromWhereItIs) {
    tweens().scale(object, linear(Vec3(3), 1.0f, true));
    runFor(0.5);
    // About 2 at this point. The new tween goes from there to 5 and is near 3.5 halfway; starting
    // again from 1 would give 3.
    const float reached = scaleX();
    tweens().scale(object, linear(Vec3(5), 1.0f));
    EXPECT_EQ(tweens().running(), 1u);
    runFor(0.5);
    EXPECT_NEAR(scaleX(), reached + (5 - reached) / 2, 0.05f);
}

TEST_F(TweenTest, StopsWithItsObjectAndNeverCallsBackAfterIt) {
    tweens().scale(object, linear(Vec3(3), 1.0f));
    // Destroyed before a single frame has run. The two seconds after it exceed the duration, so a
    // completion left behind would have come due.
    engine().destroy(object);
    runFor(2);
    EXPECT_EQ(tweens().running(), 0u);
    EXPECT_EQ(counter.runs, 0);
}

TEST_F(TweenTest, GameTimeTweensHoldWhileTheGameStandsStillRealTimeOnesMove) {
    GameObject& other = make("Dialog");
    tweens().scale(object, linear(Vec3(3), 1.0f));
    ScaleTween real = linear(Vec3(3), 1.0f);
    real.realtime = true;
    tweens().scale(other, real);
    // With game time at a standstill the first tween keeps its scale of 1, while the real-time one
    // gets halfway to 3.
    engine().time().timeScale = 0;
    runFor(0.5);
    EXPECT_FLOAT_EQ(scaleX(), 1.0f);
    EXPECT_NEAR(other.transform().localScale().x, 2.0f, 0.05f);
}

TEST_F(TweenTest, AnUnknownCompletionMethodIsLoggedAndTheTweenStillRuns) {
    ScaleTween t = linear(Vec3(2), 0.5f);
    t.onCompleteMethod = "NoSuchMethod";
    tweens().scale(object, t);
    // Read before any frame runs: the name is checked when the tween is started, not when it ends.
    ASSERT_FALSE(log().lines().empty());
    EXPECT_EQ(log().lines().back(), "Tween on Button: TimedCalls has no operation NoSuchMethod without an argument; "
                                    "the tween runs without its completion call");
    runFor(0.6);
    EXPECT_FLOAT_EQ(scaleX(), 2.0f);
    EXPECT_EQ(counter.runs, 0);
}

}  // namespace
}  // namespace sf::test
