// The render layer's components as game code and scenarios see them, with no window: their state
// lives in the engine frame, so a headless run holds what a window would show.
#include <gtest/gtest.h>

#include <set>

#include <SDL.h>

#include "render/animator.h"
#include "render/camera.h"
#include "render/light.h"
#include "render/meshes.h"
#include "render/mesh_renderer.h"
#include "render/model_picture.h"
#include "render/name_tag.h"
#include "render/models.h"
#include "render/particle_system.h"
#include "render/sky.h"
#include "window_fixture.h"

namespace sf {
namespace {

using test::FixtureGame;
namespace fs = std::filesystem;

// Each message reads errors.front() only when the assertion has failed, so the list is not empty
// at that point. The sky and the main camera are globals that follow the loaded scene, so they are
// compared by address with the components found in it.
TEST(RenderContent, FixtureScenesLoadAndNameTheirSky) {
    FixtureGame g("Play");
    ASSERT_TRUE(g.errors.empty()) << g.errors.front();
    ASSERT_NE(sceneSky(), nullptr);
    EXPECT_EQ(sceneSky(), g.get<SkyMaterial>("/Sky"));
    EXPECT_EQ(Camera::main(), g.get<Camera>("/Main Camera"));
    // The sky goes with its scene: no dangling material after a change.
    g.engine().loadScene("Dialog");
    // The sky is checked only after one frame has run, so the test does not require loadScene to
    // drop it within the call itself.
    g.frames(1);
    EXPECT_EQ(sceneSky(), nullptr);
}

// Every object carries one different mistake, so five errors show that loading went on past the
// first bad field and reported each one once.
TEST(RenderContent, BadFieldValuesAreLoadErrorsNamingFileObjectAndChoices) {
    TempFolder dir;
    fs::create_directories(dir.path() / "scenes");
    // The stream is a temporary destroyed at the end of this statement, which closes and flushes
    // the file before the game below reads it.
    std::ofstream(dir.path() / "scenes/Broken.json") << R"({"scene": "Broken", "objects": [
        {"name": "A", "components": [{"type": "MeshRenderer", "fields": {"shape": "teapot"}}]},
        {"name": "B", "components": [{"type": "Light", "fields": {"type": "spot"}}]},
        {"name": "C", "components": [{"type": "ParticleSystem", "fields": {"preset": "smoke"}}]},
        {"name": "D", "components": [{"type": "Camera", "fields": {"fieldOfView": 0}}]},
        {"name": "E", "components": [{"type": "Skybox"}]}]})";
    FixtureGame g("", true, {dir.path()});
    ASSERT_EQ(g.errors.size(), 5u);
    // The errors are joined into one text so that the searches below do not depend on their order,
    // and a failure prints them all.
    const std::string all = [&] {
        std::string s;
        for (auto& e : g.errors) s += e + "\n";
        return s;
    }();
    EXPECT_NE(all.find("Broken.json: /A: MeshRenderer.shape: \"teapot\" is not one of box, sphere"), std::string::npos)
        << all;
    EXPECT_NE(all.find("/B: Light.type: \"spot\" is not one of directional, point"), std::string::npos) << all;
    EXPECT_NE(all.find("/C: ParticleSystem.preset: \"smoke\""), std::string::npos) << all;
    EXPECT_NE(all.find("/D: Camera.fieldOfView: must be from 1 to 179, not 0"), std::string::npos) << all;
    EXPECT_NE(all.find("/E: Skybox.material: required"), std::string::npos) << all;
}

TEST(RenderContent, HeadlessRunsKeepStateWithoutTouchingVideo) {
    FixtureGame g("Play");
    ASSERT_TRUE(g.errors.empty());
    g.frames(30);
    // SDL_WasInit returns the mask of the requested subsystems that are running, so 0 means that
    // video was not started at any point still in effect.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_FALSE(g.get<ParticleSystem>("/Explosion")->particles().empty());
    EXPECT_EQ(g.get<Animator>("/Fighters/Fighter0")->state(), "Walk");
    EXPECT_GT(g.get<Animator>("/Fighters/Fighter0")->pose().walkWeight, 0.9f);
}

