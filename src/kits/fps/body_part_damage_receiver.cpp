/*
 * Scales a hit by the part's multiplier, hands it to the fighter's receiver, then works out
 * whether that hit was a countable headshot kill. The receiver reports nothing back, so the kill
 * is read from its death count before and after the call.
 */
#include "kits/fps/body_part_damage_receiver.h"

#include "audio/audio_source.h"
#include "kits/fps/character_damage_receiver.h"

namespace sf {

void BodyPartDamageReceiver::awake() {
    if (!character) character = gameObject().getComponentInParent<CharacterDamageReceiver>();
}

CharacterDamageReceiver* BodyPartDamageReceiver::owner() const {
    // The search below also covers calls made before awake has filled the link.
    if (character) return character.get();
    return gameObject().getComponentInParent<CharacterDamageReceiver>();
}

void BodyPartDamageReceiver::applyDamage(const Hit& hit) {
    CharacterDamageReceiver* c = owner();
    if (!c) return;
    Hit passed = hit;
    passed.amount = hit.amount * damageMultiplier;
    passed.head = hit.head || isHead();
    // The count is compared rather than the dead flag, because a death handler may revive the
    // fighter inside applyDamage and clear the flag. The position is also read first, before a
    // respawn can move the part.
    const int deathsBefore = c->deaths;
    const Vec3 here = transform().position();
    Ref<BodyPartDamageReceiver> self(this);
    c->applyDamage(passed);
    if (!self) return;
    const bool killed = c->deaths > deathsBefore;
    if (!killed || !hit.byPlayer || hit.byExplosion || !headshotSound || headshotCounted) return;
    if (glm::distance(here, hit.attackerPosition) >= kHeadshotRange) return;
    // Set before the listeners run, so a further kill caused by one of them is not counted again.
    headshotCounted = true;
    if (auto* src = getComponent<AudioSource>()) src->playOneShot(*headshotSound);
    anyHeadshotKill.notify(*this, passed);
}

void BodyPartDamageReceiver::applyDamage(float amount, Vec3 direction, Vec3 attackerPosition, GameObject* attacker,
                                         bool byPlayer, bool byExplosion) {
    Hit h;
    h.amount = amount;
    h.direction = direction;
    h.attackerPosition = attackerPosition;
    h.attacker = attacker;
    h.byPlayer = byPlayer;
    h.byExplosion = byExplosion;
    applyDamage(h);
}

void BodyPartDamageReceiver::bind(Binder<BodyPartDamageReceiver>& b) {
    using B = BodyPartDamageReceiver;
    b.field("character", &B::character);
    b.field("damageMultiplier", &B::damageMultiplier);
    b.field("headshotSound", &B::headshotSound);
    b.field("headshotCounted", &B::headshotCounted);
    b.method("ApplyDamage", &B::ApplyDamage);
}

}  // namespace sf
