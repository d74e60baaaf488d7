// Scenes: the build list, synchronous and asynchronous loads, what survives a change, and the two
// static-instance rules across destruction and reloads.
#include <gtest/gtest.h>

#include "engine/store.h"
#include "engine_fixture.h"

namespace sf::test {
namespace {

using Strings = std::vector<std::string>;

class Scenes : public EngineTest {};

// Waits on real time, then touches the probe by reference. The probe has to outlive the wait, so
// the routine is started on that same probe and ends with it when its scene goes.
Routine fireAfterARealSecond(Probe& p) {
    co_await waitSecondsRealtime(1);
    p.Fire();
}

// Extra is not in the listed order, so it comes after the listed scenes, at index 3. Lookups that
// miss do not fail: an unknown name gives -1, and an index outside 0 to 3 gives an empty name.
TEST_F(Scenes, TheBuildListKeepsItsOrderAndAppendsUnlistedScenes) {
    open();
    EXPECT_EQ(content().buildList(), (Strings{"Lifecycle", "Instances", "Timers", "Extra"}));
    EXPECT_EQ(engine().sceneCount(), 4);
    EXPECT_EQ(engine().buildIndexOf("Timers"), 2);
    EXPECT_EQ(engine().buildIndexOf("Extra"), 3);
    EXPECT_EQ(engine().buildIndexOf("Nope"), -1);
    EXPECT_EQ(engine().sceneNameAt(1), "Instances");
    EXPECT_EQ(engine().sceneNameAt(4), "");
    EXPECT_EQ(engine().sceneNameAt(-1), "");
}

// Outside a frame the load is done when the call returns, so the new scene can be checked on the
// next line.
TEST_F(Scenes, ASyncLoadByIndexReplacesTheScene) {
    open();
    ASSERT_TRUE(engine().loadScene(2));
    EXPECT_EQ(engine().scene().name(), "Timers");
    EXPECT_EQ(engine().scene().buildIndex(), 2);
    ASSERT_TRUE(engine().loadScene(3));
    EXPECT_EQ(engine().scene().name(), "Extra");
    EXPECT_EQ(engine().scene().find("/T"), nullptr);
    EXPECT_NE(engine().scene().find("/X"), nullptr);

    // Indices run from 0 to 3, so 4 is the first one past the end. A refused load returns false,
    // writes one log line and leaves the current scene as it was.
    EXPECT_FALSE(engine().loadScene(4));
    EXPECT_EQ(log().lines().back(), "Scene with build index 4 couldn't be loaded because it is not in the build list");
    EXPECT_FALSE(engine().loadScene("Nope"));
    EXPECT_EQ(log().lines().back(), "Scene 'Nope' couldn't be loaded because it is not in the build list");
    EXPECT_EQ(engine().scene().name(), "Extra");
}

TEST_F(Scenes, ALoadAskedForDuringAFrameHappensAtItsEnd) {
    openScene("Timers");
    bool stillOldAtRender = false;
    // The load is asked for at the start of the frame and the scene is looked at again at render,
    // later in the same frame. Replacing it at once would take the objects away in the middle of
    // their frame.
    engine().addHook(Engine::HookPoint::FrameStart, [&] {
        if (engine().time().frameCount == 1) engine().loadScene("Lifecycle");
    });
    engine().addHook(Engine::HookPoint::Render, [&] {
        if (engine().time().frameCount == 1) stillOldAtRender = engine().scene().name() == "Timers";
    });
    frames(1);
    EXPECT_TRUE(stillOldAtRender);
    EXPECT_EQ(engine().scene().name(), "Lifecycle");
    EXPECT_EQ(journalOf("T:").back(), "T:destroy");
    EXPECT_EQ(journalOf("A:"), (Strings{"A:awake", "A:enable"})) << "the new scene starts next frame";
}

// The progress after each frame, until the load is done (at most 30 frames).
std::vector<float> progressUntilDone(EngineTest& t, const std::shared_ptr<AsyncOperation>& op,
                                     std::vector<std::string>* scenes = nullptr) {
    std::vector<float> seen;
    // The limit keeps a load that does not finish from hanging the test, so callers check isDone
    // afterwards. The optional scene names are added in step with the progress values, one per
    // frame.
    for (int i = 0; i < 30 && !op->isDone; ++i) {
        t.frames(1);
        seen.push_back(op->progress);
        if (scenes) scenes->push_back(t.engine().scene().name());
    }
    return seen;
}

TEST_F(Scenes, AnAsyncLoadRisesOverSeveralFramesThenReplacesTheScene) {
    openScene("Timers");
    auto op = engine().loadSceneAsync("Lifecycle");
    ASSERT_TRUE(op);
    EXPECT_EQ(op->progress, 0);
    Strings scenes;
    const auto seen = progressUntilDone(*this, op, &scenes);
    ASSERT_TRUE(op->isDone);
    EXPECT_GE(seen.size(), 3u);
    // The progress must rise in every frame, not merely avoid falling, and reach exactly 1 in the
    // last.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]) << "frame " << i;
    EXPECT_EQ(seen.back(), 1.0f);
    // Leaves out the last frame, in which the scene changes. Writing i + 1 on the left also avoids
    // subtracting from an unsigned size of zero.
    for (size_t i = 0; i + 1 < scenes.size(); ++i) EXPECT_EQ(scenes[i], "Timers") << "frame " << i;
    EXPECT_EQ(engine().scene().name(), "Lifecycle");
    EXPECT_EQ(probe("/A").updates, 1) << "the new scene runs in the frame that completes the load";
    EXPECT_TRUE(engine().asyncLoads().empty());
}

TEST_F(Scenes, AnAsyncLoadGoesOnWhileTheGameIsPaused) {
    openScene("Timers");
    // A scale of 0 stops game time, so a load that waited on it would not finish.
    engine().time().timeScale = 0;
    auto op = engine().loadSceneAsync("Instances");
    progressUntilDone(*this, op);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(engine().scene().name(), "Instances");
}

TEST_F(Scenes, ASecondAsyncLoadWaitsForTheOneThatRuns) {
    openScene("Timers");
    auto first = engine().loadSceneAsync("Lifecycle");
    // This frame gets the first load under way before the second is asked for.
    frames(1);
    auto second = engine().loadSceneAsync("Extra");
    // A scene that is not in the build list gives no operation at all, and it does not disturb the
    // two already waiting.
    EXPECT_EQ(engine().loadSceneAsync("Nope"), nullptr);
    Strings scenes;
    progressUntilDone(*this, first, &scenes);
    EXPECT_TRUE(first->isDone);
    EXPECT_EQ(engine().scene().name(), "Lifecycle");
    EXPECT_EQ(second->progress, 0) << "not begun while the first ran";
    EXPECT_FALSE(second->isDone);
    frames(1);
    EXPECT_EQ(engine().scene().name(), "Lifecycle") << "the first scene gets its frames";
    // One update came in the frame that completed the load and one in the frame just run.
    EXPECT_EQ(probe("/A").updates, 2);
    progressUntilDone(*this, second, &scenes);
    EXPECT_TRUE(second->isDone);
    EXPECT_EQ(engine().scene().name(), "Extra");
}

int gSurvivor = 0;  // a static: it outlives any scene

// A delayed call and a real-time routine are left pending on the old probe, and neither may fire
// after the change. The stored coins and the static must keep their values.
TEST_F(Scenes, OnlyStaticsAndTheStoreSurviveAChange) {
    auto store = Store::inMemory();
    open();
    engine().setStore(store.get());
    ASSERT_TRUE(engine().loadScene("Timers"));
    // A Ref reads as empty once its component is destroyed, so it can be asked after the reload,
    // when a plain pointer would dangle.
    Ref<Probe> t(&probe("/T"));
    t->invoke("Fire", 1);
    t->startRoutine(fireAfterARealSecond(*t.get()));
    store->setInt("coins", 12);
    gSurvivor = 7;
    frames(1);

    engine().loadScene("Timers");  // the same scene again: new objects, nothing carried over
    EXPECT_FALSE(t);
    // Longer than both one-second delays, so anything carried over would have fired by now.
    wait(2);
    EXPECT_EQ(probe("/T").fired, 0);
    EXPECT_EQ(journalOf("T:Fire").size(), 0u);
    EXPECT_EQ(store->getInt("coins"), 12);
    EXPECT_EQ(gSurvivor, 7);
    // The count of a freshly loaded Timers scene; more would mean that probes of the old one are
    // still listed.
    EXPECT_EQ(engine().liveComponents(registry().of<Probe>()).size(), 2u);
}

TEST_F(Scenes, LookupsDuringAnUnloadNeverAnswerWithDestroyedComponents) {
    openScene("Lifecycle");
    frames(1);
    // An armed probe looks up components while it is being destroyed and journals how many of them
    // were already gone; the count must be 0.
    probe("/A").armed = true;  // A goes last: the roots go from the back
    probe("/B/C").armed = true;
    engine().loadScene("Timers");
    EXPECT_EQ(journalOf("A:stale"), Strings{"A:stale 0"}) << "S, Z, B and C were freed before A";
    EXPECT_EQ(journalOf("C:stale"), Strings{"C:stale 0"});
    EXPECT_EQ(engine().liveComponents(registry().of<Probe>()).size(), 2u);
}

class Instances : public EngineTest {};

// NewestWins takes the last one to awake and FirstLive keeps the first while it lives, so one
// scene gives /Two for the one and /One for the other.
TEST_F(Instances, NewestWinsAndFirstLiveOneAcrossDestructionAndReload) {
    openScene("Instances");
    ASSERT_TRUE(NewestWins::instance);
    ASSERT_TRUE(FirstLive::instance);
    EXPECT_EQ(&NewestWins::instance->gameObject(), &at("/Two"));
    EXPECT_EQ(&FirstLive::instance->gameObject(), &at("/One"));

    // Outside a frame the destruction takes effect at once, so the instance is empty on the next
    // line. Inside a frame it waits, as the next test shows.
    engine().destroy(at("/One"));
    EXPECT_FALSE(FirstLive::instance) << "a destroyed instance reads as empty";
    EXPECT_EQ(&NewestWins::instance->gameObject(), &at("/Two"));

    ASSERT_TRUE(engine().loadScene("Instances"));
    ASSERT_TRUE(NewestWins::instance);
    ASSERT_TRUE(FirstLive::instance);
    EXPECT_EQ(NewestWins::instance.get(), at("/Two").getComponent<NewestWins>());
    EXPECT_EQ(FirstLive::instance.get(), at("/One").getComponent<FirstLive>());

    ASSERT_TRUE(engine().loadScene("Instances"));  // a plain reload: the old ones are gone before the new awake
    EXPECT_EQ(FirstLive::instance.get(), at("/One").getComponent<FirstLive>());
    EXPECT_EQ(NewestWins::instance.get(), at("/Two").getComponent<NewestWins>());

    // Timers has neither component, so nothing takes the places left empty by the unload.
    ASSERT_TRUE(engine().loadScene("Timers"));
    EXPECT_FALSE(NewestWins::instance);
    EXPECT_FALSE(FirstLive::instance);
}

TEST_F(Instances, ADestroyedInstanceStillCountsUntilTheEndOfTheFrame) {
    openScene("Instances");
    frames(1);
    bool liveDuringFrame = false;
    engine().addHook(Engine::HookPoint::FrameStart, [&] {
        // Frame 1 has already run, so the hook acts in frame 2. The instance is read inside the
        // hook, because the object is gone once frames(1) returns.
        if (engine().time().frameCount != 2) return;
        engine().destroy(at("/One"));
        liveDuringFrame = static_cast<bool>(FirstLive::instance);
    });
    frames(1);
    EXPECT_TRUE(liveDuringFrame);
    EXPECT_FALSE(FirstLive::instance);
}

}  // namespace
}  // namespace sf::test