// Five tags are made and two survive: one is dropped for lying behind the eye, one for distance
// and one for its empty text. The result runs from far to near, so drawing in list order puts the
// nearest on top.
TEST(NameTags, PlacedOverWhatTheCameraSeesNearestOnTop) {
    FixtureGame g("Play");
    ASSERT_TRUE(g.errors.empty());
    const Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    const Vec3 eye = cam->transform().position(), ahead = cam->transform().forward();
    // The returned address identifies the tag in the placed list. With height 0 the tag sits on
    // its object's own position, which is what lets the near one be expected on the view's centre
    // line.
    auto tag = [&](const char* name, Vec3 at, std::string text) {
        GameObject& o = g.engine().createObject(name);
        o.transform().setPosition(at);
        auto& t = o.addComponent<NameTag>();
        t.text = std::move(text);
        t.height = 0;
        return &t;
    };
    const NameTag* far = tag("Far", eye + ahead * 30.0f, "Far");
    const NameTag* near = tag("Near", eye + ahead * 8.0f, "Near");
    tag("Behind", eye - ahead * 8.0f, "Behind");
    tag("Beyond", eye + ahead * 60.0f, "Beyond");  // past the default 40 m
    tag("Blank", eye + ahead * 10.0f, "");
    const Vec2 screen{1280, 720};
    const std::vector<PlacedTag> placed = placeNameTags(*cam, screen);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].tag, far);
    EXPECT_EQ(placed[1].tag, near);
    // The near tag lies straight ahead, so it lands in the middle column: 640 of 1280 pixels, give
    // or take one.
    EXPECT_NEAR(placed[1].at.x, screen.x / 2, 1.0f);
    EXPECT_GT(placed[1].pixelHeight, placed[0].pixelHeight);
    EXPECT_GT(placed[0].alpha, 0.0f);
    EXPECT_FLOAT_EQ(placed[1].alpha, 1.0f);
}

TEST(ParticleEffects, PlaysOnGameTimeAndFreezesWhilePaused) {
    FixtureGame g("Play");
    ASSERT_TRUE(g.errors.empty());
    GameObject& o = g.engine().createObject("Hit");
    // The object is inactive while the component is added, so preset and playOnAwake are set
    // before it wakes. Added to an active object, the component could start with its default
    // values.
    o.setActive(false);
    auto& ps = o.addComponent<ParticleSystem>();
    ps.preset = "sparks";
    ps.playOnAwake = false;
    o.setActive(true);
    EXPECT_FALSE(ps.isPlaying());

    ps.play();
    EXPECT_TRUE(ps.isPlaying());
    // The count is read before any frame runs, so play() itself has to emit the whole burst.
    const size_t burst = ps.particles().size();
    EXPECT_EQ(burst, static_cast<size_t>(findParticlePreset("sparks")->burst));

    // Paused: nothing ages, nothing moves.
    g.engine().time().timeScale = 0;
    // This is a copy, not a reference, so it keeps the old position for both comparisons below.
    const Vec3 before = ps.particles()[0].position;
    g.frames(30);
    EXPECT_EQ(ps.particles()[0].position, before);
    EXPECT_TRUE(ps.isPlaying());

    // Running: sparks live at most 0.5 s; the effect ends by itself.
    g.engine().time().timeScale = 1;
    // Six frames are 0.1 s, so the effect still has a spark whose position can be read. The 40
    // after them bring the running time to about 0.77 s, past the longest life.
    g.frames(6);
    EXPECT_NE(ps.particles()[0].position, before);
    g.frames(40);
    EXPECT_TRUE(ps.particles().empty());
    EXPECT_FALSE(ps.isPlaying());
}

