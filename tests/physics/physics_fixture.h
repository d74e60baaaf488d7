#pragma once
// A bare engine with the physics world installed, and helpers that build level pieces in code.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content.h"
#include "engine/engine.h"
#include "engine/register_types.h"
#include "physics/nav_mesh.h"
#include "physics/physics_world.h"
#include "physics/register_types.h"

namespace sf::test {

// Records every physics callback its object receives, with the other object's name.
class CallbackRecorder : public Component {
public:
    std::vector<std::string> entered, exited, collided;
    void onTriggerEnter(GameObject& other) override { entered.push_back(other.name()); }
    void onTriggerExit(GameObject& other) override { exited.push_back(other.name()); }
    void onCollisionEnter(GameObject& other) override { collided.push_back(other.name()); }
};

class PhysicsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        registerEngineTypes(registry());
        registerPhysicsTypes(registry());
        registry().group("CallbackRecorder", [](TypeRegistry& r) { r.add<CallbackRecorder, Component>("CallbackRecorder"); });
    }
    void SetUp() override {
        engine_ = std::make_unique<Engine>(content_);
        installPhysics(*engine_);
    }
    void TearDown() override { engine_.reset(); }

    Engine& engine() { return *engine_; }
    PhysicsWorld& world() { return physics(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->runFrame(1 / 60.f);
    }

    GameObject& box(const std::string& name, Vec3 position, Vec3 size, GameObject* parent = nullptr) {
        GameObject& o = engine_->createObject(name, parent);
        o.transform().setPosition(position);
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    }
    GameObject& sphere(const std::string& name, Vec3 position, float radius, GameObject* parent = nullptr) {
        GameObject& o = engine_->createObject(name, parent);
        o.transform().setPosition(position);
        o.addComponent<SphereCollider>().setRadius(radius);
        return o;
    }
    static Rigidbody& body(GameObject& o, bool kinematic = false, bool gravity = true) {
        auto& rb = o.addComponent<Rigidbody>();
        rb.isKinematic = kinematic;
        rb.useGravity = gravity;
        return rb;
    }

    ContentLibrary content_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace sf::test
