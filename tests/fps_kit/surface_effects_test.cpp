// What a shot throws off the surface it strikes: sparks off metal, dust off stone, dust and
// splinters off wood, read from the struck object's look.
#include <algorithm>

#include "kit_world.h"
#include "kits/fps/surface_kind.h"
#include "render/mesh_renderer.h"
#include "render/particle_system.h"

namespace kit_test {
namespace {

TEST(SurfaceKinds, ComeFromTheMaterialThenAnUntexturedModelsShapeElseMetal) {
    struct Case {
        const char* material;
        const char* shape;
        SurfaceKind kind;
    };
    for (const Case& c : {Case{"bricks", "box", SurfaceKind::Stone}, Case{"concrete", "plane", SurfaceKind::Stone},
                          Case{"sand", "plane", SurfaceKind::Stone}, Case{"rock", "cylinder", SurfaceKind::Stone},
                          Case{"panels", "box", SurfaceKind::Metal}, Case{"rust", "barrel", SurfaceKind::Metal},
                          Case{"wood", "crate", SurfaceKind::Wood},
                          // The material wins over the shape: a crate painted as metal rings.
                          Case{"rust", "crate", SurfaceKind::Metal},
                          Case{"none", "crate", SurfaceKind::Wood}, Case{"none", "barrel", SurfaceKind::Metal},
                          Case{"none", "box", SurfaceKind::Metal}, Case{"marble", "sphere", SurfaceKind::Metal},
                          Case{"", "", SurfaceKind::Metal}})
        EXPECT_EQ(surfaceKindOf(c.material, c.shape), c.kind) << c.material << " " << c.shape;
}

Json effectTemplate(const std::string& name, const std::string& preset, const Json& children = Json::array()) {
    return {{"template", name},
            {"object",
             {{"name", name},
              {"components", {{{"type", "ParticleSystem"}, {"fields", {{"preset", preset}}}}}},
              {"children", children}}}};
}

// The player at the origin looking along +z at a target 8 m away, drawn in `material` on `shape`.
struct TargetWorld : KitWorld {
    GameObject& player;
    ImpactEffects& fx;
    TargetWorld(const std::string& material, const std::string& shape, bool lookOnParent = false)
        : player((floor(), KitWorld::player({0, 0, 0}))), fx(*playerOf(player).impactEffects()) {
        // A model whose collider sits on a child of its look, as composed props have it.
        GameObject& target = lookOnParent ? make("Target", {0, 0, 8}) : box("Target", {0, 1.5f, 8}, {4, 3, 0.5f});
        if (lookOnParent) box("Shape", {0, 1.5f, 8}, {4, 3, 0.5f}, 0, &target);
        auto& look = target.addComponent<MeshRenderer>();
        look.material = material;
        look.shape = shape;
        frame();
    }
    void kinds() {
        fx.metalEffect = &makeTemplate(effectTemplate("metal_hit", "sparks"));
        fx.stoneEffect = &makeTemplate(effectTemplate("stone_hit", "dust"));
        fx.woodEffect = &makeTemplate(effectTemplate(
            "wood_hit", "dust", Json::array({{{"name", "Splinters"}, {"components", {{{"type", "ParticleSystem"},
                                                                                      {"fields", {{"preset", "splinters"}}}}}}}})));
    }
    // The presets of the effects showing, sorted.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (Component* c : registry().of<ParticleSystem>().live)
            if (auto* ps = static_cast<ParticleSystem*>(c); ps->isActiveAndEnabled() && ps->isPlaying())
                out.push_back(ps->preset);
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::string> fire() {
        seconds(0.15);
        EXPECT_TRUE(gunOf(player).Fire());
        frame();
        return shown();
    }
};

using Presets = std::vector<std::string>;

TEST(SurfaceEffects, AShotThrowsTheEffectOfWhatItStruckBackOutOfTheSurface) {
    struct Case {
        const char* material;
        const char* shape;
        bool lookOnParent;
        Presets shown;
    };
    for (const Case& c : {Case{"bricks", "box", false, {"dust"}}, Case{"rust", "barrel", false, {"sparks"}},
                          Case{"wood", "crate", true, {"dust", "splinters"}}}) {
        TargetWorld w(c.material, c.shape, c.lookOnParent);
        w.kinds();
        EXPECT_EQ(w.fire(), c.shown) << c.material;
        EXPECT_EQ(w.fx.impacts, 1);
        const GameObject* effect = nullptr;
        for (Component* p : registry().of<ParticleSystem>().live)
            if (p->isActiveAndEnabled() && !p->gameObject().parent()) effect = &p->gameObject();
        ASSERT_TRUE(effect);
        EXPECT_NEAR(effect->transform().forward().z, -1.0f, 1e-3f) << c.material;  // towards the shooter
        // Gone on game time, as every hit effect is.
        w.seconds(w.fx.effectLifetime + 0.1);
        EXPECT_TRUE(w.shown().empty()) << c.material;
    }
}

TEST(SurfaceEffects, TheOneSurfaceEffectServesEveryKindWithoutItsOwn) {
    TargetWorld w("bricks", "box");
    w.fx.surfaceEffect = &w.makeTemplate(effectTemplate("surface_hit", "sparks"));
    EXPECT_EQ(w.fire(), Presets{"sparks"});
    w.seconds(2);
    w.kinds();
    w.fx.stoneEffect = nullptr;
    EXPECT_EQ(w.fire(), Presets{"sparks"});
}

}  // namespace
}  // namespace kit_test
