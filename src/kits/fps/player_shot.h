#pragma once
// How a shot of the player reaches what it hit, by the collision layer of the object hit: props
// (falling, breakable, the kit's explosive, mines), fighters (body part, else the fighter's
// receiver) and any ShotReceiver of another kit. The game adds its rules through the hooks here.
#include <functional>
#include <vector>

#include "kits/fps/listeners.h"
#include "kits/fps/shot.h"

namespace sf {

struct PlayerShotHooks {
    // Asked before a player's shot hurts a fighter's part or body: false keeps the damage away.
    static inline std::vector<std::function<bool(GameObject& struck)>> fighterGates;
    // A player's shot on a layer-0 object with no breakable object and no kit explosive on it.
    static inline Listeners<GameObject&, float> propHandOver;
    // A player's shot struck a part tagged "HeadShot" (the weapon's base damage is raised already).
    static inline Listeners<FpsWeapon*, GameObject&> headHit;
    // Every hit of a player's shot, after the kit's receivers took it.
    static inline Listeners<const Shot&> hits;
};

// Whether every fighter gate lets a player's shot hurt `struck`.
bool playerMayHurt(GameObject& struck);

// The base damage a head hit raises a weapon to.
inline constexpr int kHeadHitDamage = 500;

// Hands `shot` to what carries `struck` (the collider's object). The head-hit rule applies when
// `struck` is tagged "HeadShot": with a weapon its base damage becomes kHeadHitDamage and so does
// the shot's amount.
void deliverPlayerShot(Shot& shot, GameObject& struck);

// The shot's details as the player's: attacker, its position and the direction toward `target`.
Hit playerHit(float amount, GameObject* player, Vec3 target);

}  // namespace sf