TEST(ParticleEffects, StopEndsPlayingAndDeactivationClears) {
    FixtureGame g("Play");
    auto* ps = g.get<ParticleSystem>("/Explosion");
    ASSERT_NE(ps, nullptr);
    g.frames(2);
    EXPECT_TRUE(ps->isPlaying());  // playOnAwake, looping
    g.frames(120);
    EXPECT_TRUE(ps->isPlaying()) << "a looping effect keeps playing past its duration";
    // Stopping and clearing are separate: stop() ends the playing state but leaves the live
    // particles, while deactivating the object removes them at once, with no frame in between.
    ps->stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->particles().empty()) << "particles already out fade as they would";
    ps->gameObject().setActive(false);
    EXPECT_TRUE(ps->particles().empty());
    // Activation plays again: the cutscene shows its effects that way.
    ps->gameObject().setActive(true);
    EXPECT_TRUE(ps->isPlaying());
}

// The steps build on each other: Walk stays true from its first use on, which is why the shot
// returns to Walk and not to Idle.
TEST(AnimatorParameters, BoolsSelectLoopsAndTriggersPlayOnceThenReturn) {
    FixtureGame g("Play");
    auto* a = g.get<Animator>("/Fighters/Fighter1");  // an idle one
    ASSERT_NE(a, nullptr);
    g.frames(1);
    EXPECT_EQ(a->state(), "Idle");
    EXPECT_FALSE(a->getBool("Walk"));

    a->setBool("Walk", true);
    // Parameters are only requests until a frame runs, so each change of state here is checked
    // after at least one frame.
    g.frames(1);
    EXPECT_EQ(a->state(), "Walk");
    g.frames(30);
    EXPECT_GT(a->pose().walkWeight, 0.9f);

    a->setTrigger("shoot");
    EXPECT_TRUE(a->getTrigger("shoot"));
    g.frames(1);
    EXPECT_EQ(a->state(), "shoot");
    EXPECT_FALSE(a->getTrigger("shoot")) << "a trigger is consumed by the state it plays";
    EXPECT_GT(a->pose().recoil, 0.0f);
    g.frames(20);  // 0.33 s > the shot's 0.25 s
    EXPECT_EQ(a->state(), "Walk");

    a->setTrigger("Death");
    // 90 frames are 1.5 s, enough for the fall to reach its end value of exactly 1, where it then
    // holds.
    g.frames(90);
    EXPECT_EQ(a->state(), "Death");
    EXPECT_FLOAT_EQ(a->pose().death, 1.0f);
    a->setTrigger("shoot");
    g.frames(5);
    EXPECT_EQ(a->state(), "Death") << "death is final";
    EXPECT_TRUE(a->getTrigger("shoot")) << "a trigger with nowhere to go stays set";
    a->resetTrigger("shoot");
    EXPECT_FALSE(a->getTrigger("shoot"));

    // play() changes the state within the call and also leads out of Death, which triggers cannot
    // do. Walk is still true here, so the state is read before another frame runs.
    a->play();  // the default state, as a respawn would
    EXPECT_EQ(a->state(), "Idle");
}

TEST(AnimatorParameters, KindComesFromTheStateName) {
    // The table covers mixed case, several words for one kind and a longer name, run_fast, that
    // contains a known word. Wave matches no kind and falls back to Idle.
    const std::pair<const char*, AnimKind> cases[] = {
        {"Idle", AnimKind::Idle},   {"Walk", AnimKind::Walk},     {"run_fast", AnimKind::Walk},
        {"shoot", AnimKind::Shoot}, {"Attack", AnimKind::Shoot},  {"Death", AnimKind::Death},
        {"die", AnimKind::Death},   {"Dead", AnimKind::Death},    {"Wave", AnimKind::Idle},
        {"Hit", AnimKind::Hit},     {"Reload", AnimKind::Reload},
    };
    for (auto [name, kind] : cases) EXPECT_EQ(animKindOf(name), kind) << name;
}

