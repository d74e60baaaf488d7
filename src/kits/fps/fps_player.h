#pragma once
// The player controller's life: hit points, damage, healing and death. Movement and look come with
// their own components; what the game does with a hit or a death it attaches to the listeners.
#include "engine/behaviour.h"
#include "engine/content.h"
#include "kits/fps/listeners.h"

namespace sf {

class FpsPlayer;
class ImpactEffects;

// One damage the player takes.
struct PlayerDamage {
    float amount = 0;
    GameObject* attacker = nullptr;  // the fighter or prop that dealt it, if any
    bool melee = false;
};

class FpsPlayer : public Behaviour {
public:
    float hitPoints = 100;
    float maxHitPoints = 100;
    // Seconds of game time between the death and `deathReported`, so the fall can be seen.
    float deathDelay = 2.5f;
    bool dead = false;
    // The view's pitch pivot (the camera child); the object itself turns for yaw.
    Ref<GameObject> view;
    // The object that carries the weapons and the impact effects of every shot in the scene.
    Ref<GameObject> weaponRoot;
    // The death view of a team match, the node of the player that keeps its copies, and what
    // each copy is made from.
    Ref<GameObject> playerdeath;
    Ref<GameObject> deathViewHolder;
    const Template* deathViewTemplate = nullptr;
    // Whoever dealt the last damage (a kill feed names them).
    Ref<GameObject> lastAttacker;

    // Each damage taken while the player has at least 1 hit point, before it is applied.
    Listeners<FpsPlayer&, const PlayerDamage&> damaged;
    // The moment hit points run out.
    Listeners<FpsPlayer&> died;
    // `deathDelay` seconds after the death.
    Listeners<FpsPlayer&> deathReported;
    // Back to life after a death (a respawn).
    Listeners<FpsPlayer&> revived;
    // The same events of every player, for rules that hold in every scene.
    static inline Listeners<FpsPlayer&, const PlayerDamage&> anyDamaged;
    static inline Listeners<FpsPlayer&> anyDied;
    static inline Listeners<FpsPlayer&> anyDeathReported;
    static inline Listeners<FpsPlayer&> anyRevived;

    void damage(float amount, GameObject* attacker, bool melee);
    // Up to the maximum; a dead player is not healed.
    void heal(float amount);
    // Takes every remaining hit point, as a fatal hit does.
    void kill();
    // The delayed half of a death; runs by name so a pause holds it and deactivation doesn't drop it.
    void reportDeath();
    // Alive again with `hp` hit points; a death report still pending is dropped (a respawn).
    void revive(float hp);

    bool alive() const { return !dead; }
    // The view pivot: `view`, else a child named "Camera", else nothing.
    GameObject* viewPivot() const;
    // The impact effects: on `weaponRoot`, else the first below the player (inactive ones too).
    ImpactEffects* impactEffects() const;

    static void bind(Binder<FpsPlayer>& b);

private:
    void die();
};

}  // namespace sf
