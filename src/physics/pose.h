#pragma once
// World poses of objects and conversions between our vector types and Bullet's.
#include <LinearMath/btTransform.h>

#include "engine/game_object.h"

namespace sf {

struct Pose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
    friend bool operator==(const Pose&, const Pose&) = default;
};

// Position, rotation and lossy scale of `o` in world space, composed up the parent chain.
inline Pose worldPose(const GameObject& o) {
    const Transform& t = o.transform();
    if (const GameObject* p = o.parent()) {
        const Pose pp = worldPose(*p);
        return {pp.position + pp.rotation * (pp.scale * t.localPosition()), pp.rotation * t.localRotation(),
                pp.scale * t.localScale()};
    }
    return {t.localPosition(), t.localRotation(), t.localScale()};
}

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat toQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform toBt(Vec3 p, Quat q) { return btTransform(toBt(q), toBt(p)); }

}  // namespace sf
