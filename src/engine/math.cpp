#include "engine/math.h"

#include <cmath>

namespace sf {
namespace {
float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0;
    return d;
}
}  // namespace

Quat eulerToQuat(Vec3 deg) {
    const Vec3 r = glm::radians(deg);
    const Quat qx = glm::angleAxis(r.x, kRight);
    const Quat qy = glm::angleAxis(r.y, kUp);
    const Quat qz = glm::angleAxis(r.z, kForward);
    return qy * qx * qz;
}

Vec3 quatToEuler(Quat q) {
    // In double: near straight up or down the angles hang on tiny matrix entries.
    const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(q)));
    // glm is column-major: m[col][row]. R = Ry * Rx * Rz gives R(1,2) = -sin(x).
    const double m12 = m[2][1], m02 = m[2][0], m22 = m[2][2], m10 = m[0][1], m11 = m[1][1];
    const double cx = std::hypot(m02, m22);  // cos(x) >= 0
    const double x = std::atan2(-m12, cx);
    double y, z;
    if (cx > 1e-7) {
        y = std::atan2(m02, m22);
        z = std::atan2(m10, m11);
    } else {  // looking straight up or down: fold z into y
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrapDegrees(static_cast<float>(glm::degrees(x))), wrapDegrees(static_cast<float>(glm::degrees(y))),
            wrapDegrees(static_cast<float>(glm::degrees(z)))};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    if (glm::length(forward) < 1e-6f) return Quat(1, 0, 0, 0);
    const Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, -1) * (f.y > 0 ? 1.0f : -1.0f), f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

float pingPong(float v, float length) {
    if (!(length > 0)) return 0;
    const float period = 2 * length;
    float m = std::fmod(v, period);
    if (m < 0) m += period;
    return length - std::fabs(m - length);
}

}  // namespace sf
