#pragma once
// Health of a tactical fighter: hit points, a shield that takes hits first and recharges after a
// quiet spell, and the death check (ragdoll or death pose, the fighter's AI shut down). Whatever
// an embedding game adds to a hit or a death it attaches to the listeners below.
#include "engine/behaviour.h"
#include "kits/fps/listeners.h"

namespace sf {

class TacticalFighter;

// One hit on a tactical fighter.
struct TacticalHit {
    float amount = 0;                // after the hit box's multiplier
    GameObject* attacker = nullptr;  // who shot, if known
    Vec3 point{0};                   // where it struck
    Vec3 direction{0};               // the way the shot travelled (zero when unknown)
    GameObject* part = nullptr;      // the hit box struck, if any
};

class TacticalHealth : public Behaviour {
public:
    float health = 100;
    float shields = 0;
    float maxShields = 0;
    float shieldRegenDelay = 3;  // seconds after the last hit before the shield recharges
    float shieldRegenRate = 10;  // shield points per second
    bool dead = false;
    // Slots for the embedding game's rules (its full-health mark, the level it read, whether its
    // death feedback ran); the kit stores them and never reads them.
    float temphealthvalue = 100;
    int levelNo = 0;
    bool isOnceKill = false;

    // When the component is created, before anything else reads its health.
    static inline Listeners<TacticalHealth&> anyCreated;
    // Each hit before the kit handles it (health and shields as they were).
    static inline Listeners<TacticalHealth&, const TacticalHit&> anyHitStarting;
    // Each hit after the kit handled it, death check included (`dead` already set by a fatal one).
    static inline Listeners<TacticalHealth&, const TacticalHit&> anyHitTaken;
    Listeners<TacticalHealth&, const TacticalHit&> hitTaken;
    // Once, at the death.
    Listeners<TacticalHealth&, const TacticalHit&> died;

    void awake() override;
    void update() override;

    // A hit: the shield takes what it can, health the rest. Hits on a dead fighter still count
    // (its health keeps falling) but it dies only once.
    void takeDamage(const TacticalHit& hit);
    void ApplyDamage(float amount);
    // Enough damage to kill, whatever shields are left.
    void kill(GameObject* attacker);
    bool alive() const { return !dead; }

    static void bind(Binder<TacticalHealth>& b);

private:
    void die(const TacticalHit& hit);
    double lastHit_ = -1e9;
};

}  // namespace sf
