#include "game/armoury/guns_shootanimation.h"

#include "game/platform/render.h"

namespace game {

void GunsShootanimation::onEnable() { invoke("StartAutoshooting", kStartDelay); }

void GunsShootanimation::onDisable() {
    // The burst ends with its routine: a later activation starts idle.
    shooting = false;
}

void GunsShootanimation::StartAutoshooting() {
    // A delayed call outlives a deactivation, a routine does not start on an inactive object.
    if (gameObject().activeInHierarchy()) startRoutine(Autoshooting(kPause));
}

Routine GunsShootanimation::Autoshooting(float waitTime) {
    // Ends with the object's deactivation, as every routine does.
    for (;;) {
        shooting = true;
        co_await waitSeconds(kBurst);
        shooting = false;
        co_await waitSeconds(waitTime);
    }
}

void GunsShootanimation::fixedUpdate() {
    if (!shooting) return;
    // One kick after another while the burst lasts: a shot that is still playing is not restarted.
    if (auto* a = getComponent<sf::Animator>())
        if (a->stateKind() != sf::AnimKind::Shoot || a->stateTime() >= sf::Animator::lengthOf(sf::AnimKind::Shoot))
            a->play(kFireState);
    if (flame)
        if (auto* p = flame->getComponent<sf::ParticleSystem>()) p->play();
}

void GunsShootanimation::bind(Binder<GunsShootanimation>& b) {
    using G = GunsShootanimation;
    b.field("shooting", &G::shooting);
    b.field("flame", &G::flame).required = true;
    b.method("Autoshooting", &G::Autoshooting);
    b.method("StartAutoshooting", &G::StartAutoshooting);
}

}  // namespace game
