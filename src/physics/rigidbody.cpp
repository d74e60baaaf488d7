/*
 * Passes velocity, force and torque calls on to a Bullet body that PhysicsWorld may create late.
 * Calls that need the body get it from ensureBody, which can return null: reads then give zero or
 * false and writes do nothing. Position is read from the object's transform instead. Enabling
 * joins the world; disabling, destruction and the destructor leave it through world_.
 */
#include "physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "physics/physics_world.h"

namespace sf {

Rigidbody::Rigidbody() = default;

// world_ starts null, so a component that never joined a world skips the removal.
Rigidbody::~Rigidbody() {
    if (world_) world_->removeBody(*this);
}

void Rigidbody::onEnable() {
    if (hasPhysics()) physics().addBody(*this);
}

void Rigidbody::onDisable() {
    if (world_) world_->removeBody(*this);
}

void Rigidbody::onDestroy() {
    if (world_) world_->removeBody(*this);
}

// Const so that the getters can use it, although it may flush the world. The result is still null
// when no body was made, so callers must test it.
btRigidBody* Rigidbody::ensureBody() const {
    // A body added this frame gets its simulation object on first use.
    if (world_ && pending_) world_->flush();
    return body_.get();
}

Vec3 Rigidbody::velocity() const {
    const btRigidBody* b = ensureBody();
    return b ? toVec(b->getLinearVelocity()) : Vec3(0);
}

void Rigidbody::setVelocity(Vec3 v) {
    btRigidBody* b = ensureBody();
    if (!b || b->isKinematicObject()) return;
    b->setLinearVelocity(toBt(v));
    // Bullet does not move a sleeping body, and a new velocity alone does not wake it.
    b->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    const btRigidBody* b = ensureBody();
    return b ? toVec(b->getAngularVelocity()) : Vec3(0);
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    btRigidBody* b = ensureBody();
    if (!b || b->isKinematicObject()) return;
    b->setAngularVelocity(toBt(w));
    b->activate(true);
}

Vec3 Rigidbody::position() const {
    // The object is the truth: kinematic bodies follow it, dynamic ones write back to it each step.
    return gameObject().transform().position();
}

// With mass 2 and a force of 6, Force accelerates by 3 and Acceleration by 6, because Bullet
// divides by the mass again; Impulse changes the velocity by 3 and VelocityChange by 6.
void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    btRigidBody* b = ensureBody();
    if (!b || b->isKinematicObject()) return;
    const btVector3 f = toBt(force);
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(f); break;
        case ForceMode::Acceleration: b->applyCentralForce(f * mass); break;
        case ForceMode::Impulse: b->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + f); break;
    }
    b->activate(true);
}

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    btRigidBody* b = ensureBody();
    if (!b || b->isKinematicObject()) return;
    // Bullet wants the point as an offset from the centre of mass in world axes; a push off that
    // centre also turns the body.
    const btVector3 rel = toBt(worldPoint) - b->getCenterOfMassPosition();
    const btVector3 f = toBt(force);
    switch (mode) {
        case ForceMode::Force: b->applyForce(f, rel); break;
        case ForceMode::Acceleration: b->applyForce(f * mass, rel); break;
        case ForceMode::Impulse: b->applyImpulse(f, rel); break;
        case ForceMode::VelocityChange: b->applyImpulse(f * mass, rel); break;
    }
    b->activate(true);
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    btRigidBody* b = ensureBody();
    if (!b || b->isKinematicObject()) return;
    const btVector3 t = toBt(torque);
    switch (mode) {
        case ForceMode::Force: b->applyTorque(t); break;
        case ForceMode::Acceleration: b->applyTorque(t * mass); break;
        case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + t); break;
    }
    b->activate(true);
}

void Rigidbody::addExplosionForce(float strength, Vec3 centre, float radius, float upwardsModifier, ForceMode mode) {
    const Vec3 at = position();
    const float distance = glm::length(at - centre);
    if (radius > 0 && distance > radius) return;
    // At distance 4 with radius 10 this is 0.6. The distance is to the real centre, not the
    // lowered one used for the direction.
    const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    Vec3 dir = at - (centre - Vec3(0, upwardsModifier, 0));
    const float len = glm::length(dir);
    // A body right at the lowered centre has no direction to normalize, so it is pushed straight
    // up.
    dir = len > 1e-6f ? dir / len : kUp;
    addForce(dir * (strength * falloff), mode);
}

bool Rigidbody::isSleeping() const {
    const btRigidBody* b = ensureBody();
    return b && !b->isActive();
}

void Rigidbody::wakeUp() {
    if (btRigidBody* b = ensureBody()) b->activate(true);
}

void Rigidbody::bind(Binder<Rigidbody>& b) {
    b.field("mass", &Rigidbody::mass);
    b.field("isKinematic", &Rigidbody::isKinematic);
    b.field("useGravity", &Rigidbody::useGravity);
    b.field("drag", &Rigidbody::drag);
    b.field("angularDrag", &Rigidbody::angularDrag);
}

}  // namespace sf
