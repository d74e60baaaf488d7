// Bodies: forces and the explosion falloff, kinematic bodies following their transforms, dynamic
// ones writing their pose back, and a scene unload leaving an empty world.
#include "physics_fixture.h"

namespace sf::test {
namespace {

class Bodies : public PhysicsTest {};

TEST_F(Bodies, ExplosionForceFallsOffLinearlyToZeroAtTheRadius) {
    struct Case {
        Vec3 at;
        float upwards;
        Vec3 expected;  // velocity change from an impulse of 100 on a 2 kg body, radius 10
    };
    const Case cases[] = {
        {{2.5f, 0, 0}, 0, {37.5f, 0, 0}},
        {{0, 0, 5}, 0, {0, 0, 25}},
        {{-7.5f, 0, 0}, 0, {-12.5f, 0, 0}},
        {{0, 9.99f, 0}, 0, {0, 0.05f, 0}},
        {{0, 0, 10.5f}, 0, {0, 0, 0}},  // outside the radius
        // The centre is lowered for the direction only: the falloff still uses the real distance.
        {{5, 0, 0}, 5, glm::normalize(Vec3(1, 1, 0)) * 25.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y << "," << c.at.z << " up " << c.upwards);
        GameObject& o = sphere("crate", c.at, 0.25f);
        Rigidbody& rb = body(o, false, false);
        rb.mass = 2;
        frames(1);
        rb.addExplosionForce(100, {0, 0, 0}, 10, c.upwards, ForceMode::Impulse);
        const Vec3 v = rb.velocity();
        EXPECT_NEAR(v.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(v.z, c.expected.z, 1e-3f);
        o.setActive(false);
    }
}

TEST_F(Bodies, ForceModesScaleByMassAndTime) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after one step of 0.02 s, force 10 along x on a 4 kg body
    };
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 4 * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 4},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameObject& o = sphere("puck", {0, 0, 0}, 0.25f);
        Rigidbody& rb = body(o, false, false);
        rb.mass = 4;
        rb.addForce({10, 0, 0}, c.mode);
        physics().step();
        EXPECT_NEAR(rb.velocity().x, c.expectedSpeed, 1e-4f);
        o.setActive(false);
    }
}

TEST_F(Bodies, DynamicBodiesFallAndKinematicOnesFollowTheirTransform) {
    GameObject& rock = sphere("rock", {0, 100, 0}, 0.5f);
    body(rock);
    GameObject& lift = box("lift", {5, 0, 0}, {2, 0.2f, 2});
    body(lift, true);
    frames(60);  // 1 s of game time: 50 steps
    EXPECT_NEAR(rock.transform().position().y, 100 - 0.5f * 9.81f * 1.0f, 0.25f);
    EXPECT_EQ(lift.transform().position(), Vec3(5, 0, 0));  // gravity does not move a kinematic body

    lift.transform().setPosition({5, 3, 0});
    frames(2);
    EXPECT_EQ(lift.transform().position(), Vec3(5, 3, 0));
    const auto top = physics().raycast({5, 10, 0}, {0, -1, 0}, 20);
    ASSERT_TRUE(top);
    EXPECT_EQ(&top->gameObject(), &lift);
    EXPECT_NEAR(top->point.y, 3.1f, 1e-3f);

    // Settings take effect at the next step: switched off, gravity stops pulling.
    Rigidbody& rockBody = *rock.getComponent<Rigidbody>();
    rockBody.useGravity = false;
    rockBody.setVelocity({0, 0, 0});
    const float y = rock.transform().position().y;
    frames(30);
    EXPECT_NEAR(rock.transform().position().y, y, 1e-4f);

    // A script moving a dynamic body teleports it: the next steps start from there.
    rock.transform().setPosition({0, 50, 0});
    frames(10);
    EXPECT_NEAR(rock.transform().position().y, 50.0f, 1e-4f);
    EXPECT_EQ(physics().raycast({0, 60, 0}, {0, -1, 0}, 100)->collider, rock.getComponent<SphereCollider>());
    EXPECT_NEAR(physics().raycast({0, 60, 0}, {0, -1, 0}, 100)->distance, 9.5f, 1e-3f);
}

