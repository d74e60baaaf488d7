// Delayed calls by name and timed routines, stepped across both sides of their due time.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace sf::test {
namespace {

using Strings = std::vector<std::string>;

// Starts delayed calls and coroutine routines on the probes /T and /U, steps the engine by frames
// or seconds, and checks what has run by then. The routine functions come first: each suspends on
// one kind of wait and then leaves a trace, either through Fire, a journal note or a recorded
// frame number. The tests read those traces just before and just after the due time, so a call
// that is early, late or doubled shows up. Game time is slowed or stopped through timeScale, which
// the tests set before or between the steps.
Routine fireAfter(Probe& p, double seconds, bool realtime) {
    if (realtime) co_await waitSecondsRealtime(seconds);
    else co_await waitSeconds(seconds);
    p.Fire();
}

// The text is taken by value because the routine outlives the call that starts it: a reference to
// the temporary made from "woke" would dangle after the first wait.
Routine noteAfter(Probe& p, double seconds, std::string what) {
    co_await waitSeconds(seconds);
    note(p.label + ":" + what);
}

// Holds the caller's flag by reference, so the test can flip it while the routine is suspended.
// The flag must therefore outlive the routine.
Routine fireWhen(Probe& p, const bool& flag) {
    co_await waitUntil([&flag] { return flag; });
    p.Fire();
}

// Records three resumptions, then fires once to show that the loop ended. For fixed steps it
// stores the step's number, fixedTime divided by the step length, rounded because the quotient may
// fall just short of a whole number.
Routine recordFrames(Probe& p, std::vector<long>& frames, bool fixedStep) {
    for (int i = 0; i < 3; ++i) {
        if (fixedStep) co_await nextFixedStep();
        else co_await nextFrame();
        frames.push_back(fixedStep ? std::lround(engine().time().fixedTime / Time::fixedDeltaTime)
                                   : engine().time().frameCount);
    }
    p.Fire();
}

Routine switchOwnObjectOff(Probe& p) {
    co_await waitSeconds(0.5);
    p.gameObject().setActive(false);
    note(p.label + ":after");  // the routine runs on to its next wait
    co_await waitSeconds(0.5);
    note(p.label + ":never");
}

// The label is still read after destroy(), so the component has to stay usable until the routine
// reaches its next wait. That wait is where it ends.
Routine destroyOwnObject(Probe& p) {
    co_await waitSeconds(0.5);
    engine().destroy(p.gameObject());
    note(p.label + ":after");
    co_await nextFrame();
    note(p.label + ":never");
}

class Timing : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        openScene("Timers");
    }
    // Both accessors ask for the probe again at each call. Once /U is destroyed, the tests read
    // its traces from the journal instead.
    Probe& t() { return probe("/T"); }
    Probe& u() { return probe("/U"); }
};

// Invoke and Routine count game time, so a scale of 0.5 stretches 2 s to 4 real seconds.
// RealtimeRoutine ignores the scale and stays at 2.
enum class Wait { Invoke, Routine, RealtimeRoutine };

struct DelayCase {
    const char* name;
    Wait wait;
    float scale;
    double dueAfter;  // real seconds until a 2 s wait is over; 0: never while the scale holds
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const DelayCase& c, std::ostream* os) { *os << c.name; }

class TwoSecondWait : public Timing, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(TwoSecondWait, FiresOnceAtItsDueTime) {
    const DelayCase c = GetParam();
    engine().time().timeScale = c.scale;
    Probe& p = t();
    if (c.wait == Wait::Invoke) p.invoke("Fire", 2);
    else p.startRoutine(fireAfter(p, 2, c.wait == Wait::RealtimeRoutine));

