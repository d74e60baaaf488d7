// An FPS-kit fighter's weapon: where it aims, what a shot does to the player by level, bursts, the
// muzzle flash, misses on its own body and the sound.
#include "audio/audio_source.h"
#include "combat_world.h"
#include "game/combat/npc_attack.h"
#include "game/platform/fps.h"
#include "kits/fps/fps_enemy_ai.h"
#include "kits/fps/fps_movement.h"
#include "kits/fps/impact_effects.h"
#include "render/mesh_renderer.h"
#include "services/damage_indicator.h"

namespace combat_test {
namespace {

using game::NPCAttack;

// Puts a sturdy, motionless player 10 units in front of a fighter whose AI is kept off, so that
// shots are fired only when a test asks for them.
class Attack : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        // The indicator is shared by the whole program, and entries left by an earlier test would
        // spoil the counts.
        sf::damageIndicator().clear();
        GameObject& p = make("Player", {0, 0, 10});
        p.setTag("Player");
        p.setLayer(11);
        auto& shape = p.addComponent<sf::CapsuleCollider>();
        // The capsule is centred 1 unit up, the same height as the `targetEyeHeight` set in
        // `fighter()`, so a lifted aim goes through its middle.
        shape.setCenter({0, 1, 0});
        player = &p.addComponent<game::FpsPlayer>();
        // Enough for the longest series here, 30 shots at up to four times the damage, without the
        // player dying.
        player->maxHitPoints = player->hitPoints = 10000;
        movement = &p.addComponent<sf::FpsMovement>();
        movement->frozen = true;
        GameObject& weapons = make("Weapons", {0, 1.5f, 10}, &p);
        // Its tracer count tells the tests whether a shot drew a tracer.
        effects = &weapons.addComponent<sf::ImpactEffects>();
        player->weaponRoot = &weapons;
    }

    // A fighter facing the player, its AI turned on the player and then stopped, so that only the
    // test decides when it fires.
    NPCAttack& fighter(Vec3 at = {0, 0, 0}, bool flash = true) {
        GameObject& f = make("Fighter", at);
        f.setLayer(13);
        f.addComponent<sf::AudioSource>();
        ai = &f.addComponent<sf::FpsEnemyAI>();
        ai->setEnabled(false);  // it never thinks on a frame of its own
        auto& attack = f.addComponent<NPCAttack>();
        attack.firesnd = clip("robot_shot");
        // Without spread the aim point is exact; the spread test sets its own value.
        attack.inaccuracy = 0;
        if (flash) {
            GameObject& m = make("Muzzle", at + Vec3(0.3f, 1.4f, 0.5f), &f);
            attack.muzzleFlash = &m.addComponent<sf::MeshRenderer>();
        }
        f.setActive(false);  // take the references again with the flash in place
        f.setActive(true);
        frame();
        // The AI is on only for the `alertTo` call. No frame runs in between, so it takes the
        // target without acting on it.
        ai->setEnabled(true);
        ai->alertTo(player->gameObject());
        ai->setEnabled(false);
        // The disabled AI does not update this itself. A test that moves the player has to write
        // it again, or the fighter aims at the old place.
        ai->lastVisiblePosition = player->transform().position();
        ai->targetEyeHeight = 1.0f;
        return attack;
    }

    game::FpsPlayer* player = nullptr;
    sf::FpsMovement* movement = nullptr;
    sf::ImpactEffects* effects = nullptr;
    // Belongs to the fighter built last, and is null until `fighter()` has been called.
    sf::FpsEnemyAI* ai = nullptr;
};

