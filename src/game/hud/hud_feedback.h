#pragma once
// What the play screen shows of the player's own fight, beyond the game's counters: the weapon in
// hand with its magazine and reserve, a hit marker on each hit of a fighter, a red vignette when
// the player is hurt, pop-ups that show briefly, and floating numbers that rise as they live.
#include <vector>

#include "game/platform/engine.h"
#include "game/platform/fps.h"
#include "game/platform/ui.h"

namespace game {

// The weapon in hand: its name, the rounds in the magazine and those in reserve.
class WeaponReadout : public Behaviour {
public:
    Ref<WeaponInventory> inventory;
    Ref<Text> weaponName;
    Ref<Text> magazine;
    Ref<Text> reserve;

    void lateUpdate() override;
    static void bind(Binder<WeaponReadout>& b);
};

// Shows `mark` for `showTime` seconds after each hit of the player's shots on a fighter.
class HitMarker : public Behaviour {
public:
    Ref<GameObject> mark;
    float showTime = 0.18f;

    void onEnable() override;
    void onDisable() override;
    void update() override;
    static void bind(Binder<HitMarker>& b);

private:
    double shownUntil_ = -1;
    int listener_ = 0;
};

// Reddens the screen's edges when the player is hurt, fading out over `fadeTime`.
class DamageVignette : public Behaviour {
public:
    std::vector<Ref<Image>> edges;
    float peakAlpha = 0.55f;
    float fadeTime = 0.5f;

    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;
    static void bind(Binder<DamageVignette>& b);

private:
    double hurtAt_ = -1e9;
    int listener_ = 0;
};

// Hides its own object `seconds` after each time it is shown, so a pop-up never stays.
class ShowBriefly : public Behaviour {
public:
    float seconds = 1;

    void onEnable() override { invoke("Hide", seconds); }
    void Hide() { gameObject().setActive(false); }
    static void bind(Binder<ShowBriefly>& b);
};

// Moves its object up while it lives, so the numbers of quick hits come apart instead of piling up.
class RisingText : public Behaviour {
public:
    float speed = 1.2f;  // units per second of game time

    void update() override;
    static void bind(Binder<RisingText>& b);
};

}  // namespace game
