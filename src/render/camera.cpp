/*
 * Picks the main camera and converts between world, eye and viewport space. The view is built from
 * the transform's position and rotation. The two viewport conversions use the same clamped field
 * of view and screenAspect(), so they agree with each other, while projectionMatrix() takes its
 * aspect from the caller.
 */
#include "render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "render/screen.h"

namespace sf {

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Component* c : registry().of<Camera>().live) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject().compareTag("MainCamera")) return static_cast<Camera*>(c);
        if (!first) first = static_cast<Camera*>(c);
    }
    return first;
}

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    glm::mat4 world = glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    // The flip comes after the inverse: a point 5 metres ahead has z 5 in the camera's own space
    // and -5 in GL eye space, where the view looks down -z.
    return glm::scale(glm::mat4(1), Vec3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    const float n = std::max(nearClip, 0.001f);
    const float f = std::max(farClip, n + 0.01f);
    return glm::perspective(glm::radians(glm::clamp(fieldOfView, 1.0f, 179.0f)), std::max(aspect, 0.01f), n, f);
}

Ray Camera::viewportPointToRay(Vec2 p) const {
    const float aspect = screenAspect();
    const float tanHalf = std::tan(glm::radians(glm::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f);
    const Vec3 local{(p.x * 2 - 1) * tanHalf * aspect, (p.y * 2 - 1) * tanHalf, 1};
    const Transform& t = transform();
    Ray r;
    r.direction = glm::normalize(t.rotation() * local);
    // local has z 1, so scaling it by the near distance starts the ray on the near plane.
    r.origin = t.position() + t.rotation() * (local * std::max(nearClip, 0.001f));
    return r;
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    const Transform& t = transform();
    const Vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    const float tanHalf = std::tan(glm::radians(glm::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f);
    // A point level with the camera would divide by zero; it gets the screen's centre and distance
    // 0.
    if (std::abs(local.z) < 1e-6f) return {0.5f, 0.5f, 0};
    const float x = local.x / (local.z * tanHalf * screenAspect());
    const float y = local.y / (local.z * tanHalf);
    return {x * 0.5f + 0.5f, y * 0.5f + 0.5f, local.z};
}

void Camera::bind(Binder<Camera>& b) {
    b.field("fieldOfView", &Camera::fieldOfView).range(1, 179);
    b.field("near", &Camera::nearClip);
    b.field("far", &Camera::farClip);
    b.field("depth", &Camera::depth);
    b.field("clearColor", &Camera::clearColor);
    b.field("clearFlags", &Camera::clearFlags).choices({"sky", "color", "depth"});
}

}  // namespace sf
