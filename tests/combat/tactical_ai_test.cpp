// The tactical-AI kit's fighter on a navigation mesh: awareness, closing in, its gun's bursts,
// cover, dodging, hit boxes, the ragdoll and the removal of the body; and the scenario hooks.
#include "combat_world.h"
#include "engine/gameplay_hooks.h"
#include "game/platform/tactical.h"
#include "game/platform/fps.h"
#include "kits/tactical/tactical_cover.h"
#include "physics/nav_agent.h"
#include "physics/nav_mesh.h"
#include "physics/rigidbody.h"

namespace combat_test {
namespace {

using game::TacticalFighter;
using game::TacticalGun;
using game::TacticalHealth;
using State = TacticalFighter::State;

// Each test gets level play at index 0, a floor and a far player from SetUp, then builds the mesh
// and its own fighters. Tests that add walls or cover do so before buildNav(). The fighter starts
// with 150 hit points at this level index, the number the health checks count down from.
class TacticalAI : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        levelPlay(0);
        box("Floor", {0, -0.5f, 0}, {60, 1, 60});
        GameObject& p = make("Player", {0, 0, 20});
        p.setTag("Player");
        p.setLayer(11);
        p.addComponent<sf::CapsuleCollider>().setCenter({0, 1, 0});
        player = &p.addComponent<game::FpsPlayer>();
        player->maxHitPoints = player->hitPoints = 100000;
    }
    // Call it after the static boxes are made and before a fighter has to walk. A failed ASSERT
    // leaves this helper alone, so the test body would still go on.
    void buildNav() { ASSERT_TRUE(sf::navigation().build(sf::physics())); }

    struct Fighter {
        GameObject* root;
        TacticalHealth* health;
        TacticalFighter* brain;
        TacticalGun* gun;
        GameObject* head;
        sf::Rigidbody* limb;
    };
    // Facing +z (toward the player), eyes at 1.6, a body, a head and a limb carried kinematically.
    Fighter fighter(Vec3 at = {0, 0, 0}) {
        Fighter f{};
        GameObject& root = make("Tactical", at);
        root.setLayer(13);
        f.root = &root;
        // Carried by the AI: its shapes move with it and stay out of the navigation mesh.
        auto& carrier = root.addComponent<sf::Rigidbody>();
        carrier.isKinematic = true;
        carrier.useGravity = false;
        f.health = &root.addComponent<TacticalHealth>();
        box("Body", at + Vec3(0, 1, 0), {0.6f, 1.4f, 0.4f}, 13, &root).addComponent<sf::TacticalHitBox>();
        f.head = &box("Head", at + Vec3(0, 1.85f, 0), {0.3f, 0.3f, 0.3f}, 23, &root);
        f.head->setTag("HeadShot");
        f.head->addComponent<sf::TacticalHitBox>().damageMultiplier = 3;
        GameObject& limb = box("Limb", at + Vec3(0.5f, 1, 0), {0.15f, 0.6f, 0.15f}, 13, &root);
        f.limb = &limb.addComponent<sf::Rigidbody>();
        f.limb->isKinematic = true;
        GameObject& gun = make("Gun", at + Vec3(0.3f, 1.3f, 0.4f), &root);
        f.gun = &gun.addComponent<TacticalGun>();
        f.gun->spread = 0;
        root.addComponent<sf::NavAgent>().speed = 4;
        f.brain = &root.addComponent<TacticalFighter>();
        // No dodging by default keeps a hit from moving the fighter; the dodge test sets the
        // chance to 1.
        f.brain->dodgeChance = 0;
        return f;
    }

    game::FpsPlayer* player = nullptr;
};

