// Lifecycle order: creation, activation, start, the frame's updates, physics steps, destruction.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace sf::test {
namespace {

using Strings = std::vector<std::string>;

// Shares EngineTest's setup, so each test begins with an empty journal and must load its scene
// itself.
class Lifecycle : public EngineTest {};

TEST_F(Lifecycle, ALoadCreatesEveryActiveObjectBeforeAnyStartsAndTheFrameRunsInOrder) {
    openScene("Lifecycle");
    // Each object is enabled right after its own awake, before the next object wakes, and parent B
    // comes before its child C. No start appears, because loading a scene runs no frame.
    EXPECT_EQ(journal(), (Strings{"A:awake", "A:enable", "B:awake", "B:enable", "C:awake", "C:enable"}));
    EXPECT_EQ(probe("/B/C").target.get(), &at("/A")) << "references resolve before awake";

    journal().clear();
    frames(1);
    // The frame makes whole passes over the scene: all starts, then all updates, then all late
    // updates. A start may therefore rely on every other object being awake, and a late update on
    // every update of that frame being done.
    EXPECT_EQ(journal(), (Strings{"A:start", "B:start", "C:start", "A:update", "B:update", "C:update", "A:late",
                                  "B:late", "C:late"}));
    journal().clear();
    frames(1);
    EXPECT_EQ(journal(), (Strings{"A:update", "B:update", "C:update", "A:late", "B:late", "C:late"}))
        << "start runs once";
}

TEST_F(Lifecycle, AnInactiveObjectIsCreatedWhenFirstActivatedAndActivatedEachTime) {
    openScene("Lifecycle");
    frames(1);
    EXPECT_TRUE(journalOf("S:").empty());
    EXPECT_TRUE(journalOf("Z:").empty());

    at("/Sleeper").setActive(true);
    // No frame has run since setActive, so awake and enable happen inside that call, for the child
    // Z as well. Start waits for the next frame, as the longer list below shows.
    EXPECT_EQ(journalOf("S:"), (Strings{"S:awake", "S:enable"}));
    EXPECT_EQ(journalOf("Z:"), (Strings{"Z:awake", "Z:enable"}));
    frames(1);
    EXPECT_EQ(journalOf("S:"), (Strings{"S:awake", "S:enable", "S:start", "S:update", "S:late"}));

    journal().clear();
    at("/Sleeper").setActive(false);
    EXPECT_EQ(journal(), (Strings{"S:disable", "Z:disable"}));
    journal().clear();
    frames(1);
    EXPECT_TRUE(journalOf("S:").empty()) << "an inactive object gets no updates";

    journal().clear();
    at("/Sleeper").setActive(true);
    frames(1);
    // Reactivation repeats only enable. Awake and start belong to a component's first activation
    // and first frame, so code that must run on each activation belongs in onEnable.
    EXPECT_EQ(journalOf("S:"), (Strings{"S:enable", "S:update", "S:late"})) << "no second awake or start";
    EXPECT_EQ(journalOf("Z:"), (Strings{"Z:enable", "Z:update", "Z:late"}));
}

TEST_F(Lifecycle, AChildOfAnInactiveParentWaitsForTheParent) {
    openScene("Lifecycle");
    GameObject& z = at("/Sleeper/Z");
    // Switching the child off and on changes only its own flag. The inactive parent still holds it
    // back, so activeSelf is true, activeInHierarchy is false, and Z is not even awakened.
    z.setActive(false);
    z.setActive(true);
    EXPECT_TRUE(journalOf("Z:").empty());
    EXPECT_TRUE(z.activeSelf());
    EXPECT_FALSE(z.activeInHierarchy());
}

TEST_F(Lifecycle, ADisabledComponentIsCreatedButStartsOnlyOnceEnabled) {
    openScene("Lifecycle");
    Probe& a = probe("/A");
    // The load has already awakened and enabled A, but no frame has run, so its start is still
    // pending. Disabling it here shows that the start is postponed rather than lost: two frames
    // pass without it, and it comes first in the frame after enabling.
    a.setEnabled(false);
    frames(2);
    EXPECT_EQ(journalOf("A:"), (Strings{"A:awake", "A:enable", "A:disable"}));
    a.setEnabled(true);
    frames(1);
    EXPECT_EQ(journalOf("A:"), (Strings{"A:awake", "A:enable", "A:disable", "A:enable", "A:start", "A:update",
                                        "A:late"}));
}

struct StepCase {
    float fps;
    float scale;
    double seconds;  // of real time
    int steps;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.fps << " fps at scale " << c.scale; }

class PhysicsSteps : public Lifecycle, public ::testing::WithParamInterface<StepCase> {};

// The expected count is real seconds times scale times 50. For example, 2 seconds at scale 0.5 is
// 1 second of game time, hence 50 steps.
TEST_P(PhysicsSteps, RunEvery20msOfGameTime) {
    const StepCase c = GetParam();
    openScene("Lifecycle");
    engine().time().timeScale = c.scale;
    wait(c.seconds, c.fps);
    EXPECT_EQ(probe("/A").fixedUpdates, c.steps);
    EXPECT_EQ(probe("/B/C").fixedUpdates, c.steps);
}

// The rates cover frames longer and shorter than a step. At 10 fps one frame lasts 100 ms and has
// to run 5 steps, while at 144 fps a frame lasts about 7 ms and many frames run none. Scale 0 must
// give no steps at all.
INSTANTIATE_TEST_SUITE_P(Lifecycle, PhysicsSteps,
                         ::testing::Values(StepCase{60, 1, 1, 50}, StepCase{30, 1, 2, 100}, StepCase{144, 1, 1, 50},
                                           StepCase{10, 1, 1, 50}, StepCase{60, 0.5f, 2, 50},
                                           StepCase{60, 0, 2, 0}));

TEST_F(Lifecycle, APausedStretchOwesNoPhysicsSteps) {
    openScene("Lifecycle");
    wait(1);
    engine().time().timeScale = 0;
    wait(3);
    EXPECT_EQ(probe("/A").fixedUpdates, 50);
    // One second plus three paused seconds at 60 fps is 240 frames, and updates are counted in all
    // of them.
    EXPECT_GT(probe("/A").updates, 200) << "frame updates go on while paused";
    engine().time().timeScale = 1;
    frames(1);
    // One frame is about 16.7 ms of game time, less than a step, so at most one step can fall due.
    // If the pause were owed, up to 150 more would run here.
    EXPECT_LE(probe("/A").fixedUpdates, 51);
    wait(1);
    // Unpaused time is now 121 frames, about 2.017 seconds or 100.8 steps. The tolerance of 1
    // allows for where the step boundary falls.
    EXPECT_NEAR(probe("/A").fixedUpdates, 100, 1);
}

TEST_F(Lifecycle, DestructionWaitsForTheEndOfTheFrame) {
    openScene("Lifecycle");
    frames(1);
    Ref<GameObject> b(&at("/B"));
    Ref<Probe> c(&probe("/B/C"));
    bool aliveDuringFrame = false;
    // The request comes before the frame's updates, so B and C still get a full frame of calls
    // afterwards. The check on b keeps the hook from dereferencing the reference once it is empty.
    engine().addHook(Engine::HookPoint::FrameStart, [&] {
        if (b) engine().destroy(*b.get());
    });
    engine().addHook(Engine::HookPoint::Render, [&] { aliveDuringFrame = b && c && b->pendingDestroy(); });
    journal().clear();
    frames(1);
    EXPECT_TRUE(aliveDuringFrame);
    // The subtree is disabled as a whole, parent first, before any of it is destroyed, and all of
    // this follows the last late update.
    EXPECT_EQ(journal(), (Strings{"A:update", "B:update", "C:update", "A:late", "B:late", "C:late", "B:disable",
                                  "C:disable", "B:destroy", "C:destroy"}));
    EXPECT_FALSE(b);
    EXPECT_FALSE(c);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(engine().scene().find("/B"), nullptr);
    EXPECT_EQ(engine().liveComponents(registry().of<Probe>()).size(), 3u) << "A and the inactive S and Z";
}

TEST_F(Lifecycle, AnObjectThatWasNeverActiveIsDestroyedWithoutCallbacks) {
    openScene("Lifecycle");
    // Here destroy is called between frames, and the checks below see the object gone without
    // another frame running.
    engine().destroy(at("/Sleeper"));
    EXPECT_TRUE(journalOf("S:").empty());
    EXPECT_TRUE(journalOf("Z:").empty());
    EXPECT_EQ(engine().scene().find("/Sleeper"), nullptr);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
    openScene("Lifecycle");
    frames(1);
    Ref<Probe> a(&probe("/A"));
    journal().clear();
    engine().destroy(*a.get());
    EXPECT_EQ(journal(), (Strings{"A:disable", "A:destroy"}));
    EXPECT_FALSE(a);
    EXPECT_EQ(at("/A").getComponent<Probe>(), nullptr);
    frames(1);
    EXPECT_EQ(journalOf("A:").size(), 2u) << "a destroyed component gets no more calls";
}

TEST_F(Lifecycle, DelayedDestructionRunsOnGameTime) {
    openScene("Lifecycle");
    Ref<GameObject> a(&at("/A"));
    // The delay is one game second: 30 frames before the pause and 30 after it add up to that,
    // while the two paused seconds count for nothing.
    engine().destroy(*a.get(), 1.0f);
    wait(0.5);
    EXPECT_TRUE(a);
    engine().time().timeScale = 0;
    wait(2);
    EXPECT_TRUE(a);
    engine().time().timeScale = 1;
    wait(0.5);
    EXPECT_FALSE(a);
}

TEST_F(Lifecycle, EachTemplateInstanceGetsItsOwnReferences) {
    openScene("Lifecycle");
    const Template* t = content().findTemplate("bullet");
    ASSERT_NE(t, nullptr);
    // The 90 degree yaw turns the instance's forward from +z to +x, so a tip one unit ahead of x =
    // 5 must end up at x = 6.
    GameObject& one = engine().instantiate(*t, Vec3(5, 0, 0), eulerToQuat({0, 90, 0}));
    GameObject& two = engine().instantiate(*t, &at("/A"));
    EXPECT_EQ(journalOf("bullet:"), (Strings{"bullet:awake", "bullet:enable", "bullet:awake", "bullet:enable"}));
    EXPECT_EQ(one.getComponent<Probe>()->target.get(), one.find("Tip"));
    EXPECT_EQ(two.getComponent<Probe>()->target.get(), two.find("Tip"));
    EXPECT_EQ(two.parent(), &at("/A"));

    const Vec3 tip = one.find("Tip")->transform().position();  // one unit ahead, and it faces +x
    EXPECT_NEAR(tip.x, 6, 1e-5);
    EXPECT_NEAR(tip.y, 0, 1e-5);
    EXPECT_NEAR(tip.z, 0, 1e-5);
}

TEST_F(Lifecycle, AComponentAddedToALiveObjectIsCreatedAtOnce) {
    openScene("Lifecycle");
    Probe& added = at("/A").addComponent<Probe>();
    EXPECT_EQ(journalOf("probe:"), (Strings{"probe:awake", "probe:enable"}));
    frames(1);
    EXPECT_EQ(added.updates, 1);
    // Index 2 is the entry after awake and enable. Start and the first update share this one
    // frame, so updates is already 1.
    EXPECT_EQ(journalOf("probe:").at(2), "probe:start");
}

// A fresh start numbers the components from the beginning again, so whatever seeds itself from its
// creation number (a fighter's own generator) behaves the same whatever ran before.
TEST_F(Lifecycle, AResetNumbersTheNextComponentsFromTheStartAgain) {
    openScene("Lifecycle");
    const uint64_t first = probe("/A").creationSeq();
    frames(3);
    engine().reset();
    openScene("Lifecycle");
    EXPECT_EQ(probe("/A").creationSeq(), first);
}

}  // namespace
}  // namespace sf::test
