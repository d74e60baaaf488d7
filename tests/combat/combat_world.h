#pragma once
// A small arena for the combat tests: the whole game's types, a content folder of effect and
// fighter templates written here, physics, an in-memory saved state, and helpers that build
// fighters and props in code and step time.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/register_all.h"
#include "audio/audio_system.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/store.h"
#include "engine/temp_folder.h"
#include "engine/widgets.h"
#include "game/play/game_manager.h"
#include "physics/physics_world.h"

namespace combat_test {

using Json = nlohmann::json;
using sf::GameObject;
using sf::Vec3;
namespace fs = std::filesystem;

// A template that is one named object, optionally with components.
inline Json plainTemplate(const std::string& name, Json components = Json::array()) {
    return {{"template", name}, {"object", {{"name", name}, {"components", components}}}};
}

class CombatTest : public ::testing::Test {
protected:
    void SetUp() override {
        sf::registerAllTypes();
        sf::log().setEcho(false);
        const fs::path dir = folder_.path();
        write(dir / "build.json", {{"scenes", {"Arena"}}});
        write(dir / "scenes/Arena.json", {{"scene", "Arena"}, {"objects", Json::array()}});
        for (const char* n : {"model_a", "model_b", "model_c", "body", "circle", "coins", "skull", "spark_a", "spark_b",
                              "coin_burst", "fx_a", "fx_b", "pickup_fx", "burnt"})
            write(dir / "templates" / (std::string(n) + ".json"), plainTemplate(n));
        for (const char* n : {"number_a", "number_b"})
            write(dir / "templates" / (std::string(n) + ".json"),
                  plainTemplate(n, Json::array({{{"type", "TextMesh"}},
                                                {{"type", "FloatingText"}, {"fields", {{"destroyTime", 1.0}}}}})));
        write(dir / "templates/pooled_barrel.json",
              plainTemplate("pooled_barrel",
                            Json::array({{{"type", "BoxCollider"}, {"fields", {{"size", {0.8, 1, 0.8}}}}},
                                         {{"type", "MeshRenderer"}},
                                         {{"type", "AudioSource"}, {"fields", {{"clip", "clip:explosion"}}}},
                                         {{"type", "ExplosiveObjectEdited"}, {"fields", {{"objectPoolIndex", 1}}}}})));
        fs::create_directory_symlink(fs::path(STEELFALL_SOURCE_CONTENT) / "audio", dir / "audio");
        sf::registerAudioAssets(content_);
        for (const std::string& e : content_.load({dir})) ADD_FAILURE() << e;
        store_ = sf::Store::inMemory();
        engine_ = std::make_unique<sf::Engine>(content_);
        engine_->setStore(store_.get());
        sf::installPhysics(*engine_);
        sf::resetStatics();
        sf::random().seed(7);
        sf::audio().clearRecord();
        sf::audio().setGlobalVolume(1);
        sf::log().clear();
        ASSERT_TRUE(engine_->loadScene("Arena"));
    }
    void TearDown() override { engine_.reset(); }

    sf::Engine& engine() { return *engine_; }
    sf::Store& store() { return *store_; }

    void frame() { engine_->runFrame(1.0f / 60); }
    void seconds(double s) {
        for (long i = std::lround(s * 60); i > 0; --i) frame();
    }

    const sf::Template* tmpl(const std::string& name) {
        const sf::Template* t = content_.findTemplate(name);
        if (!t) throw std::runtime_error("no template " + name);
        return t;
    }
    const sf::AudioClip* clip(const std::string& name) {
        const auto* c = content_.get<sf::AudioClip>(name);
        if (!c) throw std::runtime_error("no clip " + name);
        return c;
    }

    GameObject& make(const std::string& name, Vec3 at = Vec3(0), GameObject* parent = nullptr) {
        GameObject& o = engine_->createObject(name, parent);
        o.transform().setPosition(at);
        return o;
    }
    GameObject& box(const std::string& name, Vec3 at, Vec3 size, int layer = 0, GameObject* parent = nullptr) {
        GameObject& o = make(name, at, parent);
        o.setLayer(layer);
        o.addComponent<sf::BoxCollider>().setSize(size);
        return o;
    }

    // The level play as far as the fighters look at it: a manager whose level index is `levelNo`.
    // It is never activated, so nothing of the level start runs.
    game::GameManager& levelPlay(int levelNo) {
        GameObject& o = make("GameManager");
        o.setActive(false);
        auto& gm = o.addComponent<game::GameManager>();
        gm.levelNo = levelNo;
        game::GameManager::instance = &gm;
        return gm;
    }

    // Objects named `name` among the roots of the scene.
    int rootsNamed(const std::string& name) const {
        int n = 0;
        for (const auto& r : engine_->scene().roots())
            if (r->name() == name && !r->pendingDestroy()) ++n;
        return n;
    }
    int started(const std::string& clipName) const {
        int n = 0;
        for (const std::string& s : sf::audio().started())
            if (s == clipName) ++n;
        return n;
    }

private:
    static void write(const fs::path& p, const Json& j) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << j.dump(1);
    }

    sf::TempFolder folder_;
    sf::ContentLibrary content_;
    std::unique_ptr<sf::Store> store_;
    std::unique_ptr<sf::Engine> engine_;
};

}  // namespace combat_test
