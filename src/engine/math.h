#pragma once
// Vector types of the engine. World space: y up, +z forward, +x right; angles in degrees.
#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sf {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

// Rotation from Euler angles in degrees, applied z first, then x, then y.
Quat eulerToQuat(Vec3 degrees);
// Euler angles in degrees (each 0..360) of a rotation, in the same convention.
Vec3 quatToEuler(Quat q);
// Rotation that looks along `forward` with `up` as near up as possible.
Quat lookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));

// The triangle wave: rises from 0 to `length` as v goes from 0 to length, falls back to 0 by
// 2 * length and repeats; negative v continues it backwards. 0 for a length of 0 or less.
float pingPong(float v, float length);

// A half-line in world space: cameras make them, physics casts them.
struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};  // unit length
    Vec3 at(float distance) const { return origin + direction * distance; }
};

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kRight{1, 0, 0};

}  // namespace sf
