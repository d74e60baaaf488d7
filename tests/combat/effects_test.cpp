// The small effect behaviours: the headshot picture, floating numbers, the bar image of an
// FPS-kit fighter, the death sound and the death blast.
#include "audio/audio_source.h"
#include "combat_world.h"
#include "game/combat/destroy_blast_enemies.h"
#include "game/combat/enemy_dead_effect.h"
#include "game/combat/enemy_health_manager.h"
#include "game/combat/floating_text.h"
#include "game/combat/headshooteffect.h"
#include "game/platform/fps.h"
#include "physics/rigidbody.h"

namespace combat_test {
namespace {

using Effects = CombatTest;

// The component is added while the object is inactive, so its time runs from the activation. The
// two waits bracket the limit: 1.25 s is short of 1.3 s, and 1.25 + 0.1 = 1.35 s is past it. The
// second round shows that each activation starts a full new wait.
TEST_F(Effects, HeadshotPictureHidesItselfAfterOnePointThreeSeconds) {
    GameObject& picture = make("Headshot");
    picture.setActive(false);
    picture.addComponent<game::Headshooteffect>();
    picture.setActive(true);
    seconds(1.25);
    EXPECT_TRUE(picture.activeSelf());
    seconds(0.1);
    EXPECT_FALSE(picture.activeSelf());
    picture.setActive(true);  // shown again: hidden again 1.3 s later
    seconds(1.25);
    EXPECT_TRUE(picture.activeSelf());
    seconds(0.1);
    EXPECT_FALSE(picture.activeSelf());
}

TEST_F(Effects, FloatingNumberLiftsJittersAndGoes) {
    GameObject& parent = make("Fighter", {3, 0, 0});
    struct Case {
        float destroyTime;
        int framesAlive;  // frames after the one in which it starts
    };
    for (const Case& c : {Case{0, 0}, Case{0.5f, 29}}) {
        GameObject& n = make("Number", {3, 0, 0}, &parent);
        // Zeroed explicitly so that the lift and jitter below can be read directly from the local
        // position.
        n.transform().setLocalPosition({0, 0, 0});
        auto& t = n.addComponent<game::FloatingText>();
        t.destroyTime = c.destroyTime;
        t.RandomizeIntensity = {0.5f, 0.25f, 0};
        // The reference turns empty once the object is destroyed; `n` itself must not be touched
        // after that.
        sf::Ref<GameObject> ref(&n);
        frame();  // starts, and with no lifetime is gone at the end of this frame
        if (c.framesAlive == 0) {
            EXPECT_FALSE(ref);
            continue;
        }
        ASSERT_TRUE(ref);
        const Vec3 p = n.transform().localPosition();
        EXPECT_LE(std::abs(p.x), 0.5f);
        // The number rises 2 units, give or take the y intensity of 0.25. The z intensity is 0, so
        // that coordinate has to stay exactly 0.
        EXPECT_NEAR(p.y, 2, 0.25f + 1e-5f);
        EXPECT_EQ(p.z, 0);
        // Runs 28 of the 29 frames, which stops just short of the 0.5 s lifetime; the 0.05 s that
        // follow carry it past the end.
        for (int i = 0; i < c.framesAlive - 1; ++i) frame();
        EXPECT_TRUE(ref);
        seconds(0.05);
        EXPECT_FALSE(ref);
    }
}

// The step is expected right after the manager is added, with no frame in between. The level, the
// receiver and the image therefore have to exist before it.
TEST_F(Effects, BarImageStepsByTheFightersHitPoints) {
    levelPlay(4);  // 160 hit points
    GameObject& root = make("Fighter");
    root.addComponent<game::CharacterDamageReceiver>();
    make("Model", Vec3(0), &root);
    GameObject& barRoot = make("HealthBar", Vec3(0), &root);
    GameObject& back = make("Back", Vec3(0), &barRoot);
    GameObject& fill = make("Fill", Vec3(0), &back);
    fill.addComponent<sf::Image>();
    auto& manager = fill.addComponent<game::EnemyHealthManager>();
    EXPECT_FLOAT_EQ(manager.HealthStep, 1.0f / 160);
    manager.ReduceEnemyHealthBar(40);
    // 40 hit points at 1/160 each take a quarter off the full bar. The next call would take
    // another 2.5, hence the clamp to 0.
    EXPECT_FLOAT_EQ(manager.FillBar->fillAmount(), 0.75f);
    manager.ReduceEnemyHealthBar(400);
    EXPECT_FLOAT_EQ(manager.FillBar->fillAmount(), 0) << "kept within 0..1";
    manager.RefillHealthBar();
    EXPECT_FLOAT_EQ(manager.FillBar->fillAmount(), 1);
    manager.RemoveEnemyBar();
    EXPECT_FALSE(fill.activeSelf());
}

TEST_F(Effects, DeathSoundPlaysOnceWhenTheEffectStarts) {
    GameObject& fx = make("Dead");
    fx.addComponent<sf::AudioSource>();
    fx.addComponent<game::EnemyDeadEffect>().dieSound = clip("robot_hurt");
    // Adding the component plays nothing yet, which is why the clip can still be assigned after
    // `addComponent`.
    EXPECT_EQ(soundStarts("robot_hurt"), 0);
    seconds(0.5);
    EXPECT_EQ(soundStarts("robot_hurt"), 1);
}

// Gravity is off on both bodies, so any speed they have comes from the blast. The near one, 2
// units away, has to move along positive x, while the one at 8 units is out of reach.
TEST_F(Effects, DeathBlastPushesBodiesAwayAndGoesAfterThreeSeconds) {
    GameObject& near = box("Near", {2, 0, 0}, {0.5f, 0.5f, 0.5f});
    auto& body = near.addComponent<sf::Rigidbody>();
    body.useGravity = false;
    GameObject& far = box("Far", {8, 0, 0}, {0.5f, 0.5f, 0.5f});
    auto& farBody = far.addComponent<sf::Rigidbody>();
    farBody.useGravity = false;
    GameObject& blast = make("Blast");
    blast.addComponent<game::DestroyBlastEnemies>().power = 50;
    sf::Ref<GameObject> ref(&blast);
    seconds(0.1);
    EXPECT_GT(body.velocity().x, 0.1f);
    EXPECT_NEAR(glm::length(farBody.velocity()), 0, 1e-5);
    // 0.1 + 2.8 = 2.9 s is still within the blast object's three seconds; the next 0.2 s cross
    // them.
    seconds(2.8);
    EXPECT_TRUE(ref);
    seconds(0.2);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace combat_test
