#pragma once
// Hit points of a fighter driven by the kit. Each hit goes through applyDamage(): a fighter at 0 hit
// points ignores it; the fatal one raises the death event (the calls bound in content, then C++
// listeners), then the kit's death follows unless a death handler kept the fighter alive (a
// respawn). After every hit, dead or alive, the `damaged` listeners run.
#include <functional>
#include <string>
#include <vector>

#include "audio/audio_system.h"
#include "engine/behaviour.h"
#include "engine/content.h"
#include "engine/registry.h"
#include "engine/widgets.h"
#include "kits/fps/listeners.h"
#include "kits/fps/shot.h"

namespace sf {

class BodyPartDamageReceiver;
class CharacterDamageReceiver;
class FpsEnemyAI;

// One hit on a fighter.
using CharacterHit = Hit;

class CharacterDamageReceiver : public Behaviour {
public:
    float hitPoints = 100;
    // The hit points it came with (content's value at its first activation, or what the game set).
    float initialHitPoints = 100;
    bool dead = false;
    // Fatal hits taken, respawns included.
    int deaths = 0;
    // The death event as bound in content (the game's kill report, remains, removal).
    CallList onDeath;
    // The dead body the fighter leaves (the game's remains create it).
    const Template* deadReplacement = nullptr;
    const AudioClip* dieSound = nullptr;
    // Chance (0..1) that a death slows the game down for a moment; 0 never does.
    float slowMotionChance = 0;
    float slowMotionScale = 0.35f;
    float slowMotionSeconds = 0.8f;  // real time
    // Seconds of game time after the kit's death before the body is removed; 0 leaves it.
    float removeBodyTime = 0;

    // Fields the game's rules keep on the fighter (set in content, read and written by the game's
    // hooks): the over-head bar, the mode and level it read, and the remains and effects of a death.
    Ref<GameObject> healthbar;
    Ref<Image> slider;
    int modevalue = 0;
    int levelNo = 0;
    Ref<GameObject> Enemycontroller;
    const Template* circleEffect = nullptr;
    const Template* coinEffect = nullptr;
    Ref<GameObject> coinpos;
    std::vector<const Template*> replacements;
    int rand = 0;
    std::vector<const Template*> floatingtext;
    bool hit = true;
    const Template* skullObj = nullptr;
    Ref<GameObject> skullPos;

    // Every hit, after the death handling (hit points may be 0 on the fatal one).
    Listeners<CharacterDamageReceiver&, const CharacterHit&> damaged;
    // The fatal hit, after `onDeath` ran.
    Listeners<CharacterDamageReceiver&, const CharacterHit&> died;
    // The same for every receiver, for rules that hold in every scene.
    static inline Listeners<CharacterDamageReceiver&, const CharacterHit&> anyDamaged;
    static inline Listeners<CharacterDamageReceiver&, const CharacterHit&> anyDied;
    // Each activation, after the kit took its values (the game sets hit points by level here).
    static inline Listeners<CharacterDamageReceiver&> anyActivated;
    // Asked after the death event: a handler that returns true has kept the fighter alive (it
    // revived it); the kit's death is then skipped but for the die sound and the slow-motion chance.
    static inline std::vector<std::function<bool(CharacterDamageReceiver&, const CharacterHit&)>> deathHandlers;

    void onEnable() override;

    // The hit; ignored once hit points are 0 or less, or for an amount of 0 or less.
    void applyDamage(const CharacterHit& hit);
    // A hit of `amount` by `attacker` (a player's one when the attacker carries the player); on
    // the head it goes through the head part, if the fighter has one.
    void damage(float amount, GameObject* attacker, bool head);
    // A hit of every remaining hit point (on the head as damage() puts it).
    void kill(GameObject* attacker, bool head);
    // A hit of `amount` with no attacker (content and console).
    void ApplyDamage(float amount) { damage(amount, nullptr, false); }
    // Back to life with `hp` hit points, its AI running again (a respawn).
    void revive(float hp);

    bool alive() const { return !dead && hitPoints > 0; }
    // The part tagged "HeadShot" below this fighter whose hits come here, if any.
    BodyPartDamageReceiver* headPart() const;
    FpsEnemyAI* ai() const;

    static void bind(Binder<CharacterDamageReceiver>& b);

private:
    void kitDeath();
    void slowMotion();
    bool activatedOnce_ = false;
};

}  // namespace sf
