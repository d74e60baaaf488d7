#pragma once
// One engine for the unit tests: the types, a content folder (written by the test or an existing
// one), physics, content clips and a saved state each optional, the shared singletons reset, and
// helpers to build objects in code and to step time.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio/audio_system.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/store.h"
#include "engine/temp_folder.h"
#include "physics/physics_world.h"

namespace sf::test {

struct WorldOptions {
    bool allTypes = true;  // every type of the game; off: the test registers what it needs
    bool physics = false;
    bool clips = false;  // audio clips of the loaded content (a written folder links the game's)
    bool store = true;   // an in-memory saved state
    uint32_t seed = 1;
};

class TestWorld {
public:
    explicit TestWorld(const WorldOptions& options = {});
    virtual ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    Engine& engine() { return *engine_; }
    Store& store() { return *store_; }
    ContentLibrary& content() { return content_; }

    // ---- content --------------------------------------------------------------------------------
    // The folder a test writes its content into, and one JSON document written there.
    const std::filesystem::path& contentDir() const { return folder_.path(); }
    void writeJson(const std::filesystem::path& relative, const nlohmann::json& doc) const;
    // The game's own audio folder seen from the written folder.
    void linkGameAudio() const;
    // Loads folders (the written one by default); each problem fails the test. True when there was none.
    bool loadContent(std::vector<std::filesystem::path> dirs = {});
    // Loads a scene and runs the frame in which it starts.
    void load(const std::string& scene);

    // ---- time -----------------------------------------------------------------------------------
    void frame(float dt = 1.0f / 60);
    void frames(int n, float fps = 60);
    // Whole frames at 60 per second, as many as come nearest to `s`.
    void seconds(double s);
    // Frames of `dt` until exactly `seconds` have passed (the last one may be shorter).
    void runFor(double seconds, float dt = 1.0f / 60);

    // ---- objects --------------------------------------------------------------------------------
    GameObject& at(const std::string& path);
    template <class T>
    T& on(const std::string& path) {
        T* c = at(path).getComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }
    GameObject& make(const std::string& name, Vec3 position = Vec3(0), GameObject* parent = nullptr);
    // An object that starts inactive, so fields can be set before its components wake.
    GameObject& dormant(const std::string& name, GameObject* parent = nullptr);
    GameObject& box(const std::string& name, Vec3 centre, Vec3 size, int layer = 0, GameObject* parent = nullptr);

    // ---- sound ----------------------------------------------------------------------------------
    const AudioClip* clip(const std::string& name) const;  // a clip of the loaded content
    const AudioClip* fakeClip(const std::string& name);    // a short made-up clip, kept for the world's life
    int soundStarts(const std::string& clipName) const;

private:
    TempFolder folder_{"steelfall-test"};
    ContentLibrary content_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Engine> engine_;
    std::vector<std::unique_ptr<AudioClip>> fakeClips_;
};

}  // namespace sf::test
