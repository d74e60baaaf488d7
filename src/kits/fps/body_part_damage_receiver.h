#pragma once
// A fighter's body part (a head, a limb): passes each hit on to the fighter's receiver. A part
// with a headshot sound assigned counts a headshot kill when one hit from the player, not by an
// explosion, kills the fighter from less than kHeadshotRange units away; once per part.
#include "audio/audio_system.h"
#include "engine/behaviour.h"
#include "kits/fps/listeners.h"
#include "kits/fps/shot.h"

namespace sf {

class CharacterDamageReceiver;
class BodyPartDamageReceiver;

inline constexpr float kHeadshotRange = 15.0f;

class BodyPartDamageReceiver : public Behaviour {
public:
    // The fighter's receiver; default: the nearest one above this part.
    Ref<CharacterDamageReceiver> character;
    float damageMultiplier = 1.0f;
    const AudioClip* headshotSound = nullptr;
    // This part's headshot kill was counted.
    bool headshotCounted = false;

    // A headshot kill on a part, with the hit that made it.
    static inline Listeners<BodyPartDamageReceiver&, const Hit&> anyHeadshotKill;

    void awake() override;

    void applyDamage(const Hit& hit);
    // The full damage operation of other fighters' shots and blasts.
    void applyDamage(float amount, Vec3 direction, Vec3 attackerPosition, GameObject* attacker, bool byPlayer,
                     bool byExplosion);
    // A hit of `amount` with no attacker (content and console).
    void ApplyDamage(float amount) { applyDamage(amount, Vec3(0), Vec3(0), nullptr, false, false); }

    CharacterDamageReceiver* owner() const;
    bool isHead() const { return gameObject().compareTag(kHeadShotTag); }

    static void bind(Binder<BodyPartDamageReceiver>& b);
};

}  // namespace sf
