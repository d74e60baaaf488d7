/*
 * Turns weapon state, shot events and damage events into what the player sees. The weapon readout
 * polls the inventory every late update, while the hit marker and the vignette listen for events
 * that only record a time, or also show the mark, and leave it to their per-frame methods to hide
 * or fade. Both add their listener in onEnable() and remove it in onDisable(), so the two must
 * stay paired.
 */
#include "game/hud/hud_feedback.h"

#include <algorithm>
#include <cctype>

#include "game/platform/physics.h"

namespace game {

namespace {

void write(const Ref<Text>& t, const std::string& s) {
    if (t) t->text = s;
}

std::string upper(std::string s) {
    // The cast to unsigned char is needed because std::toupper is undefined for negative values
    // other than EOF, which a plain char can hold.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// ---- weapon readout -------------------------------------------------------------------------------

void WeaponReadout::lateUpdate() {
    const FpsWeapon* w = inventory ? inventory->current() : nullptr;
    if (!w) {
        // Between two weapons of a switch: nothing is in hand.
        write(weaponName, "");
        write(magazine, "");
        write(reserve, "");
        return;
    }
    write(weaponName, upper(w->weaponName));
    // A knife needs no rounds; an endless reserve has no number to show.
    const bool rounds = w->maxAmmo > 0;
    write(magazine, rounds ? std::to_string(w->ammo) : "");
    // A negative reserve means endless and shows nothing. With 30 rounds loaded and 90 in reserve
    // the two texts read "30" and "/ 90".
    write(reserve, !rounds || w->reserveAmmo < 0 ? "" : "/ " + std::to_string(w->reserveAmmo));
}

void WeaponReadout::bind(Binder<WeaponReadout>& b) {
    b.field("inventory", &WeaponReadout::inventory).required = true;
    b.field("weaponName", &WeaponReadout::weaponName);
    b.field("magazine", &WeaponReadout::magazine);
    b.field("reserve", &WeaponReadout::reserve);
}

// ---- hit marker -----------------------------------------------------------------------------------

void HitMarker::onEnable() {
    // The listener captures `this`, so it must not outlive the object; onDisable() removes it by
    // the id kept here.
    listener_ = PlayerShotHooks::hits.add([this](const Shot& shot) {
        if (!shot.collider || !layers::isFighter(shot.collider->gameObject().layer())) return;
        // Each hit restarts the time rather than adding to it: with 0.18 s, hits at 10.0 and 10.1
        // keep the mark up until 10.28.
        shownUntil_ = time().time + showTime;
        if (mark) mark->setActive(true);
    });
    if (mark) mark->setActive(false);
}

void HitMarker::onDisable() { PlayerShotHooks::hits.remove(listener_); }

void HitMarker::update() {
    if (mark && mark->activeSelf() && time().time >= shownUntil_) mark->setActive(false);
}

void HitMarker::bind(Binder<HitMarker>& b) {
    b.field("mark", &HitMarker::mark).required = true;
    b.field("showTime", &HitMarker::showTime);
}

// ---- damage vignette ------------------------------------------------------------------------------

void DamageVignette::onEnable() {
    listener_ = FpsPlayer::anyDamaged.add([this](FpsPlayer&, const PlayerDamage&) { hurtAt_ = time().time; });
}

void DamageVignette::onDisable() { FpsPlayer::anyDamaged.remove(listener_); }

void DamageVignette::lateUpdate() {
    // The subtraction is done in double and only the difference is narrowed, which keeps short
    // times exact late in a long session.
    const float since = static_cast<float>(time().time - hurtAt_);
    // Falls in a straight line from the peak: 0.25 s after a hit, 0.55 * (1 - 0.25 / 0.5) gives
    // 0.275. The far-past start value of `hurtAt_` clamps to 0, so nothing shows before the first
    // hurt, and a `fadeTime` of 0 turns the effect off without dividing by it.
    const float alpha = fadeTime > 0 ? peakAlpha * std::clamp(1 - since / fadeTime, 0.0f, 1.0f) : 0;
    for (const Ref<Image>& e : edges)
        if (e) e->color.a = alpha;
}

void DamageVignette::bind(Binder<DamageVignette>& b) {
    b.field("edges", &DamageVignette::edges);
    b.field("peakAlpha", &DamageVignette::peakAlpha);
    b.field("fadeTime", &DamageVignette::fadeTime);
}

// ---- pop-ups and floating numbers -------------------------------------------------------------------

void ShowBriefly::bind(Binder<ShowBriefly>& b) {
    b.field("seconds", &ShowBriefly::seconds);
    // The name has to match the string onEnable() passes to invoke().
    b.method("Hide", &ShowBriefly::Hide);
}

void RisingText::update() {
    Transform& t = gameObject().transform();
    t.setPosition(t.position() + Vec3(0, speed * time().deltaTime, 0));
}

void RisingText::bind(Binder<RisingText>& b) { b.field("speed", &RisingText::speed); }

}  // namespace game