    // Zero marks the paused cases. Ten real seconds must add nothing to the wait, so after the
    // scale returns to 1 the full 2 s are still to go: nothing at 1.5 s, one call at 2 s.
    if (c.dueAfter == 0) {
        wait(10);
        EXPECT_EQ(p.fired, 0) << "game time stands still";
        engine().time().timeScale = 1;
        wait(1.5);
        EXPECT_EQ(p.fired, 0);
        wait(0.5);
        EXPECT_EQ(p.fired, 1);
        return;
    }
    // Checks at 75, 100 and 150 percent of the due time. With dueAfter 4 that is 3, 4 and 6 real
    // seconds, the last one to catch a second call.
    wait(c.dueAfter * 0.75);
    EXPECT_EQ(p.fired, 0) << "early";
    wait(c.dueAfter * 0.25);
    EXPECT_EQ(p.fired, 1) << "on time";
    wait(c.dueAfter * 0.5);
    EXPECT_EQ(p.fired, 1) << "once";
}

// The lambda turns each case's name into the test's suffix, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Timing, TwoSecondWait,
    ::testing::Values(DelayCase{"invoke_scale1", Wait::Invoke, 1, 2}, DelayCase{"invoke_scale_half", Wait::Invoke, 0.5f, 4},
                      DelayCase{"invoke_paused", Wait::Invoke, 0, 0}, DelayCase{"wait_scale1", Wait::Routine, 1, 2},
                      DelayCase{"wait_scale_half", Wait::Routine, 0.5f, 4},
                      DelayCase{"wait_paused", Wait::Routine, 0, 0},
                      DelayCase{"realtime_scale1", Wait::RealtimeRoutine, 1, 2},
                      DelayCase{"realtime_scale_half", Wait::RealtimeRoutine, 0.5f, 2},
                      DelayCase{"realtime_paused", Wait::RealtimeRoutine, 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Timing, EqualDueTimesRunFirstInFirstOut) {
    t().invoke("Fire", 1);
    u().startRoutine(noteAfter(u(), 1, "woke"));
    u().invoke("Fire", 1);
    t().invoke("Other", 1);
    // Queued last but due first, which shows that the due time outranks the order of queuing. The
    // other four share the 1 s mark and must keep their order, even with a routine's wake-up among
    // the delayed calls.
    u().invoke("Other", 0.5);
    wait(1);
    Strings calls;
    for (const std::string& e : journal())
        if (e.ends_with(":Fire") || e.ends_with(":Other") || e.ends_with(":woke")) calls.push_back(e);
    EXPECT_EQ(calls, (Strings{"U:Other", "T:Fire", "U:woke", "U:Fire", "T:Other"}));
}

TEST_F(Timing, ADelayedCallSurvivesDeactivationAndDiesWithDestruction) {
    t().invoke("Fire", 1);
    at("/T").setActive(false);
    wait(1);
    // The call ran while the object was inactive; a routine in the same place would have been
    // dropped.
    EXPECT_EQ(t().fired, 1);

    u().invoke("Fire", 1);
    engine().destroy(at("/U"));
    wait(2);
    EXPECT_TRUE(journalOf("U:Fire").empty());
}

TEST_F(Timing, ANewComponentDoesNotInheritTheCallsOfADestroyedOne) {
    u().invoke("Fire", 5);
    // Only the component goes. The object /U stays, so a new probe can be added to it while the
    // old call is still 4 or more seconds from due.
    engine().destroy(*u().getComponent<Probe>());
    // The allocator tends to hand the freed block straight to the next component of the same size.
    Probe& fresh = at("/U").addComponent<Probe>();
    EXPECT_FALSE(fresh.isInvoking("Fire"));
    wait(6);
    EXPECT_EQ(fresh.fired, 0);
}

TEST_F(Timing, ARoutineDiesWithDeactivationAndWithDestruction) {
    t().startRoutine(fireAfter(t(), 1, false));
    // A realtime wait is used here so that both kinds of routine are covered.
    u().startRoutine(fireAfter(u(), 1, true));
    EXPECT_EQ(t().runningRoutines(), 1u);
    wait(0.5);
    at("/T").setActive(false);
    engine().destroy(at("/U"));
    EXPECT_EQ(t().runningRoutines(), 0u);
    wait(1);
    // Switching the object back on must not revive the routine, so the test runs well past the
    // original due time before it looks.
    at("/T").setActive(true);
    wait(2);
    EXPECT_EQ(t().fired, 0);
    EXPECT_TRUE(journalOf("U:Fire").empty());
}

TEST_F(Timing, ARoutineMayDeactivateOrDestroyItsOwnObject) {
    t().startRoutine(switchOwnObjectOff(t()));
    u().startRoutine(destroyOwnObject(u()));
    wait(2);
    EXPECT_EQ(journalOf("T:after"), Strings{"T:after"});
    EXPECT_EQ(journalOf("U:after"), Strings{"U:after"});
    EXPECT_TRUE(journalOf("T:never").empty());
    EXPECT_TRUE(journalOf("U:never").empty());
    EXPECT_EQ(engine().scene().find("/U"), nullptr);
    // Reactivation gives the suspended routine a chance to go on; it must stay ended at its second
    // wait.
    at("/T").setActive(true);
    wait(2);
    EXPECT_TRUE(journalOf("T:never").empty());
    EXPECT_EQ(t().runningRoutines(), 0u);
}

TEST_F(Timing, AStoppedRoutineIsForgotten) {
    RoutineHandle h = t().startRoutine(fireAfter(t(), 1, false));
    EXPECT_TRUE(h.running());
    h.stop();
    EXPECT_FALSE(h.running());
    EXPECT_EQ(t().runningRoutines(), 0u);
    wait(2);
    EXPECT_EQ(t().fired, 0);
}

TEST_F(Timing, AFinishedRoutineIsForgotten) {
    RoutineHandle h = t().startRoutine(fireAfter(t(), 0.1, false));
    wait(0.2);
    EXPECT_EQ(t().fired, 1);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(t().runningRoutines(), 0u);
}

TEST_F(Timing, WaitUntilIsPolledEveryFrameAlsoWhilePaused) {
    bool open = false;
    engine().time().timeScale = 0;
    t().startRoutine(fireWhen(t(), open));
    frames(5);
    EXPECT_EQ(t().fired, 0);
    open = true;
    frames(1);
    EXPECT_EQ(t().fired, 1);

    t().startRoutine(fireWhen(t(), open));  // already true: goes straight on
    // Checked without stepping a frame: a condition that holds at the start does not suspend the
    // routine at all.
    EXPECT_EQ(t().fired, 2);
}

TEST_F(Timing, NextFrameResumesInTheFollowingFrameWhereverItWasStarted) {
    frames(1);
    engine().time().timeScale = 0;  // frames go on while the game is paused
    std::vector<long> fromUpdate, fromOutside, fromLate;
    // The hooks start routines at two points inside frame 3, early and late. Both must first
    // resume in frame 4, whereas the one started between frames 2 and 3 resumes in frame 3.
    engine().addHook(Engine::HookPoint::FrameStart, [&] {
        if (engine().time().frameCount == 3) t().startRoutine(recordFrames(t(), fromUpdate, false));
    });
    engine().addHook(Engine::HookPoint::Render, [&] {
        if (engine().time().frameCount == 3) u().startRoutine(recordFrames(u(), fromLate, false));
    });
    frames(1);  // frame 2
    t().startRoutine(recordFrames(t(), fromOutside, false));
    frames(5);
    EXPECT_EQ(fromOutside, (std::vector<long>{3, 4, 5}));
    EXPECT_EQ(fromUpdate, (std::vector<long>{4, 5, 6}));
    EXPECT_EQ(fromLate, (std::vector<long>{4, 5, 6}));
}

TEST_F(Timing, NextFixedStepResumesAfterEachPhysicsStepAndNotWhilePaused) {
    std::vector<long> steps;
    engine().time().timeScale = 0;
    t().startRoutine(recordFrames(t(), steps, true));
    // With game time stopped no physics step happens, so a wait for one stays pending however many
    // frames pass.
    wait(1);
    EXPECT_TRUE(steps.empty());
    engine().time().timeScale = 1;
    frames(2, 20);  // 0.1 s: five steps, the first three resume it
    EXPECT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[1] - steps[0], 1);
    EXPECT_EQ(steps[2] - steps[1], 1);
    EXPECT_EQ(t().fired, 1);
}