TEST(AnimatorParameters, AReloadLastsWhatItIsGivenAndRunsItsPoseThrough) {
    FixtureGame g("Play");
    auto* a = g.get<Animator>("/Fighters/Fighter1");
    ASSERT_NE(a, nullptr);
    a->play("Reload", 2.0f);
    g.frames(60);  // 1 s: halfway
    EXPECT_EQ(a->state(), "Reload");
    // The pose value is the share of the given length that has passed: 1 s of 2 s is 0.5. The
    // tolerance of 0.05 equals 0.1 s, or six frames.
    EXPECT_NEAR(a->pose().reload, 0.5f, 0.05f);
    // This makes 130 frames in all, about 2.17 s, just past the 2 s given.
    g.frames(70);
    EXPECT_EQ(a->state(), "Idle") << "back at rest once the given length is over";
    EXPECT_EQ(a->pose().reload, 0.0f);
}

TEST(PrimitiveMeshes, PrimitivesAreClosedWithOutwardFaceNormalsAndStandardSizes) {
    for (int i = 0; i < static_cast<int>(Primitive::Count); ++i) {
        const auto p = static_cast<Primitive>(i);
        const MeshData& m = primitiveMesh(p);
        ASSERT_GT(m.vertexCount(), 0);
        ASSERT_EQ(m.vertexCount() % 3, 0);
        // The bounds start inverted, so the first vertex sets both of them.
        Vec3 lo(1e9f), hi(-1e9f);
        for (int t = 0; t < m.vertexCount(); t += 3) {
            // A vertex is six floats, position then normal, and triangles are stored without
            // indices. From the first corner, the second therefore starts at offset 6 and the
            // third at 12, with normals at 3 and 9.
            const float* v = &m.vertices[static_cast<size_t>(t) * 6];
            const Vec3 a(v[0], v[1], v[2]), b(v[6], v[7], v[8]), c(v[12], v[13], v[14]), n(v[3], v[4], v[5]);
            // Flat: the three corners share the face normal, which points away from the centre.
            EXPECT_EQ(n, Vec3(v[9], v[10], v[11]));
            const Vec3 centroid = (a + b + c) / 3.0f;
            // The outward test needs a solid with an inside; the flat shapes have none, so only
            // their normal length, winding and size are checked.
            if (p != Primitive::Plane && p != Primitive::PlaneTile) {
                EXPECT_GT(glm::dot(n, centroid), 0.0f) << "primitive " << i;
            }
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
            // The cross product of two edges points to the side from which the corners run
            // counter-clockwise. Its agreement with the normal means the front of each triangle
            // faces outward.
            EXPECT_GT(glm::dot(glm::cross(b - a, c - a), n), 0.0f) << "winding agrees with the normal";
            for (const Vec3& q : {a, b, c}) lo = glm::min(lo, q), hi = glm::max(hi, q);
        }
        const Vec3 size = hi - lo, want = primitiveSize(p);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(size[k], want[k], 1e-3f) << "primitive " << i << " axis " << k;
    }
}

// Indexed, each primitive draws the very triangles it lists, each flat face's corners once: a box
// has four a face.
TEST(PrimitiveMeshes, IndexedMeshesDrawTheSameTrianglesOverSharedCorners) {
    for (int i = 0; i < static_cast<int>(Primitive::Count); ++i) {
        const MeshData& m = primitiveMesh(static_cast<Primitive>(i));
        const IndexedMesh x = indexed(m);
        ASSERT_EQ(x.indices.size(), static_cast<size_t>(m.vertexCount())) << "primitive " << i;
        for (size_t k = 0; k < x.indices.size(); ++k)
            for (size_t f = 0; f < 6; ++f)
                ASSERT_EQ(x.vertices.at(x.indices[k] * 6 + f), m.vertices[k * 6 + f]) << "primitive " << i;
        EXPECT_LT(x.vertices.size(), m.vertices.size()) << "primitive " << i;
    }
    EXPECT_EQ(indexed(primitiveMesh(Primitive::Box)).vertices.size(), 24u * 6);
}

