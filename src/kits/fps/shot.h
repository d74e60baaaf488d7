#pragma once
// What the kit's weapons, blasts and receivers share: the collision layers a hit is told apart by,
// the body-part tags, one hit's details, and the interface through which things outside the kit's
// own receivers (another kit's hit boxes) take a player's shot.
#include <cstdint>
#include <string_view>

#include "engine/game_object.h"

namespace sf {

class FpsWeapon;
class Rigidbody;
class Collider;

// Collision layers as the scenes set them up.
namespace layers {
inline constexpr int kProps = 0;            // props, dead bodies, dropped guns
inline constexpr int kPlayerOnlyProps = 1;  // props that only the player's weapon reaches
inline constexpr int kPlayer = 11;
inline constexpr int kFighters = 13;        // fighters' bodies and body parts
inline constexpr int kPlayerSecond = 20;
inline constexpr int kFighterParts = 23;
inline constexpr bool isPlayer(int layer) { return layer == kPlayer || layer == kPlayerSecond; }
inline constexpr bool isFighter(int layer) { return layer == kFighters || layer == kFighterParts; }
inline constexpr bool isProp(int layer) { return layer == kProps || layer == kPlayerOnlyProps; }
inline constexpr uint32_t bit(int layer) { return 1u << layer; }
}  // namespace layers

// The body-part tags of fighters' shapes; "HeadShot" marks heads. Exact and case-sensitive.
inline constexpr std::string_view kFleshTag = "Flesh";
inline constexpr std::string_view kHitBoxTag = "HitBox";
inline constexpr std::string_view kHeadShotTag = "HeadShot";
inline bool isBodyTag(std::string_view tag) { return tag == kFleshTag || tag == kHitBoxTag || tag == kHeadShotTag; }

// One hit as a receiver learns of it.
struct Hit {
    float amount = 0;
    GameObject* attacker = nullptr;  // the player's object for a player's shot; a fighter or a prop
    bool head = false;               // struck a part tagged "HeadShot"
    Vec3 direction{0};               // direction of the attack; zero when it has none
    Vec3 attackerPosition{0};
    bool byPlayer = false;
    bool byExplosion = false;
    Rigidbody* body = nullptr;  // a body part's physical body to push at a death; none for most hits
    float bodyForce = 0;
};

// A player's shot as it reaches a receiver outside the kit.
struct Shot {
    Hit hit;
    Vec3 point{0};
    Vec3 normal{0};
    Collider* collider = nullptr;
    FpsWeapon* weapon = nullptr;  // nullptr for a scenario's or the console's shot
};

// Implemented by components of other kits that a player's shot can hurt (a hit box). The kit's
// weapon finds them on the object hit, whatever its layer.
class ShotReceiver {
public:
    virtual ~ShotReceiver() = default;
    virtual void receiveShot(const Shot& shot) = 0;
};

// The root of the hierarchy `o` belongs to, and whether `o` is `root` or below it.
inline GameObject& rootOf(GameObject& o) {
    GameObject* r = &o;
    while (r->parent()) r = r->parent();
    return *r;
}
inline bool isWithin(const GameObject& o, const GameObject& root) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

}  // namespace sf
