/*
 * Steps a coroutine through four timed stages, switching shots, cameras and captions by index, and
 * then starts a scene load. onEnable starts the sequence, while Skip starts the same load and
 * leaves the sequence running. Both loads go through loader_, which fixedUpdate advances.
 */
#include "game/menus/cutscenecontroller.h"

namespace game {

void Cutscenecontroller::onEnable() { startRoutine(waitforscene()); }

void Cutscenecontroller::Skip() { startRoutine(Loading("GamePlay2")); }

Routine Cutscenecontroller::waitforscene() {
    for (;;) {
        // A repeated pass begins with the second shot and fourth camera still on, so all are
        // cleared before the first pair is shown.
        setActiveAll(cutscene, false);
        setActiveAll(cutscene_cam, false);
        cutscene[0]->setActive(true);
        cutscene_cam[0]->setActive(true);
        textpart[0]->setActive(true);
        co_await waitSeconds(time[0]);

        setTimeScale(0.5f);
        cutscene_cam[0]->setActive(false);
        cutscene_cam[1]->setActive(true);
        co_await waitSeconds(time[1]);

        setTimeScale(1.0f);
        cutscene[0]->setActive(false);
        cutscene_cam[1]->setActive(false);
        cutscene[1]->setActive(true);
        cutscene_cam[2]->setActive(true);
        co_await waitSeconds(time[2]);

        textpart[0]->setActive(false);
        textpart[1]->setActive(true);
        cutscene_cam[2]->setActive(false);
        cutscene_cam[3]->setActive(true);
        // The last stage lasts as long as the third.
        co_await waitSeconds(time[2]);

        // Not awaited: the loop goes straight into another pass, so shots keep playing while the
        // load runs.
        startRoutine(Loading("GamePlay2"));
    }
}

void Cutscenecontroller::bind(Binder<Cutscenecontroller>& b) {
    using C = Cutscenecontroller;
    // The minimum counts match the highest indices waitforscene uses without a check, such as
    // cutscene_cam[3] for 4.
    b.field("cutscene", &C::cutscene).minCount = 2;
    b.field("cutscene_cam", &C::cutscene_cam).minCount = 4;
    b.field("time", &C::time).minCount = 3;
    b.field("LoadingDailog", &C::LoadingDailog).required = true;
    b.field("asyncLevelLoad", &C::asyncLevelLoad);
    b.field("LoadingFiller", &C::LoadingFiller).required = true;
    b.field("textpart", &C::textpart).minCount = 2;
    b.method("Skip", &C::Skip);
    b.method("waitforscene", &C::waitforscene);
    b.method("Loading", &C::Loading);
}

}  // namespace game