TEST_F(Timing, InvokeRepeatingUntilCancelled) {
    Probe& p = t();
    p.invokeRepeating("Fire", 1, 0.5f);
    EXPECT_TRUE(p.isInvoking("Fire"));
    EXPECT_FALSE(p.isInvoking("Other"));
    wait(0.9);
    EXPECT_EQ(p.fired, 0);
    wait(0.1);
    EXPECT_EQ(p.fired, 1);
    wait(1);
    // An assertion that ends the test, since firedAt[2] is read next and needs three entries. The
    // calls fall at 1, 1.5 and 2 s.
    ASSERT_EQ(p.fired, 3);
    EXPECT_NEAR(p.firedAt[1], 1.5, 1e-5);
    EXPECT_NEAR(p.firedAt[2], 2.0, 1e-5);
    EXPECT_TRUE(p.isInvoking("Fire"));
    p.cancelInvoke("Fire");
    EXPECT_FALSE(p.isInvoking("Fire"));
    wait(2);
    EXPECT_EQ(p.fired, 3);
}

TEST_F(Timing, ARepeatFasterThanTheFrameRateHoldsNothingElseBack) {
    u().invokeRepeating("Other", 0, 0.001f);  // once a frame, always behind: it stays first in the queue
    t().invoke("Fire", 2);
    t().startRoutine(fireAfter(t(), 1, false));
    wait(1);
    EXPECT_EQ(t().fired, 1);
    wait(1);
    EXPECT_EQ(t().fired, 2);
    // Two seconds at 60 frames each give 120 calls, although an interval of 0.001 s would ask for
    // about 2000. The repeat does not catch up within a frame.
    EXPECT_EQ(journalOf("U:Other").size(), 120u) << "once a frame";
}