TEST_F(Bodies, ALandingKinematicLiftCarriesWhatStandsOnIt) {
    GameObject& lift = box("lift", {0, 0, 0}, {4, 0.2f, 4});
    body(lift, true);
    GameObject& crate = box("crate", {0, 0.6f, 0}, {1, 1, 1});
    body(crate);
    frames(30);
    const float before = crate.transform().position().y;
    EXPECT_NEAR(before, 0.6f, 0.05f);
    for (int i = 0; i < 60; ++i) {
        lift.transform().translate({0, 1.0f / 60, 0});
        frames(1);
    }
    EXPECT_NEAR(crate.transform().position().y, before + 1.0f, 0.1f);
}

TEST_F(Bodies, AddingAndRemovingABodyMovesItsCollidersBetweenStaticAndMoving) {
    GameObject& crate = engine().createObject("crate");
    crate.transform().setPosition({0, 10, 0});
    box("lid", {0, 10.5f, 0}, {1, 0.2f, 1}, 0, &crate);
    box("base", {0, 10, 0}, {1, 0.8f, 1}, 0, &crate);
    frames(10);
    EXPECT_EQ(crate.transform().position(), Vec3(0, 10, 0));  // static geometry stays put

    Rigidbody& rb = body(crate);
    EXPECT_EQ(physics().raycast({0, 20, 0}, {0, -1, 0}, 20)->rigidbody, &rb);
    frames(30);
    const float fallen = crate.transform().position().y;
    EXPECT_LT(fallen, 9.5f);
    EXPECT_EQ(rb.colliders().size(), 2u);

    engine().destroy(rb);
    const auto lid = physics().raycast({0, 20, 0}, {0, -1, 0}, 20);
    ASSERT_TRUE(lid);
    EXPECT_EQ(lid->gameObject().name(), "lid");
    EXPECT_EQ(lid->rigidbody, nullptr);
    EXPECT_NEAR(lid->point.y, fallen + 0.6f, 1e-3f);
    frames(10);
    EXPECT_EQ(crate.transform().position().y, fallen);
}

TEST_F(Bodies, ASceneUnloadLeavesAnEmptyWorld) {
    box("wall", {0, 0, 5}, {4, 4, 1});
    GameObject& hidden = box("hidden", {0, 0, 3}, {4, 4, 1});
    hidden.setActive(false);
    GameObject& zone = box("zone", {0, 0, 0}, {2, 2, 2});
    zone.getComponent<BoxCollider>()->setIsTrigger(true);
    GameObject& walker = sphere("walker", {0, 0, 0}, 0.5f);
    body(walker, true);
    frames(2);
    navigation().build(physics());
    ASSERT_TRUE(physics().raycast({0, 0, -1}, {0, 0, 1}, 100));
    ASSERT_EQ(physics().colliders().size(), 3u);

    engine().reset();  // unloads the scene
    EXPECT_TRUE(physics().colliders().empty());
    EXPECT_TRUE(physics().bodies().empty());
    EXPECT_FALSE(physics().raycast({0, 0, -1}, {0, 0, 1}, 100));
    EXPECT_TRUE(physics().overlapSphere({0, 0, 0}, 10, kAllLayers, true).empty());
    EXPECT_FALSE(navigation().ready());

    // The world takes new objects afterwards, and old pairs do not linger as exits.
    GameObject& zone2 = box("zone2", {0, 0, 0}, {2, 2, 2});
    zone2.getComponent<BoxCollider>()->setIsTrigger(true);
    auto& log = zone2.addComponent<CallbackRecorder>();
    GameObject& walker2 = sphere("walker2", {0, 0, 0}, 0.5f);
    body(walker2, true);
    frames(2);
    EXPECT_EQ(log.entered, std::vector<std::string>{"walker2"});
    EXPECT_TRUE(log.exited.empty());
}

}  // namespace
}  // namespace sf::test
