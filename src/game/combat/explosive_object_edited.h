#pragma once
// A barrel that the player's shots blow up: after a short fuse it shows the explosion, hurts what
// its blast reaches in proportion to the distance (nothing behind cover), pushes bodies away and
// then goes back to the object pool or leaves its burnt version.
#include "game/platform/audio.h"
#include "game/platform/engine.h"

namespace sf {
class Collider;
class ImpactEffects;
class Rigidbody;
}  // namespace sf

namespace game {

class ExplosiveObjectEdited : public Behaviour {
public:
    Ref<sf::ImpactEffects> impactEffects;
    float hitPoints = 100;
    float initialHitPoints = 100;
    float explosionDamage = 200;
    float damageDelay = 0.2f;
    float explosionDamageAmt = 0;
    float blastForce = 15;
    float radius = 7;
    int blastMask = -1;
    int obstructionMask = -1;  // kept for the scenes; the blast's line check uses the default layers
    Ref<GameObject> objectNode;
    bool detonated = false;
    bool audioPlayed = false;
    int objectPoolIndex = 0;
    Ref<AudioSource> audioSource;
    Ref<sf::Collider> targetShape;
    Ref<sf::Rigidbody> pushedBody;
    Ref<GameObject> burnObject;

    static constexpr float kUpwardsModifier = 3;
    static constexpr float kSoundPoll = 0.2f;

    void start() override;

    void ApplyDamage(float damage);
    Routine Detonate();
    Routine DetectDestroyed();
    void ResetExplosiveObject();

    // The damage the blast does at `distance` from its centre.
    float damageAt(float distance) const;

    static void bind(Binder<ExplosiveObjectEdited>& b);

private:
    void blast();
    void hurt(GameObject& target, float amount);
    sf::Collider* ownShape() const;
};

}  // namespace game