TEST_F(Timing, CancelInvokeByNameOrAll) {
    Probe& p = t();
    p.invoke("Fire", 1);
    p.invoke("Other", 1);
    p.cancelInvoke("Other");
    EXPECT_TRUE(p.isInvoking("Fire"));
    EXPECT_FALSE(p.isInvoking("Other"));
    wait(1);
    EXPECT_EQ(journalOf("T:Fire").size(), 1u);
    EXPECT_TRUE(journalOf("T:Other").empty());
    EXPECT_FALSE(p.isInvoking("Fire")) << "a single call is over once it ran";

    p.invoke("Fire", 1);
    p.invokeRepeating("Other", 0.5f, 0.5f);
    // Without a name it drops both the single call and the repeat. The count stays at 1, from the
    // call that ran before.
    p.cancelInvoke();
    EXPECT_FALSE(p.isInvoking("Fire"));
    EXPECT_FALSE(p.isInvoking("Other"));
    wait(2);
    EXPECT_EQ(p.fired, 1);
    EXPECT_TRUE(journalOf("T:Other").empty());
}

TEST_F(Timing, InvokingAnUnknownOperationIsLoggedAndIgnored) {
    t().invoke("Nope", 0.1f);
    EXPECT_FALSE(t().isInvoking("Nope"));
    ASSERT_FALSE(log().lines().empty());
    EXPECT_EQ(log().lines().back(), "Probe: no operation named \"Nope\" to call");
    // Runs past the 0.1 s at which the rejected call would have been due.
    wait(1);
}

}  // namespace
}  // namespace sf::test
