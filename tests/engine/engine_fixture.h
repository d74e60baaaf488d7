#pragma once
// An engine on a small content folder of tests/fixtures/engine, with the probe types.
#include <cmath>
#include <string>

#include "engine/scene.h"
#include "probes.h"
#include "support/test_world.h"

namespace sf::test {

class EngineTest : public ::testing::Test, public TestWorld {
public:
    EngineTest() : TestWorld({.allTypes = false, .store = false}) {}
    void SetUp() override {
        registerTestTypes();
        journal().clear();
        NewestWins::instance.reset();
        FirstLive::instance.reset();
    }

    // Loads tests/fixtures/engine/FOLDER (no problems allowed).
    void open(const std::string& folder = "world") { ASSERT_TRUE(loadContent({fixture(folder)})); }
    void openScene(const std::string& name, const std::string& folder = "world") {
        open(folder);
        ASSERT_TRUE(engine().loadScene(name));
    }

    double now() { return engine().time().time; }
    // Frames of real time, as many as make up `seconds` (the scenario runner's `wait`).
    void wait(double seconds, float fps = 60) { frames(static_cast<int>(std::ceil(seconds * fps - 1e-6)), fps); }

    Probe& probe(const std::string& path) {
        Probe* p = at(path).getComponent<Probe>();
        if (!p) throw std::runtime_error("no probe on " + path);
        return *p;
    }
};

}  // namespace sf::test
