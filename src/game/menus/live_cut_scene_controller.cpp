/*
 * Loops a timed show with two coroutines: waitforscene switches the objects and figures, and at
 * the start of each pass launches waitforparticles, which runs beside it on its own times.
 */
#include "game/menus/live_cut_scene_controller.h"

namespace game {

void LiveCutSceneController::onEnable() { startRoutine(waitforscene()); }

Routine LiveCutSceneController::waitforscene() {
    for (;;) {
        setActiveAll(cutscene, true);
        // Not awaited, so the effects overlap the stages. The three particletime values should add
        // up to less than the four time values, or the next pass starts a second copy while the
        // first still runs.
        startRoutine(waitforparticles());
        _player->setActive(true);
        // Nothing changes between these two waits, so the civilian appears after time[0] +
        // time[1].
        co_await waitSeconds(time[0]);
        co_await waitSeconds(time[1]);
        civilian->setActive(true);
        co_await waitSeconds(time[2]);
        civilian->setActive(false);
        co_await waitSeconds(time[3]);
        _player->setActive(false);
        setActiveAll(cutscene, false);
    }
}

Routine LiveCutSceneController::waitforparticles() {
    setActiveAll(particles, false);
    co_await waitSeconds(particletime[0]);
    particles[0]->setActive(true);
    co_await waitSeconds(particletime[1]);
    particles[0]->setActive(false);
    particles[1]->setActive(true);
    co_await waitSeconds(particletime[2]);
    particles[1]->setActive(false);
    // The last effect stays until the next pass starts this routine again.
    particles[2]->setActive(true);
}

void LiveCutSceneController::bind(Binder<LiveCutSceneController>& b) {
    using L = LiveCutSceneController;
    // cutscene is switched as a whole and needs no minimum; particles is indexed up to 2, hence 3.
    b.field("cutscene", &L::cutscene);
    b.field("particles", &L::particles).minCount = 3;
    b.field("time", &L::time).minCount = 4;
    b.field("particletime", &L::particletime).minCount = 3;
    b.field("_player", &L::_player).required = true;
    b.field("civilian", &L::civilian).required = true;
    b.method("waitforscene", &L::waitforscene);
    b.method("waitforparticles", &L::waitforparticles);
}

}  // namespace game
