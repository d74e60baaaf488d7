#pragma once
// A body moved by the simulation (dynamic) or by its transform (kinematic). Its colliders are the
// live colliders on its object and children that have no nearer Rigidbody.
#include <memory>
#include <vector>

#include "engine/registry.h"
#include "physics/pose.h"

class btRigidBody;
class btCompoundShape;

namespace sf {

class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,           // mass * distance / s^2, spread over the next step
    Impulse,         // mass * distance / s, at once
    VelocityChange,  // distance / s, at once, whatever the mass
    Acceleration,    // distance / s^2, spread over the next step, whatever the mass
};

class Rigidbody : public Component {
public:
    // Settings: changes take effect at the next physics step.
    float mass = 1;
    bool isKinematic = false;
    bool useGravity = true;
    float drag = 0;            // linear damping, per second
    float angularDrag = 0.05f;

    Rigidbody();
    ~Rigidbody() override;

    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;  // radians per second
    void setAngularVelocity(Vec3 w);
    // World position of the body (its object's position).
    Vec3 position() const;

    // Forces and impulses are ignored on kinematic bodies.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // Pushes away from `centre`: full `strength` there, falling linearly to 0 at `radius` (0: no falloff).
    // The direction is taken from the centre lowered by `upwardsModifier`, which lifts what it pushes.
    void addExplosionForce(float strength, Vec3 centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void wakeUp();
    // The colliders that make up this body's shape (triggers and meshes follow it on their own).
    const std::vector<Collider*>& colliders() const { return children_; }

    static void bind(Binder<Rigidbody>& b);

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld;
    btRigidBody* ensureBody() const;

    PhysicsWorld* world_ = nullptr;
    int liveIndex_ = -1;
    bool pending_ = false;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    std::vector<Collider*> children_;  // in compound child order
    bool massDirty_ = false;
    Pose pose_;                        // object pose at the last sync or write-back
    // Settings as last applied to the simulation.
    float appliedMass_ = -1, appliedDrag_ = -1, appliedAngularDrag_ = -1;
    bool appliedKinematic_ = false, appliedGravity_ = true;
};

}  // namespace sf
