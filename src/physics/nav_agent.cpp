/*
 * Keeps an agent pinned to a mesh location and walks that location along planned corners. place()
 * is the gate: it runs before planning and before each frame's move, and refreshes the location
 * when the mesh generation or the transform has changed since the last look. update() then spends
 * a distance budget on the corners from next_ onward through NavMesh::moveAlong, and writes the
 * result back to the transform. destination_ outlives the corners, so a rebuilt mesh or a teleport
 * can be answered with a new plan.
 */
#include "physics/nav_agent.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace sf {

namespace {
// Agents measure along the ground: corner heights and the surface height may differ a little.
float flatDistance(Vec3 a, Vec3 b) { return glm::length(Vec2(b.x - a.x, b.z - a.z)); }
constexpr float kTeleport = 0.5f;  // moved by someone else this far between two frames: placed, not pushed
}  // namespace

bool NavAgent::place() {
    // ready() may rebuild the mesh, so it has to run before generation() is read.
    NavMesh& nav = navigation();
    if (!nav.ready()) return false;
    const Vec3 pos = transform().position();
    if (generation_ == nav.generation() && at_.polygon && pos == lastPosition_) return true;
    // First use, a rebuilt mesh, or a move by someone else: find where the agent stands now.
    const bool rebuilt = generation_ != nav.generation();
    // A 0.3 m shove is snapped back to the mesh and keeps its corners; a 0.6 m jump plans again.
    const bool moved = at_.polygon && flatDistance(pos, lastPosition_) > kTeleport;
    const auto found = nav.locate(pos);
    if (!found) {
        at_ = {};
        return false;
    }
    generation_ = nav.generation();
    at_ = *found;
    transform().setPosition(at_.point);
    // Read back from the transform, because the early return above compares positions exactly.
    lastPosition_ = transform().position();
    // The old corners lead from where it stood before: plan again from here.
    if ((rebuilt || moved) && hasPath_) {
        nav.findPath(at_.point, destination_, corners_);
        // The result of findPath is not used: a partial path still has corners and is followed as
        // far as it leads.
        hasPath_ = !corners_.empty();
        next_ = std::min<size_t>(1, corners_.size());
    }
    return true;
}

bool NavAgent::setDestination(Vec3 target) {
    destination_ = target;
    corners_.clear();
    next_ = 0;
    // Cleared before place(), which would otherwise replan toward the new target itself.
    hasPath_ = false;
    if (!place()) return false;
    navigation().findPath(at_.point, target, corners_);
    hasPath_ = !corners_.empty();
    next_ = std::min<size_t>(1, corners_.size());  // the first corner is where the agent stands
    return hasPath_;
}

void NavAgent::resetPath() {
    corners_.clear();
    next_ = 0;
    hasPath_ = false;
    velocity_ = Vec3(0);
}

std::vector<Vec3> NavAgent::remainingCorners() const {
    if (!hasPath_) return {};
    return {corners_.begin() + static_cast<std::ptrdiff_t>(next_), corners_.end()};
}

float NavAgent::remainingDistance() const {
    if (!hasPath_) return 0;
    float d = 0;
    Vec3 p = at_.point;
    for (size_t i = next_; i < corners_.size(); ++i) {
        d += flatDistance(p, corners_[i]);
        p = corners_[i];
    }
    return d;
}

bool NavAgent::warp(Vec3 position) {
    transform().setPosition(position);
    at_ = {};
    const bool placed = place();
    // With at_ cleared, place() cannot see a move, so the path is planned again here.
    if (placed && hasPath_) setDestination(destination_);
    return placed;
}

void NavAgent::update() {
    velocity_ = Vec3(0);
    if (!place() || !hasPath_ || isStopped) return;
    const float dt = engine().time().deltaTime;
    if (dt <= 0) return;
    // At speed 3.5 and dt 0.1 the step is 0.35 m; with 2 m left and a stopping distance of 1.8 it
    // shrinks to 0.2 m.
    float budget = std::min(speed * dt, remainingDistance() - stoppingDistance);
    if (budget <= 0) return;
    const Vec3 start = at_.point;
    NavMesh& nav = navigation();
    while (budget > 1e-6f && next_ < corners_.size()) {
        const Vec3 corner = corners_[next_];
        const float dist = flatDistance(at_.point, corner);
        Vec3 target = corner;
        if (dist <= budget) {
            budget -= dist;
            ++next_;
        } else {
            // Here dist exceeds a positive budget, so the division is never by zero.
            target = at_.point + (corner - at_.point) * (budget / dist);
            budget = 0;
        }
        at_ = nav.moveAlong(at_, target);
    }
    transform().setPosition(at_.point);
    lastPosition_ = transform().position();
    velocity_ = (at_.point - start) / dt;

    const Vec3 flat(velocity_.x, 0, velocity_.z);
    if (!updateRotation || glm::length(flat) < 1e-4f) return;
    const Quat current = transform().rotation();
    const Quat wanted = lookRotation(flat);
    // A quaternion and its negative are the same rotation, hence fabs; min keeps rounding from
    // pushing acos out of its domain.
    const float angle = glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(current, wanted)))));
    // At 120 degrees per second and dt 0.05 the turn is 6 degrees, so 90 degrees to go gives t =
    // 0.067.
    const float t = angle > 1e-4f ? std::min(1.0f, angularSpeed * dt / angle) : 1.0f;
    transform().setRotation(glm::slerp(current, wanted, t));
}

void NavAgent::bind(Binder<NavAgent>& b) {
    b.field("speed", &NavAgent::speed);
    b.field("angularSpeed", &NavAgent::angularSpeed);
    b.field("stoppingDistance", &NavAgent::stoppingDistance);
    b.field("isStopped", &NavAgent::isStopped);
    b.field("updateRotation", &NavAgent::updateRotation);
    b.method("resetPath", &NavAgent::resetPath);
}

}  // namespace sf