// A sphere under kFarSpherePixels across is drawn with the far mesh; its widest axis counts, and
// nothing else changes mesh.
TEST(PrimitiveMeshes, OnlyASphereFewPixelsAcrossTakesTheFarMesh) {
    const float pixelsPerRadian = 720 / (2 * std::tan(glm::radians(30.0f)));  // 720 rows, 60 degrees
    const glm::mat4 head = glm::scale(glm::mat4(1), Vec3(0.3f, 0.32f, 0.3f));
    const glm::mat4 flat = glm::scale(glm::mat4(1), Vec3(0.05f, 2.0f, 0.05f));
    struct Case {
        Primitive mesh;
        glm::mat4 model;
        float distance;
        Primitive want;
    } cases[] = {
        {Primitive::Sphere, head, 2, Primitive::Sphere},        // some 100 pixels
        {Primitive::Sphere, head, 10, Primitive::FarSphere},    // some 20
        {Primitive::Sphere, flat, 10, Primitive::Sphere},       // 2 m along one axis
        {Primitive::Sphere, glm::mat4(4), 20, Primitive::Sphere},
        {Primitive::Box, head, 100, Primitive::Box},
        {Primitive::Capsule, head, 100, Primitive::Capsule},
    };
    for (const Case& c : cases)
        EXPECT_EQ(meshAtDistance(c.mesh, c.model, c.distance, pixelsPerRadian), c.want) << c.distance << " m";
}

TEST(ComposedModels, CharactersStandOnTheirOriginAndFallWhenDead) {
    for (const char* model : {"robot", "zombie", "soldier"}) {
        std::vector<PosedPart> rest, dead;
        poseModel(model, {}, {1, 1, 1, 1}, {0, 0, 0, 1}, rest);
        AnimPose fallen;
        fallen.death = 1;
        poseModel(model, fallen, {1, 1, 1, 1}, {0, 0, 0, 1}, dead);
        ASSERT_FALSE(rest.empty()) << model;
        float restTop = 0, restBottom = 1e9f, deadTop = 0;
        // Column 3 of a part's matrix is its translation, so these are heights of part origins,
        // not of their outer edges. The limits below are to be read that way.
        for (auto& p : rest) restTop = std::max(restTop, p.local[3].y), restBottom = std::min(restBottom, p.local[3].y);
        for (auto& p : dead) deadTop = std::max(deadTop, p.local[3].y);
        EXPECT_GT(restTop, 1.4f) << model << " is about a person's height";
        EXPECT_GT(restBottom, 0.0f) << model << " stands above the ground";
        EXPECT_LT(deadTop, 0.6f) << model << " lies on the ground when dead";
    }
    std::vector<PosedPart> none;
    // An unknown model name adds no parts and is not an error.
    poseModel("teapot", {}, {}, {}, none);
    EXPECT_TRUE(none.empty());
}

// Where the first part of `model` is in `pose`.
Vec3 firstPart(const char* model, const AnimPose& pose) {
    std::vector<PosedPart> parts;
    poseModel(model, pose, {1, 1, 1, 1}, {0, 0, 0, 1}, parts);
    // The huge fallback makes a model without parts fail the stride, gun and hand checks: both
    // poses give the same point, so no movement is seen.
    return parts.empty() ? Vec3(1e9f) : Vec3(parts[0].local[3]);
}

TEST(ComposedModels, KneesAndArmsSwingWithTheWalkAndTheHandsStayOnTheGun) {
    AnimPose stride;
    stride.walkWeight = 1;
    // This is about pi / 2, a quarter of the walk cycle, where a sine swing is at its peak.
    stride.walkPhase = 1.5708f;  // the left leg furthest back
    for (const char* model : {"robot", "zombie", "soldier"}) {
        // The first part is the left thigh; in the stride it swings behind the hip.
        EXPECT_LT(firstPart(model, stride).z, firstPart(model, {}).z - 0.05f) << model;
    }
    // A shot and a reload move the gun and both hands together (the left one also drops to the magazine).
    for (auto set : {+[](AnimPose& p) { p.recoil = 1; }, +[](AnimPose& p) { p.reload = 0.5f; }}) {
        // The plus before each lambda above converts it to a plain function pointer, giving both
        // the one type that the braced list needs. A fresh pose per round keeps the recoil out of
        // the reload case.
        AnimPose moved;
        set(moved);
        // Both movements are measured from the rest pose, so the gun and the hand can be compared
        // although they start at different places.
        const Vec3 gun = firstPart("rifle", moved) - firstPart("rifle", {});
        const Vec3 hand = firstPart("hand_right", moved) - firstPart("hand_right", {});
        EXPECT_GT(glm::length(gun), 0.02f);
        EXPECT_LT(glm::length(gun - hand), 0.15f) << "the right hand keeps its grip";
    }
    AnimPose dead;
    dead.death = 1;
    EXPECT_EQ(firstPart("hand_left", dead), firstPart("hand_left", {})) << "held things never fall";
}

