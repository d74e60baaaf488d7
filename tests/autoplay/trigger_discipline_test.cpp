// The autoplay bot's trigger finger: bursts with an automatic gun, one press a shot with a
// semi-automatic one, and no shots at fighters too small for the gun's cone or beyond its range.
#include <gtest/gtest.h>

#include <vector>

#include "app/autoplay/bot_skill.h"
#include "app/autoplay/trigger_discipline.h"

namespace {

using namespace sf;

constexpr float kFrame = 1.0f / 60;

// A gun as the weapon fires it: held (automatic) or newly pressed (semi-automatic), once its
// interval since the last shot is over.
struct FakeGun {
    GunFeel feel;
    float interval = 0.08f;
    double nextShot = 0;
    int shots = 0;
    bool wasDown = false;
    bool ready(double now) const { return now >= nextShot; }
    void frame(bool down, double now) {
        const bool pulls = feel.automatic ? down : down && !wasDown;
        if (pulls && ready(now)) {
            ++shots;
            nextShot = now + interval;
        }
        wasDown = down;
    }
};

// Plays `seconds` with the sights on target (while `onAim` says so); the trigger of each frame.
std::vector<bool> play(TriggerDiscipline& finger, FakeGun& gun, float seconds, bool (*onAim)(double) = nullptr,
                       bool close = false) {
    std::vector<bool> downs;
    double now = 0;
    for (int f = 0; f * kFrame < seconds; ++f, now += kFrame) {
        const bool down = finger.trigger(gun.feel, onAim ? onAim(now) : true, close, gun.ready(now), gun.shots, kFrame);
        gun.frame(down, now);
        downs.push_back(down);
    }
    return downs;
}

TEST(TriggerDiscipline, AnAutomaticGunFiresBurstsAndTheTriggerGoesUpBetweenThem) {
    for (const BotSkill& skill : botSkills()) {
        TriggerDiscipline finger(skill);
        FakeGun gun{{true, 2.0f, 45}, 0.08f};
        const std::vector<bool> downs = play(finger, gun, 3.0f);
        // Runs of frames with the trigger down, and the shots each burst fired.
        int bursts = 0, longestGap = 0, shortestGap = 1 << 20, gap = 0;
        for (size_t i = 0; i < downs.size(); ++i) {
            if (downs[i] && (i == 0 || !downs[i - 1])) {
                ++bursts;
                if (i > 0) shortestGap = std::min(shortestGap, gap);
                gap = 0;
            }
            if (!downs[i]) longestGap = std::max(longestGap, ++gap);
        }
        ASSERT_GE(bursts, 3) << skill.name;
        // Each pause lets the sights settle for the skill's time (within a frame).
        EXPECT_GE(shortestGap * kFrame, skill.burstPause - kFrame) << skill.name;
        EXPECT_LE(longestGap * kFrame, skill.burstPause + 2 * kFrame) << skill.name;
        // Every burst but perhaps the last is the skill's rounds, no more.
        EXPECT_GE(gun.shots, (bursts - 1) * skill.burstRounds) << skill.name;
        EXPECT_LE(gun.shots, bursts * skill.burstRounds) << skill.name;
    }
}

TEST(TriggerDiscipline, AFighterThatFillsTheConeGetsTheTriggerHeld) {
    TriggerDiscipline finger(*botSkill("novice"));
    FakeGun gun{{true, 2.0f, 45}, 0.08f};
    const std::vector<bool> downs = play(finger, gun, 1.0f, nullptr, true);
    for (size_t i = 0; i < downs.size(); ++i) EXPECT_TRUE(downs[i]) << "frame " << i;
    EXPECT_GE(gun.shots, 12);  // the gun's own rate, 0.08 s a round
    // A person-sized body fills the SMG's cone inside about 11 m, the rifle's inside 19 m.
    EXPECT_TRUE(TriggerDiscipline::fillsCone({true, 2.0f, 45}, 0.4f, 10));
    EXPECT_FALSE(TriggerDiscipline::fillsCone({true, 2.0f, 45}, 0.4f, 13));
    EXPECT_TRUE(TriggerDiscipline::fillsCone({true, 1.2f, 90}, 0.4f, 18));
}

TEST(TriggerDiscipline, ASemiAutomaticGunIsPressedOncePerShot) {
    TriggerDiscipline finger(*botSkill("novice"));
    FakeGun gun{{false, 0.8f, 60}, 0.25f};
    const std::vector<bool> downs = play(finger, gun, 2.0f);
    int presses = 0;
    for (size_t i = 0; i < downs.size(); ++i) {
        if (downs[i]) ++presses;
        if (i > 0) {
            EXPECT_FALSE(downs[i] && downs[i - 1]) << "held through frame " << i;
        }
    }
    EXPECT_EQ(presses, gun.shots);  // no press wasted on a gun that is not ready
    EXPECT_EQ(gun.shots, 8);        // and none missed: one every quarter second
}

TEST(TriggerDiscipline, TheTriggerComesUpAsSoonAsTheSightsLeaveTheTarget) {
    TriggerDiscipline finger(*botSkill("expert"));
    FakeGun gun{{true, 1.2f, 90}, 0.11f};
    const std::vector<bool> downs = play(finger, gun, 1.0f, [](double t) { return t < 0.1; });
    EXPECT_TRUE(downs.front());
    for (size_t i = 7; i < downs.size(); ++i) EXPECT_FALSE(downs[i]) << "frame " << i;
    EXPECT_EQ(gun.shots, 1);
}

TEST(TriggerDiscipline, AFighterIsWithinReachWhileItLooksWideEnoughForTheCone) {
    struct Case {
        GunFeel gun;
        float halfWidth;
        float least, most;  // metres
    } cases[] = {
        {{true, 2.0f, 45}, 0.4f, 27, 30},     // SMG at a person: much closer than its range
        {{true, 2.0f, 45}, 0.5f, 35, 37},     // a bigger body is worth a shot from farther
        {{false, 0.8f, 60}, 0.4f, 60, 60},    // pistol: its range ends it first
        {{false, 0.0f, 200}, 0.4f, 200, 200}, // no cone at all: the range alone
    };
    for (const Case& c : cases) {
        const float reach = TriggerDiscipline::reach(c.gun, c.halfWidth);
        EXPECT_GE(reach, c.least) << c.gun.spread << " " << c.halfWidth;
        EXPECT_LE(reach, c.most) << c.gun.spread << " " << c.halfWidth;
    }
}

}  // namespace
