// The display gun's firing loop: idle for 2 s after each activation, then 0.5 s bursts every 3.5 s,
// with the flame and the firing animation only while a burst lasts.
#include <tuple>

#include "armoury_fixture.h"
#include "game/armoury/guns_shootanimation.h"
#include "render/animator.h"
#include "render/particle_system.h"

namespace sf::test {
namespace {

using game::GunsShootanimation;

class DisplayGunTest : public ArmouryTest {
protected:
    DisplayGunTest() {
        GameObject& o = dormant("DisplayGun");
        anim = &o.addComponent<Animator>();
        gun = &o.addComponent<GunsShootanimation>();
        GameObject& f = engine().createObject("Flame", &o);
        flame = &f.addComponent<ParticleSystem>();
        flame->preset = "muzzle";
        flame->playOnAwake = false;
        gun->flame = &f;
        o.setActive(true);
    }
    // Shooting at each of these times (s of game time since the activation), in order.
    void expectTimeline(const std::vector<std::pair<double, bool>>& points, const std::string& what) {
        double now = 0;
        for (auto [at, shooting] : points) {
            runFor(at - now, 0.01f);
            now = at;
            EXPECT_EQ(gun->isShooting(), shooting) << what << " at " << at << " s";
        }
    }

    Animator* anim = nullptr;
    GunsShootanimation* gun = nullptr;
    ParticleSystem* flame = nullptr;
};

TEST_F(DisplayGunTest, BurstsOfHalfASecondEveryThreeAndAHalfAfterTwoIdleSeconds) {
    expectTimeline({{1.95, false}, {2.05, true}, {2.45, true}, {2.55, false}, {5.45, false}, {5.55, true},
                    {5.95, true}, {6.05, false}, {9.05, true}},
                   "first activation");
}

TEST_F(DisplayGunTest, FlameAndFiringAnimationRunOnlyDuringABurst) {
    // Frames of 0.01 s from `from` to `to` on which the flame shows / the gun kicks.
    double now = 0;
    auto sample = [&](double from, double to) {
        runFor(from - now, 0.01f);
        int flames = 0, kicks = 0, frames = 0;
        for (now = from; now < to - 1e-9; now += 0.01) {
            engine().runFrame(0.01f);
            ++frames;
            flames += flame->isPlaying();
            kicks += anim->state() == GunsShootanimation::kFireState;
        }
        return std::tuple{flames, kicks, frames};
    };
    auto [idleFlames, idleKicks, idleFrames] = sample(0, 1.95);
    EXPECT_EQ(idleFlames, 0);
    EXPECT_EQ(idleKicks, 0);
    auto [burstFlames, burstKicks, burstFrames] = sample(2.05, 2.45);
    EXPECT_GT(burstFlames, burstFrames / 2);
    EXPECT_GT(burstKicks, burstFrames / 2);
    auto [pauseFlames, pauseKicks, pauseFrames] = sample(2.9, 5.45);  // the last kick is over by then
    EXPECT_EQ(pauseFlames, 0);
    EXPECT_EQ(pauseKicks, 0);
}

TEST_F(DisplayGunTest, DeactivationStopsTheLoopAndTheNextActivationStartsIdle) {
    runFor(2.2, 0.01f);
    ASSERT_TRUE(gun->isShooting());
    gun->gameObject().setActive(false);
    runFor(5, 0.05f);
    EXPECT_FALSE(gun->isShooting());
    gun->gameObject().setActive(true);
    expectTimeline({{1.95, false}, {2.05, true}, {2.55, false}}, "second activation");
}

TEST_F(DisplayGunTest, TheLoopWaitsWhileTheLevelIsPaused) {
    runFor(1, 0.01f);
    engine().time().timeScale = 0;
    runFor(3, 0.05f);
    EXPECT_FALSE(gun->isShooting());
    engine().time().timeScale = 1;
    expectTimeline({{0.95, false}, {1.05, true}}, "after the pause");
}

}  // namespace
}  // namespace sf::test