TEST_F(TacticalAI, SeesThePlayerBecomesAwareAndFiresBursts) {
    buildNav();
    Fighter f = fighter();
    f.gun->damage = 5;
    std::vector<double> shots;
    int seen = 0;
    for (int i = 0; i < 60 * 4; ++i) {
        frame();
        if (i == 12) {
            EXPECT_FALSE(f.brain->aware) << "awareness takes a moment of sight";
        }
        for (; seen < f.gun->shotsFired; ++seen) shots.push_back(engine().time().time);
    }
    EXPECT_TRUE(f.brain->aware);
    EXPECT_EQ(f.brain->state(), State::Attack);
    // Bursts of 4 shots 0.12 s apart, 1.1 s between bursts.
    ASSERT_GE(shots.size(), 8u);
    // The first shot already counts as one of its burst. Gaps 1 to 3 must be 0.12 s, gap 4 the 1.1
    // s pause, and then the count starts again at 1, because the shot after the pause opens the
    // next burst.
    int inBurst = 1;
    for (size_t i = 1; i < shots.size(); ++i) {
        const double gap = shots[i] - shots[i - 1];
        if (inBurst < 4) {
            // Shot times are read once a frame and 0.12 s is 7.2 frames of 1/60 s, so a gap may be
            // off by up to one frame.
            EXPECT_NEAR(gap, 0.12, 1.0 / 60 + 1e-6) << "shot " << i;
            ++inBurst;
        } else {
            EXPECT_NEAR(gap, 1.1, 1.0 / 60 + 1e-6) << "shot " << i;
            inBurst = 1;
        }
    }
    EXPECT_NEAR(player->maxHitPoints - player->hitPoints, 5.0f * f.gun->shotsFired, 1e-2)
        << "every shot of its own gun hurts the player";
}

TEST_F(TacticalAI, BehindAWallItClosesInOnTheMesh) {
    // 8 wide and 3 high across the straight line from z 0 to the player at z 20, and made before
    // buildNav() so that the mesh leads round it.
    box("Wall", {0, 1.5f, 8}, {8, 3, 0.5f});
    buildNav();
    Fighter f = fighter();
    f.brain->aware = true;  // alerted earlier: it knows where the player is
    f.brain->lastKnownPosition = player->transform().position();
    seconds(0.3);
    EXPECT_EQ(f.brain->state(), State::Advance);
    EXPECT_FALSE(f.brain->seesTarget());
    seconds(4);
    EXPECT_GT(f.root->transform().position().z, 2) << "it went round the wall toward the player";
    EXPECT_TRUE(f.brain->seesTarget());
}

TEST_F(TacticalAI, AfterFightingAWhileItMovesToCoverNearTheTarget) {
    GameObject& spot = make("Crate cover", {3, 0, 6});
    auto& cover = spot.addComponent<sf::TacticalCover>();
    make("Far cover", {30, 0, -25}).addComponent<sf::TacticalCover>();
    buildNav();
    Fighter f = fighter();
    f.brain->coverHoldTime = 1;
    f.gun->damage = 0.01f;
    seconds(2);
    // By now sight, awareness and the one second hold have passed and the spot is claimed. The 3 s
    // that follow are for the walk: about 6.7 units, or 1.7 s at speed 4.
    EXPECT_EQ(cover.occupant.get(), f.brain) << "the near cover, never the far one";
    seconds(3);
    EXPECT_LT(glm::distance(f.root->transform().position(), spot.transform().position()), 1.0f);
    EXPECT_EQ(f.brain->state(), State::Attack);
}

TEST_F(TacticalAI, HitBoxesMultiplyAndAHitMakesItAwareOrDodge) {
    buildNav();
    Fighter f = fighter({0, 0, -30});  // far away: it has not seen the player
    f.brain->fieldOfView = 10;
    f.root->transform().setEulerAngles({0, 180, 0});  // facing away
    frame();
    auto* head = f.head->getComponent<sf::TacticalHitBox>();
    // The shot flies toward -z, from the player's side into the fighter's back. Going through the
    // head's box multiplies 10 by 3; dodgeChance is still 0, so this hit tests damage and
    // awareness alone.
    head->hit(10, &player->gameObject(), f.head->transform().position(), {0, 0, -1});
    EXPECT_FLOAT_EQ(f.health->health, 150 - 30) << "the head triples the damage";
    EXPECT_TRUE(f.brain->aware) << "shot from behind: aware at once";
    EXPECT_EQ(f.brain->target.get(), &player->gameObject());

    f.brain->dodgeChance = 1;
    const Vec3 before = f.root->transform().position();
    f.health->takeDamage(sf::TacticalHit{5, &player->gameObject(), before, {0, 0, -1}});
    EXPECT_EQ(f.brain->state(), State::Dodge);
    seconds(0.5);
    const Vec3 moved = f.root->transform().position() - before;
    EXPECT_GT(std::abs(moved.x), 0.5f) << "a sidestep across the line of fire";
    EXPECT_LT(std::abs(moved.z), 0.5f);
}

