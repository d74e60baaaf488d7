#pragma once
// One weapon of the player's inventory: instant-hit shots from the view along its centre, with a
// fire rate, damage, range and bullet layer mask of its own, a magazine and a timed reload. The
// weapon in hand fires on the fire control (held for automatic ones) and, while the game's
// auto-shoot is on, by itself whenever its aim line meets a fighter's body part.
#include <functional>
#include <string>

#include "audio/audio_system.h"
#include "engine/behaviour.h"
#include "kits/fps/listeners.h"
#include "kits/fps/shot.h"

namespace sf {

class FpsPlayer;
struct GunStats;

class FpsWeapon : public Behaviour {
public:
    std::string weaponName;
    // A name of the kit's gun table ("Pistol", "Rifle", ...): its numbers replace those below when
    // the weapon is created. Empty: the numbers stand as set.
    std::string preset;
    int maxAmmo = 0;        // the magazine; 0: no ammunition needed (melee)
    int ammo = 0;           // rounds in the magazine
    int reserveAmmo = -1;   // rounds beyond the magazine; -1: no end to them
    float fireRate = 0.2f;  // seconds between two shots
    int damage = 20;        // base damage per bullet
    float range = 100;
    // Layers the bullets hit: props, props only the player reaches, fighters and their parts.
    int bulletMask = static_cast<int>(layers::bit(layers::kProps) | layers::bit(layers::kPlayerOnlyProps) |
                                      layers::bit(layers::kFighters) | layers::bit(layers::kFighterParts));
    bool automatic = false;  // keeps firing while the control is held
    int pellets = 1;
    float spread = 0;        // degrees, half-angle of the cone
    float force = 3;         // push on a hit physical body
    float reloadTime = 1.5f;
    bool reloading = false;
    bool autoReload = true;  // an empty magazine starts a reload
    bool melee = false;
    bool throwsGrenade = false;  // the grenade entry: firing throws one
    float aimFieldOfView = 0;    // while aiming; 0 keeps the camera's
    bool aiming = false;
    // Keep the head-hit damage for later shots; by default only the head hit itself deals it.
    bool keepHeadDamage = false;
    bool owned = true;
    bool droppable = false;
    const AudioClip* fireSound = nullptr;
    const AudioClip* emptySound = nullptr;
    const AudioClip* reloadSound = nullptr;
    Ref<GameObject> muzzleFlash;  // shown for `flashTime` after each shot
    float flashTime = 0.05f;
    Ref<GameObject> muzzle;       // where tracers start; default: the weapon itself
    int shotsFired = 0;

    // Every call of the fire operation, whether or not a shot leaves.
    Listeners<FpsWeapon&> fireRequested;
    // Each shot that left.
    Listeners<FpsWeapon&> fired;
    Listeners<FpsWeapon&> reloadStarted;
    Listeners<FpsWeapon&> reloaded;
    static inline Listeners<FpsWeapon&> anyReloadStarted;
    static inline Listeners<FpsWeapon&> anyFired;
    // The game's auto-shoot switch; empty or false: the weapon never fires by itself.
    static inline std::function<bool()> autoFireEnabled;

    void awake() override;
    void onDisable() override;
    void update() override;

    // One shot if the weapon may fire now (in hand, game time running, fire interval over,
    // rounds in the magazine, no reload); true when it left.
    bool Fire();
    // Starts a reload (a partly empty magazine, rounds in reserve, none running).
    bool Reload();
    // The auto-fire aim line: from the player 0.8 above its feet along the weapon's facing, within
    // range, against the bullet mask. True when the object hit carries a body-part tag.
    bool autoFireTarget() const;
    // Takes the numbers of a gun-table entry.
    void applyStats(const GunStats& g);
    bool canFire() const;

    FpsPlayer* player() const;
    static void bind(Binder<FpsWeapon>& b);

private:
    Routine reloadRoutine(int serial);
    void shootOnce(int amount);
    void setAiming(bool on);
    double nextShot_ = -1e9;
    double flashUntil_ = -1;
    int reloadSerial_ = 0;
    float baseFieldOfView_ = 0;
};

}  // namespace sf
