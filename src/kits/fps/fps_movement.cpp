/*
 * Moves the player's body without a simulated rigid body: it sweeps spheres through the physics
 * world and sets the position itself. A frame runs in a fixed order: stance, sprint and jump, then
 * the horizontal move, then the fall, and last the eye height. Stance drives the rest, since
 * height, speed, eye level and the capsule are all derived from the crouched and prone flags.
 * Without physics the body still walks, but nothing blocks it and it does not fall.
 */
#include "kits/fps/fps_movement.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/input.h"
#include "kits/fps/fps_player.h"

namespace sf {

namespace {
constexpr float kSkin = 0.03f;  // kept between the body and what it touches
}

void FpsMovement::start() {
    startPosition = transform().position();
    if (!view)
        if (auto* p = getComponent<FpsPlayer>()) view = p->viewPivot();
    // Fits the capsule to the stance flags before the first move.
    applyStance();
}

// Prone is tested first here and in the two methods below, so it would win if both flags were set
// through their bound fields.
float FpsMovement::height() const { return prone ? proneHeight : crouched ? crouchHeight : standHeight; }
float FpsMovement::eyeHeight() const { return prone ? proneEyeHeight : crouched ? crouchEyeHeight : standEyeHeight; }
float FpsMovement::currentSpeed() const {
    if (prone) return proneSpeed;
    if (crouched) return crouchSpeed;
    return sprinting ? sprintSpeed : walkSpeed;
}

void FpsMovement::Crouch() {
    crouched = true;
    prone = false;
    sprinting = false;
    applyStance();
}
void FpsMovement::Prone() {
    prone = true;
    crouched = false;
    sprinting = false;
    applyStance();
}
void FpsMovement::Stand() {
    prone = crouched = false;
    applyStance();
}

// Speed is cleared along with the position, so a fall in progress does not carry on at the start
// point. The stance is kept.
void FpsMovement::ResetToStart() {
    transform().setPosition(startPosition);
    verticalSpeed = 0;
    sprinting = false;
}

void FpsMovement::setFrozen(bool on) {
    frozen = on;
    if (on) {
        sprinting = false;
        verticalSpeed = 0;
    }
}

void FpsMovement::applyStance() {
    // A lower stance is a smaller target: the body's shape follows it.
    if (auto* capsule = getComponent<CapsuleCollider>()) {
        const float h = height();
        // Held to at least two radii, the room the capsule's round ends need.
        capsule->setHeight(std::max(h, 2 * capsule->radius()));
        capsule->setCenter({0, h / 2, 0});
    }
}

// Slides along walls: it goes as far as the nearest hit, drops the part of the move that points
// into the surface and tries again with the rest, three passes at most. That is enough to follow
// one wall into another without looping in a corner.
Vec3 FpsMovement::moveHorizontally(Vec3 displacement) {
    Vec3 pos = transform().position();
    Vec3 remaining(displacement.x, 0, displacement.z);
    if (!hasPhysics()) {
        pos += remaining;
        transform().setPosition(pos);
        return pos;
    }
    PhysicsWorld& world = physics();
    const uint32_t mask = static_cast<uint32_t>(collisionMask);
    // The lower sphere's underside sits at stepHeight, so anything below that does not block the
    // walk and is left for fall() to climb.
    const float low = stepHeight + radius;
    const float high = std::max(low, height() - radius);
    for (int pass = 0; pass < 3; ++pass) {
        const float len = glm::length(remaining);
        if (len < 1e-5f) break;
        const Vec3 dir = remaining / len;
        std::optional<RaycastHit> best;
        for (float h : {low, high}) {
            auto hit = world.sphereCast(pos + Vec3(0, h, 0), radius, dir, len + kSkin, mask);
            if (hit && (!best || hit->distance < best->distance)) best = hit;
            // In a low stance both spheres coincide, and a second cast would repeat the first.
            if (high == low) break;
        }
        if (!best) {
            pos += remaining;
            break;
        }
        // Stops kSkin short of the surface: a hit at 0.5 allows 0.47. A hit nearer than the skin
        // gives 0, not a step back.
        const float travel = std::max(0.0f, best->distance - kSkin);
        pos += dir * travel;
        const Vec3 left = dir * (len - travel);
        Vec3 n(best->normal.x, 0, best->normal.z);
        // A surface facing straight up or down has no horizontal direction to slide along.
        if (glm::length(n) < 1e-4f) break;
        n = glm::normalize(n);
        // For a leftover of (1, 0, 0) against a normal of (-0.6, 0, 0.8) the dot product is -0.6,
        // which leaves (0.64, 0, 0.48), a move along the wall.
        remaining = left - n * glm::dot(left, n);
    }
    transform().setPosition(pos);
    return pos;
}

void FpsMovement::fall(float dt, Vec3& pos) {
    if (!hasPhysics()) return;
    verticalSpeed -= gravity * dt;
    const float step = verticalSpeed * dt;
    // No ground probe while rising: it would still reach the floor just left and cancel the jump
    // in its first frame.
    if (verticalSpeed > 0) {
        pos.y += step;
        grounded = false;
        return;
    }
    // Probe for ground from a little above the feet, so that small steps are climbed.
    const float r = radius * 0.9f;
    // The sphere starts with its underside stepHeight above the feet and is narrower than the
    // body, so a wall alongside is not taken for ground.
    const Vec3 probe = pos + Vec3(0, stepHeight + r, 0);
    // Covers the way back down to the feet, this frame's fall (step is negative here) and the
    // skin.
    const float reach = stepHeight + (-step) + kSkin;
    // Fighters are never ground: leaving them out keeps Bullet from solving the overlaps of the
    // ones pressing on the player, only to throw those hits away.
    const uint32_t ground = static_cast<uint32_t>(collisionMask) &
                            ~(layers::bit(layers::kFighters) | layers::bit(layers::kFighterParts));
    auto hit = physics().sphereCast(probe, r, {0, -1, 0}, reach, ground);
    if (hit) {
        // Puts the feet at the underside of the sphere where it touched. With a stepHeight of 0.3
        // and a ledge 0.2 high, the cast travels 0.1 and the body rises by 0.2.
        pos.y = probe.y - hit->distance - r;
        grounded = true;
        verticalSpeed = 0;
    } else {
        pos.y += step;
        grounded = false;
    }
}

void FpsMovement::update() {
    const float dt = engine().time().deltaTime;
    const FpsPlayer* player = getComponent<FpsPlayer>();
    // Leaves before fall(), so a frozen or dead player hangs where it is.
    if (frozen || dt <= 0 || (player && player->dead)) {
        sprinting = false;
        return;
    }
    const InputState& in = input();

    // Stance: a press toggles crouching, holding lies down, jumping stands up first.
    if (in.wasPressed(Action::Crouch)) {
        crouchHeld_ = 0;
        proneFromHold_ = false;
        if (prone || crouched) Stand();
        else Crouch();
    }
    if (in.isHeld(Action::Crouch)) {
        crouchHeld_ += dt;
        // The flag lets one hold lie down only once; otherwise standing up with a jump while still
        // holding would be undone in the next frame.
        if (crouchHeld_ >= proneHoldTime && !proneFromHold_) {
            proneFromHold_ = true;
            Prone();
        }
    }
    Vec2 stick = in.move;
    // Keeps diagonals from being faster: (1, 1) becomes about (0.71, 0.71). Shorter input is left
    // alone, so a half-pushed stick walks slowly.
    if (glm::length(stick) > 1) stick = glm::normalize(stick);
    // Worked out after the stance, so crouching in this frame already rules out a sprint.
    sprinting = in.isHeld(Action::Sprint) && stick.y > 0.1f && !crouched && !prone;
    if (in.wasPressed(Action::Jump)) {
        if (crouched || prone) Stand();
        else if (grounded || !hasPhysics()) {
            verticalSpeed = jumpSpeed;
            grounded = false;
        }
    }

    // Walk in the plane the player faces.
    Vec3 forward = transform().forward();
    forward.y = 0;
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : kForward;
    // Forward turned a quarter to the right in the plane: (0, 0, 1) gives (1, 0, 0).
    const Vec3 right(forward.z, 0, -forward.x);
    const Vec3 wish = (right * stick.x + forward * stick.y) * currentSpeed() * dt;
    Vec3 pos = glm::length(wish) > 0 ? moveHorizontally(wish) : transform().position();
    // Follows the horizontal move, so the ground is probed under the new place.
    fall(dt, pos);
    transform().setPosition(pos);

    // The eyes follow the stance smoothly.
    if (view) {
        Vec3 local = view->transform().localPosition();
        const float target = eyeHeight();
        const float stepY = 6.0f * dt;
        // Moves at 6 units per second, 0.12 in a 0.02 s frame, and snaps to the target once within
        // one step, which prevents jitter around it.
        local.y = std::abs(target - local.y) <= stepY ? target : local.y + (target > local.y ? stepY : -stepY);
        view->transform().setLocalPosition(local);
    }
}

// grounded and sprinting are results that update() works out again, unlike the tuning values bound
// before them.
void FpsMovement::bind(Binder<FpsMovement>& b) {
    using M = FpsMovement;
    b.field("walkSpeed", &M::walkSpeed);
    b.field("sprintSpeed", &M::sprintSpeed);
    b.field("crouchSpeed", &M::crouchSpeed);
    b.field("proneSpeed", &M::proneSpeed);
    b.field("jumpSpeed", &M::jumpSpeed);
    b.field("gravity", &M::gravity);
    b.field("radius", &M::radius);
    b.field("standHeight", &M::standHeight);
    b.field("crouchHeight", &M::crouchHeight);
    b.field("proneHeight", &M::proneHeight);
    b.field("standEyeHeight", &M::standEyeHeight);
    b.field("crouchEyeHeight", &M::crouchEyeHeight);
    b.field("proneEyeHeight", &M::proneEyeHeight);
    b.field("stepHeight", &M::stepHeight);
    b.field("proneHoldTime", &M::proneHoldTime);
    b.field("collisionMask", &M::collisionMask);
    b.field("crouched", &M::crouched);
    b.field("prone", &M::prone);
    b.field("sprinting", &M::sprinting);
    b.field("grounded", &M::grounded);
    b.field("frozen", &M::frozen);
    b.field("verticalSpeed", &M::verticalSpeed);
    b.field("startPosition", &M::startPosition);
    b.field("leanObject", &M::leanObject);
    b.field("view", &M::view);
    b.method("CancelSprint", &M::CancelSprint);
    b.method("Crouch", &M::Crouch);
    b.method("Prone", &M::Prone);
    b.method("Stand", &M::Stand);
    b.method("ResetToStart", &M::ResetToStart);
}

}  // namespace sf