// Up to 2.5 units the shot goes exactly to the last seen position. From 2.6 units each axis may be
// off by up to `inaccuracy`, and a standing player is aimed at eye height while a crouching one is
// not.
TEST_F(Attack, AimPointSpreadsOnlyBeyondPointBlank) {
    NPCAttack& a = fighter();
    a.inaccuracy = 0.5f;
    GameObject& p = player->gameObject();
    struct Case {
        float distance;
        bool crouched;
        bool spread;
        float lift;  // the eye height added above the last seen position
    };
    for (const Case& c : {Case{1.0f, false, false, 0}, Case{2.5f, false, false, 0}, Case{2.6f, true, true, 0},
                          Case{8, false, true, 1.0f}, Case{8, true, true, 0}}) {
        p.transform().setPosition({0, 0, c.distance});
        ai->lastVisiblePosition = p.transform().position();
        movement->crouched = c.crouched;
        float largest = 0;
        // A single shot could land close to the centre by chance; twenty shots with three axes
        // each make a visible spread practically certain.
        for (int i = 0; i < 20; ++i) {
            a.FireOneShot();
            const Vec3 off = a.targetPos - (ai->lastVisiblePosition + Vec3(0, c.lift, 0));
            for (int k = 0; k < 3; ++k) {
                EXPECT_LE(std::abs(off[k]), 0.5f + 1e-5f);
                largest = std::max(largest, std::abs(off[k]));
            }
        }
        if (c.spread)
            EXPECT_GT(largest, 0.05f) << "distance " << c.distance;
        else
            EXPECT_EQ(largest, 0.0f) << "distance " << c.distance;
    }
}

TEST_F(Attack, AimAtAnotherFighterHasNoEyeLift) {
    NPCAttack& a = fighter();
    GameObject& other = make("Other", {0, 0, -6});
    other.setLayer(13);
    auto& otherAI = other.addComponent<sf::FpsEnemyAI>();
    // Makes the other fighter a friendly one, which this fighter accepts as its target; the
    // assertion below makes sure it did.
    otherAI.friendly = true;
    ai->setEnabled(true);
    ai->alertTo(other);
    ai->setEnabled(false);
    ASSERT_EQ(ai->targetFighter(), &otherAI);
    ai->lastVisiblePosition = {0, 0, -6};
    a.FireOneShot();
    // At 6 units a standing player would be aimed at 1 unit higher, so the plain position shows
    // that the lift is for the player only.
    EXPECT_EQ(a.targetPos, Vec3(0, 0, -6));
    EXPECT_TRUE(a.engaging());
}

// The factor is 1 up to level 3, 2 from 4 to 7 and 4 from 8 on. Each shot also draws its own base
// damage between `damage` and twice that, so the loss is compared with the drawn `damageAmt`.
TEST_F(Attack, PlayerDamageGrowsWithTheLevelIndex) {
    struct Case {
        int level;  // -1: no level play, as in the team match
        float factor;
    };
    NPCAttack& a = fighter();
    for (const Case& c : {Case{3, 1}, Case{4, 2}, Case{7, 2}, Case{8, 4}, Case{12, 4}, Case{-1, 1}}) {
        if (c.level >= 0) levelPlay(c.level);
        else game::GameManager::instance.reset();
        // The fighter was built before these levels were set, so it has to look the level up
        // again.
        a.CheckLevel();
        for (int i = 0; i < 5; ++i) {
            const float before = player->hitPoints;
            a.FireOneShot();
            ASSERT_TRUE(a.hitObject);
            const float taken = before - player->hitPoints;
            EXPECT_NEAR(taken, a.damageAmt * c.factor, 1e-3) << "level " << c.level;
            EXPECT_GE(a.damageAmt, a.damage);
            EXPECT_LE(a.damageAmt, 2 * a.damage);
        }
    }
    // Six cases of five shots make 30 hits from the same place, and they share one entry.
    EXPECT_EQ(sf::damageIndicator().entries().size(), 1u) << "one indicator, toward this fighter";
}

// At level 9 a hit on layer 11 would count four times. On layer 20 the player loses just the drawn
// damage.
TEST_F(Attack, SecondPlayerLayerIsNeverScaledAndShowsNoIndicator) {
    levelPlay(9);
    player->gameObject().setLayer(20);
    NPCAttack& a = fighter();
    const float before = player->hitPoints;
    a.FireOneShot();
    EXPECT_NEAR(before - player->hitPoints, a.damageAmt, 1e-3);
    EXPECT_TRUE(sf::damageIndicator().entries().empty());
}

TEST_F(Attack, BurstRunsItsLengthOneShotPerInterval) {
    NPCAttack& a = fighter();
    a.burstShots = 3;
    a.Fire();  // the AI's call
    // The first shot is fired within the call itself; the other two follow over the next frames.
    EXPECT_EQ(soundStarts("robot_shot"), 1);
    seconds(1.0);
    EXPECT_EQ(soundStarts("robot_shot"), 3);
    EXPECT_TRUE(a.doneShooting);
    // The shot counter is back at 0 when the burst is over, ready for the next one.
    EXPECT_EQ(a.shotsFired, 0);
    EXPECT_EQ(a.randShotsAmt, 0);
}

