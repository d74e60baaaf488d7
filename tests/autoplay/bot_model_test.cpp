// The autoplay bot's senses and hand: what lies inside the view cone, how fast and how well the
// view comes onto a target, and when it pulls the trigger.
#include <gtest/gtest.h>

#include "app/autoplay/bot_aim.h"
#include "app/autoplay/bot_skill.h"
#include "app/autoplay/bot_view.h"

namespace {

using namespace sf;

TEST(BotView, TheConeHoldsWhatTheCameraShows) {
    ViewCone cone;  // at the origin, looking along +z: 48 degrees each side, 32 up and down, 150 far
    struct Case {
        Vec3 point;
        bool inside;
    } cases[] = {
        {{0, 0, 10}, true},      // straight ahead
        {{10, 0, 10}, true},     // 45 degrees to the right
        {{12, 0, 10}, false},    // 50 degrees: past the edge
        {{0, 0, -10}, false},    // behind
        {{0, 7, 10}, false},     // 35 degrees up
        {{0, 0, 149}, true},
        {{0, 0, 151}, false},    // lost in the fog
    };
    for (const Case& c : cases) EXPECT_EQ(insideCone(cone, c.point), c.inside) << c.point.x << " " << c.point.y << " " << c.point.z;
    // Turned round, the cone follows the view.
    cone.forward = {0, 0, -1};
    EXPECT_TRUE(insideCone(cone, {0, 0, -10}));
    EXPECT_FALSE(insideCone(cone, {0, 0, 10}));
}

TEST(BotView, YawsWrapTheShortWayRound) {
    EXPECT_FLOAT_EQ(angleBetweenYaws(170, -170), 20);
    EXPECT_FLOAT_EQ(angleBetweenYaws(-170, 170), -20);
    EXPECT_FLOAT_EQ(yawOf({1, 0, 0}), 90);
    EXPECT_FLOAT_EQ(pitchOf({0, 1, 1}), 45);
}

TEST(BotAim, TheViewTurnsNoFasterThanTheSkillAllows) {
    for (const BotSkill& skill : botSkills()) {
        AimModel aim(skill, 7);
        aim.newTarget();
        const Vec2 turn = aim.turn({0, 0}, {150, 0}, 1.0f / 60);
        EXPECT_LE(glm::length(turn), skill.turnSpeed / 60 + 1e-3f) << skill.name;
        EXPECT_GT(turn.x, 0) << skill.name;  // toward the target
    }
}

TEST(BotAim, TheFirstAimMissesAndSettlesWithTime) {
    const BotSkill novice = *botSkill("novice");
    float firstError = 0, settledError = 0;
    int draws = 200;
    for (int seed = 1; seed <= draws; ++seed) {
        AimModel aim(novice, static_cast<uint32_t>(seed));
        aim.newTarget();
        aim.advance(0.01f);
        firstError += glm::length(aim.error());
        aim.advance(3 * novice.aimSettle);
        settledError += glm::length(aim.error());
    }
    EXPECT_GT(firstError / draws, 3.0f);            // about the skill's spread at first
    EXPECT_LT(settledError / draws, firstError / draws / 4);  // a hand's tremor after settling
}

TEST(BotAim, AnExpertLandsOnTargetSoonerThanANovice) {
    auto timeToFire = [](const BotSkill& skill) {
        double total = 0;
        for (int seed = 1; seed <= 50; ++seed) {
            AimModel aim(skill, static_cast<uint32_t>(seed));
            aim.newTarget();
            Vec2 view{0, 0};
            const Vec2 target{40, 5};
            int frames = 0;
            while (!aim.readyToFire(view, target) && frames < 600) {
                view += aim.turn(view, target, 1.0f / 60);
                aim.advance(1.0f / 60);
                ++frames;
            }
            total += frames;
        }
        return total / 50;
    };
    EXPECT_LT(timeToFire(*botSkill("expert")), timeToFire(*botSkill("novice")));
}

TEST(BotSkills, ThreeSkillsByName) {
    EXPECT_TRUE(botSkill("novice") && botSkill("average") && botSkill("expert"));
    EXPECT_FALSE(botSkill("godlike"));
}

}  // namespace
