#pragma once
// What the autoplay bot knows of the fighters: only what the player's camera shows. A fighter
// counts as seen while a point of it lies inside the view cone, within range, with nothing solid
// between the eye and that point.
#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace sf {

class GameObject;

struct ViewCone {
    Vec3 eye{0};
    Vec3 forward{0, 0, 1};
    float halfWidth = 48;   // degrees left and right of the view's centre
    float halfHeight = 32;  // degrees up and down
    float range = 150;      // the fog hides what lies farther
};

// Yaw (about world up, 0 along +z, positive toward +x) and pitch (positive up) of a direction.
float yawOf(Vec3 direction);
float pitchOf(Vec3 direction);
// The angle a turn from `from` to `to` takes, in -180..180 degrees.
float angleBetweenYaws(float from, float to);
bool insideCone(const ViewCone& cone, Vec3 point);

struct FighterSighting {
    GameObject* fighter = nullptr;  // the fighter's root object
    Vec3 body{0};                   // the middle of its body
    Vec3 head{0};
    float distance = 0;
    float halfWidth = 0;            // metres: half the width of its body as it looks
    bool headVisible = false;
};

// The live fighters of the scene (either kit) with their body and head points.
std::vector<FighterSighting> liveFighters();
// Of those, the ones the camera shows; `blockMask`: the layers that hide what lies behind them.
std::vector<FighterSighting> visibleFighters(const ViewCone& cone, uint32_t blockMask);
// Nothing but the fighter itself between `eye` and `point`.
bool clearLine(Vec3 eye, Vec3 point, const GameObject& fighter, uint32_t blockMask);

}  // namespace sf
