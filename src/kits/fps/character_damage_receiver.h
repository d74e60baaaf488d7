#pragma once
// Hit points of a fighter driven by the kit. Each hit goes through damage(); the fatal one marks
// the fighter dead and runs its death event once: the calls bound in content, then C++ listeners.
#include "engine/behaviour.h"
#include "engine/registry.h"
#include "kits/fps/listeners.h"

namespace sf {

class CharacterDamageReceiver;

// One hit on a fighter.
struct CharacterHit {
    float amount = 0;
    GameObject* attacker = nullptr;  // who dealt it (the player's object for a player's shot)
    bool head = false;               // struck the head
};

class CharacterDamageReceiver : public Behaviour {
public:
    float hitPoints = 100;
    bool dead = false;
    // The death event as bound in content (the game's kill report, remains, removal).
    CallList onDeath;

    // Every hit, after it was applied (hit points may be 0 on the fatal one).
    Listeners<CharacterDamageReceiver&, const CharacterHit&> damaged;
    // The fatal hit, after `onDeath` ran.
    Listeners<CharacterDamageReceiver&, const CharacterHit&> died;
    // The same for every receiver, for rules that hold in every scene.
    static inline Listeners<CharacterDamageReceiver&, const CharacterHit&> anyDamaged;
    static inline Listeners<CharacterDamageReceiver&, const CharacterHit&> anyDied;

    // A dead fighter takes no more damage.
    void damage(float amount, GameObject* attacker, bool head);
    // A hit of every remaining hit point.
    void kill(GameObject* attacker, bool head);
    // A hit of `amount` with no attacker (content and console).
    void ApplyDamage(float amount) { damage(amount, nullptr, false); }

    static void bind(Binder<CharacterDamageReceiver>& b);
};

}  // namespace sf
