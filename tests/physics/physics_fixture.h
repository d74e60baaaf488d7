/*
 * Gives physics tests a small world with physics on and the store off, and short ways to fill it.
 * Types are registered before a suite's first fixture is constructed, then each test gets its own
 * fixture. Objects come from make, and a shape and then a body can be added to them.
 */
#pragma once
// The engine and physics types alone, with the physics world installed.
#include <string>
#include <vector>

#include "engine/register_types.h"
#include "physics/nav_mesh.h"
#include "physics/register_types.h"
#include "support/test_world.h"

namespace sf::test {
// Records every physics callback its object receives, with the other object's name.
class CallbackRecorder : public Component {
public:
    // Names are copied in order of arrival, so they can still be read after the other object is
    // gone.
    std::vector<std::string> entered, exited, collided;
    void onTriggerEnter(GameObject& other) override { entered.push_back(other.name()); }
    void onTriggerExit(GameObject& other) override { exited.push_back(other.name()); }
    void onCollisionEnter(GameObject& other) override { collided.push_back(other.name()); }
};

class PhysicsTest : public ::testing::Test, public TestWorld {
protected:
    PhysicsTest() : TestWorld({.allTypes = false, .physics = true, .store = false}) {}
    // Runs again for each suite derived from this fixture, so registering the same types
    // repeatedly in one process has to work.
    static void SetUpTestSuite() {
        registerEngineTypes(registry());
        registerPhysicsTypes(registry());
        registry().group("CallbackRecorder", [](TypeRegistry& r) { r.add<CallbackRecorder, Component>("CallbackRecorder"); });
    }

    PhysicsWorld& world() { return physics(); }

    GameObject& sphere(const std::string& name, Vec3 position, float radius, GameObject* parent = nullptr) {
        GameObject& o = make(name, position, parent);
        o.addComponent<SphereCollider>().setRadius(radius);
        return o;
    }
    static Rigidbody& body(GameObject& o, bool kinematic = false, bool gravity = true) {
        auto& rb = o.addComponent<Rigidbody>();
        rb.isKinematic = kinematic;
        rb.useGravity = gravity;
        return rb;
    }
};

}  // namespace sf::test