TEST_F(TacticalAI, ShieldsTakeHitsFirstAndRecharge) {
    buildNav();
    Fighter f = fighter({0, 0, -30});
    f.health->maxShields = f.health->shields = 20;
    f.health->ApplyDamage(15);
    EXPECT_FLOAT_EQ(f.health->shields, 5);
    EXPECT_FLOAT_EQ(f.health->health, 150);
    // The 5 shield points left absorb 5 of the 15, and the other 10 come off the health: 150 to
    // 140.
    f.health->ApplyDamage(15);
    EXPECT_FLOAT_EQ(f.health->shields, 0);
    EXPECT_FLOAT_EQ(f.health->health, 140);
    seconds(2.5);
    EXPECT_FLOAT_EQ(f.health->shields, 0) << "no recharge before the quiet spell is over";
    seconds(2.6);
    EXPECT_NEAR(f.health->shields, 20, 1e-3);
}

TEST_F(TacticalAI, DeathTurnsItIntoARagdollAndRemovesTheBodyLater) {
    buildNav();
    Fighter f = fighter();
    f.brain->bodyRemovalTime = 3;
    seconds(0.1);
    // The Ref turns false when the object is destroyed, where the raw f.root would dangle.
    sf::Ref<GameObject> root(f.root);
    f.health->kill(&player->gameObject());
    EXPECT_EQ(f.brain->state(), State::Dead);
    EXPECT_TRUE(f.brain->ragdolled());
    EXPECT_FALSE(f.limb->isKinematic);
    EXPECT_FALSE(f.root->getComponent<sf::NavAgent>()->enabled());
    const float limbHeight = f.limb->position().y;
    const int shots = f.gun->shotsFired;
    seconds(0.5);
    EXPECT_LT(f.limb->position().y, limbHeight - 0.2f) << "the loose limb falls";
    // 2.9 s since the kill: the body and the gun still exist and may be read. The next 0.2 s pass
    // the 3 s removal time, after which no pointer in f may be used.
    seconds(2.4);
    ASSERT_TRUE(root);
    EXPECT_EQ(f.gun->shotsFired, shots) << "a dead fighter does not shoot";
    seconds(0.2);
    EXPECT_FALSE(root);
}

TEST_F(TacticalAI, AnotherFighterInTheWayStopsTheShotAndTakesNothing) {
    buildNav();
    Fighter shooter = fighter({0, 0, 0});
    Fighter inWay = fighter({0, 0, 3});
    inWay.brain->setEnabled(false);
    inWay.gun->setEnabled(false);
    shooter.brain->setEnabled(false);
    frame();
    // A line from the gun at (0.3, 1.3, 0.4) to the aim point at (0, 1, 20) passes z 3 at about x
    // 0.26, y 1.26, inside the other fighter's body box.
    ASSERT_TRUE(shooter.gun->fireAt(player->transform().position() + Vec3(0, 1, 0)));
    EXPECT_EQ(shooter.gun->lastHitObject()->parent(), inWay.root);
    EXPECT_FLOAT_EQ(inWay.health->health, 150);
    EXPECT_FLOAT_EQ(player->hitPoints, player->maxHitPoints);
}

TEST_F(TacticalAI, ScenarioHooksReachTacticalFighters) {
    buildNav();
    Fighter a = fighter({-5, 0, -30});
    Fighter b = fighter({5, 0, -30});
    std::string error;
    // The third argument chooses the head part: 10 times 3 is 30, then a plain 10 follows, so 150
    // goes to 120 and 110.
    ASSERT_TRUE(sf::gameplayHooks().damage(*a.root, 10, true, error)) << error;
    EXPECT_FLOAT_EQ(a.health->health, 120) << "on its head part";
    ASSERT_TRUE(sf::gameplayHooks().damage(*a.root, 10, false, error)) << error;
    EXPECT_FLOAT_EQ(a.health->health, 110);
    // A null target reaches both fighters at once; with none left alive the same call returns
    // false.
    ASSERT_TRUE(sf::gameplayHooks().kill(nullptr, false, error)) << error;
    EXPECT_TRUE(a.health->dead);
    EXPECT_TRUE(b.health->dead);
    EXPECT_FALSE(sf::gameplayHooks().kill(nullptr, false, error)) << "nobody left";
}

}  // namespace
}  // namespace combat_test