TEST_F(Attack, BurstWithRandomExtraShots) {
    NPCAttack& a = fighter();
    a.burstShots = 2;
    a.randomShots = 3;
    for (int burst = 0; burst < 6; ++burst) {
        sf::audio().clearRecord();
        a.Fire();
        seconds(1.5);
        EXPECT_GE(a.randShotsAmt, 0);
        EXPECT_LE(a.randShotsAmt, 2) << "extra shots are drawn below randomShots";
        // The number of extra shots has to keep its value after the burst for this sum to work:
        // with 2 fixed shots and 0 to 2 extra ones, a burst has 2 to 4.
        EXPECT_EQ(soundStarts("robot_shot"), 2 + a.randShotsAmt) << "burst " << burst;
        EXPECT_TRUE(a.doneShooting);
    }
}

TEST_F(Attack, SingleShotBurstEndsOnTheNextFrameAndLostTargetEndsABurst) {
    NPCAttack& a = fighter();
    a.Fire();
    EXPECT_FALSE(a.doneShooting);
    frame();
    EXPECT_TRUE(a.doneShooting) << "no burst length: over on the next frame";

    // Too long a burst to finish in the two frames below, so only the lost target can end it.
    a.burstShots = 10;
    seconds(0.2);
    a.Fire();
    frame();
    EXPECT_FALSE(a.doneShooting);
    ai->forgetTarget();
    frame();
    EXPECT_TRUE(a.doneShooting) << "the fighter stopped engaging";
}

// At a `fireRate` of 0.3 s the flash lasts 0.33 * 0.3 = 0.099 s. The checks fall after one frame,
// about 0.05 s later, and then beyond 0.12 s.
TEST_F(Attack, MuzzleFlashShowsForTheFirstThirdOfTheInterval) {
    NPCAttack& a = fighter();
    a.fireRate = 0.3f;
    auto* flash = a.muzzleFlash.get();
    frame();
    EXPECT_FALSE(flash->enabled());
    a.Fire();
    frame();
    EXPECT_TRUE(flash->enabled());
    seconds(0.05);
    EXPECT_TRUE(flash->enabled());
    seconds(0.07);  // past 0.099 s
    EXPECT_FALSE(flash->enabled());
    EXPECT_EQ(effects->tracers, 1);
}

TEST_F(Attack, WithoutMuzzleFlashNoTracerButTheShotStillHits) {
    NPCAttack& a = fighter({0, 0, 0}, false);
    const float before = player->hitPoints;
    a.FireOneShot();
    // The tracer depends on the muzzle flash; the damage does not.
    EXPECT_EQ(effects->tracers, 0);
    EXPECT_LT(player->hitPoints, before);
}

TEST_F(Attack, OwnBodyIsAMissAndTheSoundStillPlays) {
    NPCAttack& a = fighter();
    // As a child of the fighter the shield counts as its own body. It spans z from 0.9 to 1.1,
    // between the fighter and the aim point at 1.5.
    box("Shield", {0, 1.6f, 1}, {2, 4, 0.2f}, 13, &a.gameObject());
    // Seen last just behind the shield; the ray ends there, well before the player.
    ai->lastVisiblePosition = {0, 0, 1.5f};
    const float before = player->hitPoints;
    a.FireOneShot();
    EXPECT_FALSE(a.hitObject);
    EXPECT_FLOAT_EQ(player->hitPoints, before);
    // The miss is still counted as a fired shot.
    EXPECT_EQ(a.shotsFired, 1);
    EXPECT_EQ(soundStarts("robot_shot"), 1);
}

// A source at volume 0 records no start, but the clip and a pitch between `fireFxRandPitch` and 1
// are set on it all the same.
TEST_F(Attack, SilentSourceStillTakesClipAndPitch) {
    NPCAttack& a = fighter();
    auto* source = a.getComponent<sf::AudioSource>();
    source->volume = 0;
    a.FireOneShot();
    EXPECT_EQ(soundStarts("robot_shot"), 0);
    EXPECT_EQ(source->clip, a.firesnd);
    EXPECT_GE(source->pitch, a.fireFxRandPitch);
    EXPECT_LE(source->pitch, 1.0f);
}

}  // namespace
}  // namespace combat_test
