#pragma once
// A small arena for the combat tests: the whole game's types, a content folder of effect and
// fighter templates written here, physics, the game's clips, and helpers that build fighters and
// props in code.
#include <string>

#include "engine/widgets.h"
#include "game/play/game_manager.h"
#include "support/test_world.h"

namespace combat_test {

using Json = nlohmann::json;
using sf::GameObject;
using sf::Vec3;

// A template that is one named object, optionally with components.
inline Json plainTemplate(const std::string& name, Json components = Json::array()) {
    return {{"template", name}, {"object", {{"name", name}, {"components", components}}}};
}

class CombatTest : public ::testing::Test, public sf::test::TestWorld {
protected:
    CombatTest() : TestWorld({.physics = true, .clips = true, .seed = 7}) {}
    void SetUp() override {
        writeJson("build.json", {{"scenes", {"Arena"}}});
        writeJson("scenes/Arena.json", {{"scene", "Arena"}, {"objects", Json::array()}});
        for (const char* n : {"model_a", "model_b", "model_c", "body", "circle", "coins", "skull", "spark_a", "spark_b",
                              "coin_burst", "fx_a", "fx_b", "pickup_fx", "burnt"})
            writeJson(std::string("templates/") + n + ".json", plainTemplate(n));
        for (const char* n : {"number_a", "number_b"})
            writeJson(std::string("templates/") + n + ".json",
                      plainTemplate(n, Json::array({{{"type", "TextMesh"}},
                                                    {{"type", "FloatingText"}, {"fields", {{"destroyTime", 1.0}}}}})));
        writeJson("templates/pooled_barrel.json",
                  plainTemplate("pooled_barrel",
                                Json::array({{{"type", "BoxCollider"}, {"fields", {{"size", {0.8, 1, 0.8}}}}},
                                             {{"type", "MeshRenderer"}},
                                             {{"type", "AudioSource"}, {"fields", {{"clip", "clip:explosion"}}}},
                                             {{"type", "ExplosiveObjectEdited"}, {"fields", {{"objectPoolIndex", 1}}}}})));
        linkGameAudio();
        loadContent();
        ASSERT_TRUE(engine().loadScene("Arena"));
    }

    const sf::Template* tmpl(const std::string& name) {
        const sf::Template* t = content().findTemplate(name);
        if (!t) throw std::runtime_error("no template " + name);
        return t;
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
    int rootsNamed(const std::string& name) {
        int n = 0;
        for (const auto& r : engine().scene().roots())
            if (r->name() == name && !r->pendingDestroy()) ++n;
        return n;
    }
};

}  // namespace combat_test
