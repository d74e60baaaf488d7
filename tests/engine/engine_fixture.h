#pragma once
// An engine on a small content folder, with helpers to step real time frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/content.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "probes.h"

namespace sf::test {

class EngineTest : public ::testing::Test {
public:
    void SetUp() override {
        registerTestTypes();
        journal().clear();
        log().clear();
        NewestWins::instance.reset();
        FirstLive::instance.reset();
    }
    void TearDown() override { engine_.reset(); }

    // Loads tests/fixtures/engine/FOLDER (no problems allowed) and starts an engine on it.
    void open(const std::string& folder = "world") {
        const auto errors = content_.load({fixture(folder)});
        ASSERT_TRUE(errors.empty()) << errors.front();
        engine_ = std::make_unique<Engine>(content_);
    }
    void openScene(const std::string& name, const std::string& folder = "world") {
        open(folder);
        ASSERT_TRUE(engine_->loadScene(name));
    }

    Engine& eng() { return *engine_; }
    double now() const { return engine_->time().time; }

    void frames(int n, float fps = 60) {
        for (int i = 0; i < n; ++i) engine_->runFrame(1.0f / fps);
    }
    // Frames of real time, as many as make up `seconds` (the scenario runner's `wait`).
    void runFor(double seconds, float fps = 60) { frames(static_cast<int>(std::ceil(seconds * fps - 1e-6)), fps); }

    GameObject& object(const std::string& path) {
        GameObject* o = engine_->scene().find(path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }
    Probe& probe(const std::string& path) {
        Probe* p = object(path).getComponent<Probe>();
        if (!p) throw std::runtime_error("no probe on " + path);
        return *p;
    }

    ContentLibrary content_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace sf::test