TEST(ModelPictures, EachGunFillsItsBoxWithItsOwnSideView) {
    std::set<std::vector<float>> seen;
    for (const char* gun : {"pistol", "revolver", "smg", "rifle", "shotgun", "carbine", "sniper", "lmg", "battle_rifle",
                            "minigun"}) {
        // The last argument is the shape of the box, 160 by 70. Corners come back as fractions of
        // that box, from 0 to 1 on both axes.
        const std::vector<PictureQuad> quads = sideView(gun, {1, 1, 1, 1}, 160.0f / 70);
        ASSERT_FALSE(quads.empty()) << gun;
        Vec2 lo{1e9f}, hi{-1e9f};
        std::vector<float> outline;
        for (const PictureQuad& q : quads)
            for (Vec2 c : q.corners) lo = glm::min(lo, c), hi = glm::max(hi, c), outline.push_back(c.x);
        // Inside the box, touching its margin on the long side: a long gun is not drawn small.
        EXPECT_GE(lo.x, 0.0f) << gun;
        EXPECT_GE(lo.y, 0.0f) << gun;
        EXPECT_LE(hi.x, 1.0f) << gun;
        EXPECT_LE(hi.y, 1.0f) << gun;
        EXPECT_GT(std::max(hi.x - lo.x, hi.y - lo.y), 0.85f) << gun;
        // The x coordinates of all corners serve as a fingerprint of the picture; two guns with
        // the same list would merge in the set and bring its size below 10.
        seen.insert(outline);
    }
    EXPECT_EQ(seen.size(), 10u) << "each gun its own picture";
    EXPECT_TRUE(sideView("teapot", {1, 1, 1, 1}, 1).empty());
}

TEST(CameraMaths, ViewportRaysAndProjectionAgree) {
    FixtureGame g("Play");
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    const Ray centre = cam->viewportPointToRay({0.5f, 0.5f});
    // Both vectors have unit length, so a dot product of 1 means they point the same way.
    EXPECT_NEAR(glm::dot(centre.direction, cam->transform().forward()), 1.0f, 1e-5f);
    // A point on a corner ray projects back to that corner, and GL's clip space agrees.
    const Ray corner = cam->viewportPointToRay({1, 1});
    const Vec3 p = corner.origin + corner.direction * 20.0f;
    const Vec3 vp = cam->worldToViewportPoint(p);
    EXPECT_NEAR(vp.x, 1, 1e-4f);
    EXPECT_NEAR(vp.y, 1, 1e-4f);
    EXPECT_GT(vp.z, 0);
    // Clip space runs from -1 to 1 after the division by w, so viewport 1 must come out as 1 there
    // too. This holds only if the 16:9 given here matches the shape the camera used for its ray.
    const glm::vec4 clip = cam->projectionMatrix(16.0f / 9) * cam->viewMatrix() * glm::vec4(p, 1);
    EXPECT_NEAR(clip.x / clip.w, 1, 1e-3f);
    EXPECT_NEAR(clip.y / clip.w, 1, 1e-3f);
    EXPECT_LT(std::abs(clip.z / clip.w), 1.0f) << "inside the depth range";
}

}  // namespace
}  // namespace sf
