/*
 * Keeps the weapon numbers in one constant array and hands them out whole, by name or by gun
 * number. The span looks straight into that array, while the two lookups return copies, or nothing
 * without a match. Row order matters, because gunByNumber() counts on it.
 */
#include "kits/fps/gun_table.h"

#include <array>

namespace sf {

namespace {
// name, fire rate, damage, range, magazine, reload, automatic, pellets, spread, force, aim fov, melee, grenade
constexpr std::array<GunStats, 12> kGuns{{
    {"Knife", 0.5f, 35, 2.2f, 0, 0, false, 1, 0, 2, 0, true, false},
    {"Pistol", 0.25f, 20, 60, 12, 1.2f, false, 1, 0.8f, 3, 50, false, false},
    {"Revolver", 0.5f, 45, 70, 6, 1.8f, false, 1, 0.5f, 5, 45, false, false},
    {"SMG", 0.08f, 14, 45, 30, 1.6f, true, 1, 2.0f, 2, 50, false, false},
    {"Rifle", 0.11f, 24, 90, 30, 2.0f, true, 1, 1.2f, 4, 40, false, false},
    {"Shotgun", 0.8f, 12, 25, 8, 2.4f, false, 8, 6.0f, 3, 55, false, false},
    {"Carbine", 0.13f, 28, 100, 25, 2.0f, true, 1, 1.0f, 4, 40, false, false},
    {"Sniper", 1.2f, 110, 200, 5, 2.8f, false, 1, 0.0f, 8, 20, false, false},
    {"LMG", 0.09f, 26, 100, 60, 3.5f, true, 1, 2.2f, 4, 45, false, false},
    {"Battle Rifle", 0.16f, 38, 120, 20, 2.2f, true, 1, 0.9f, 5, 35, false, false},
    {"Minigun", 0.05f, 16, 80, 100, 4.0f, true, 1, 3.0f, 3, 55, false, false},
    {"Grenade", 1.0f, 0, 0, 0, 0, false, 0, 0, 0, 0, false, true},
}};
}  // namespace

std::span<const GunStats> gunTable() { return kGuns; }

// The name must match exactly, case included: "SMG" is found, "smg" is not.
std::optional<GunStats> gunStats(std::string_view name) {
    for (const GunStats& g : kGuns)
        if (g.name == name) return g;
    return std::nullopt;
}

std::optional<GunStats> gunByNumber(int k) {
    if (k < 0 || k > 9) return std::nullopt;
    // Row 0 is the knife, so number 0 gives the Pistol and 9 the Minigun in row 10.
    return kGuns[static_cast<size_t>(k) + 1];
}

}  // namespace sf
