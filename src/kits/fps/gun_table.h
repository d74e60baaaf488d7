#pragma once
// The numbers of the kit's weapons: the knife, the ten guns (gun number 0 to 9, in the shop's
// order) and the grenade. A weapon whose `preset` names one of them takes its numbers from here.
#include <optional>
#include <span>
#include <string_view>

namespace sf {

struct GunStats {
    std::string_view name;
    float fireRate;      // seconds between two shots
    int damage;          // per bullet (per pellet for a shotgun)
    float range;         // metres
    int magazine;        // 0: no ammunition (melee)
    float reloadTime;    // seconds
    bool automatic;      // keeps firing while the fire control is held
    int pellets;         // bullets per shot
    float spread;        // degrees: half-angle of the cone the bullets leave in
    float force;         // push on a hit physical body
    float aimFieldOfView;  // degrees while aiming; 0 keeps the camera's
    bool melee;
    bool grenade;        // a throw instead of a shot
};

// Entries in weapon-list order: the knife, the ten guns, the grenade.
std::span<const GunStats> gunTable();
std::optional<GunStats> gunStats(std::string_view name);
// The gun of shop number k (0 to 9), or nothing.
std::optional<GunStats> gunByNumber(int k);

}  // namespace sf
