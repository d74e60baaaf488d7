#pragma once
// A bare engine with physics and an in-memory store: enough to run the crosshair and the in-level
// armoury frame by frame against shapes built in code.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/register_all.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/store.h"
#include "physics/physics_world.h"

namespace sf::test {

class ArmouryTest : public ::testing::Test {
protected:
    ArmouryTest() {
        registerAllTypes();
        resetStatics();
        log().setEcho(false);
        log().clear();
        random().seed(1);
        engine_ = std::make_unique<Engine>(content_);
        installPhysics(*engine_);
        store_ = Store::inMemory();
        engine_->setStore(store_.get());
    }
    ~ArmouryTest() override {
        engine_.reset();
        resetStatics();
    }

    Engine& eng() { return *engine_; }
    Store& store() { return *store_; }

    // An object that starts inactive, so fields can be set before its components wake.
    GameObject& dormant(const std::string& name, GameObject* parent = nullptr) {
        GameObject& o = engine_->createObject(name, parent);
        o.setActive(false);
        return o;
    }
    GameObject& box(const std::string& name, Vec3 position, Vec3 size, const std::string& tag = "Untagged",
                    GameObject* parent = nullptr) {
        GameObject& o = engine_->createObject(name, parent);
        o.transform().setPosition(position);
        o.setTag(tag);
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    }

    // Runs frames of `dt` real seconds until `seconds` have passed (the last one may be shorter).
    void runFor(double seconds, float dt = 1.0f / 60) {
        while (seconds > 1e-9) {
            const float step = static_cast<float>(std::min<double>(dt, seconds));
            engine_->runFrame(step);
            seconds -= step;
        }
    }

private:
    ContentLibrary content_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Store> store_;
};

}  // namespace sf::test
