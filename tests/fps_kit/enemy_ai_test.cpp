// The enemy AI of the kit's fighters on a small level with a navigation mesh: sight through its
// mask from eye to eye, attack in range, chase, search where the target was last seen, patrol, and
// fights between the two sides.
#include "kit_world.h"
#include "render/animator.h"
#include "kits/fps/waypoint_group.h"

namespace kit_test {
namespace {

// Puts fighters, players and walls into a small world, builds the navigation mesh and lets time
// run, then reads the AI's target, mode and shot count. Distances and walls are chosen so that one
// outcome is possible, such as a target in sight, hidden or beyond range. The mesh is built after
// the floor and walls are in place, and before the first frame is stepped. The small helpers read
// a fighter's state and assume that it carries the counting weapon and the AI.
int fired(GameObject& f) { return f.getComponent<CountingWeapon>()->fired; }
FpsEnemyAI& ai(GameObject& f) { return *f.getComponent<FpsEnemyAI>(); }
// Distance on the ground plane. Height is left out, so differing pivot heights do not count
// against arrival.
float flat(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

TEST(EnemyAI, SeesThePlayerInTheOpenAndShootsFromWithinRange) {
    KitWorld w;
    w.floor();
    GameObject& p = w.player({0, 0, 15}, 180);
    GameObject& f = w.fighter("F", {0, 0, 0});
    w.buildNav();
    w.seconds(1.5);
    EXPECT_EQ(ai(f).target(), &p);
    EXPECT_EQ(ai(f).target(), ai(f).playerNode());
    EXPECT_EQ(ai(f).targetFighter(), nullptr);
    EXPECT_TRUE(ai(f).targetVisible);
    EXPECT_EQ(ai(f).mode, "attack");
    // At least one shot and no exact count, since turning and aiming take part of the 1.5 s.
    EXPECT_GE(fired(f), 1);
    EXPECT_NEAR(glm::distance(ai(f).lastVisiblePosition, p.transform().position()), 0.0f, 0.05f);
    EXPECT_FLOAT_EQ(ai(f).targetEyeHeight, 1.6f);
    EXPECT_EQ(ai(f).playerMovement(), p.getComponent<FpsMovement>());
    // A crouched player is aimed at lower.
    p.getComponent<FpsMovement>()->Crouch();
    w.seconds(0.5);
    EXPECT_FLOAT_EQ(ai(f).targetEyeHeight, 1.0f);
}

TEST(EnemyAI, AWallInTheSightMaskHidesThePlayerAndOneOutsideItDoesNot) {
    // The same wall on two layers: layer 0 is in the sight mask and layer 21 is not. It stands
    // from the floor to a height of 3 halfway between the two, so it crosses the line between
    // their eyes.
    for (int wallLayer : {0, 21}) {
        SCOPED_TRACE("wall on layer " + std::to_string(wallLayer));
        KitWorld w;
        w.floor();
        w.player({0, 0, 12}, 180);
        GameObject& f = w.fighter("F", {0, 0, 0});
        w.box("Wall", {0, 1.5f, 6}, {8, 3, 0.4f}, wallLayer);
        w.buildNav();
        w.seconds(2);
        const bool hidden = wallLayer == 0;
        EXPECT_EQ(ai(f).target() == nullptr, hidden);
        EXPECT_EQ(fired(f) == 0, hidden);
        EXPECT_EQ(ai(f).mode, hidden ? "idle" : "attack");
    }
}

TEST(EnemyAI, ChasesAVisibleTargetBeyondRangeOnTheNavMesh) {
    KitWorld w;
    w.floor(40);
    GameObject& p = w.player({0, 0, 35}, 180);
    GameObject& f = w.fighter("F", {0, 0, 0});
    auto& anim = f.addComponent<Animator>();
    w.buildNav();
    // The first look comes early, while the fighter is still on its way from 35 units off.
    // Shooting must not have begun.
    w.seconds(0.5);
    EXPECT_EQ(ai(f).mode, "chase");
    EXPECT_EQ(fired(f), 0);
    // A chase is a run: faster than the patrol's walk.
    EXPECT_TRUE(anim.getBool("Walk"));
    EXPECT_TRUE(anim.getBool("Run"));
    w.seconds(4);
    EXPECT_EQ(ai(f).mode, "attack");
    // The half unit allows for where the fighter comes to a stop at the edge of its range.
    EXPECT_LE(flat(f.transform().position(), p.transform().position()), ai(f).attackRange + 0.5f);
    EXPECT_GE(fired(f), 1);
}

TEST(EnemyAI, GoesWhereItLastSawTheTargetLooksAroundThenGivesUp) {
    KitWorld w;
    w.floor(40);
    GameObject& p = w.player({0, 0, 10}, 180);
    GameObject& f = w.fighter("F", {0, 0, 0});
    ai(f).searchTime = 2;
    // Spans z 5 to 35 at x 10. The line from the fighter to the player's later place at (20, 20)
    // crosses x 10 within that span, both from the start and from the spot it searches.
    w.box("Wall", {10, 1.5f, 20}, {0.4f, 3, 30});
    w.buildNav();
    w.seconds(0.5);
    ASSERT_EQ(ai(f).target(), &p);
    // A copy taken before the player is moved, to compare with what the AI remembers.
    const Vec3 seen = p.transform().position();
    p.transform().setPosition({20, 0, 20});  // behind the wall
    w.seconds(0.5);
    EXPECT_EQ(ai(f).mode, "search");
    EXPECT_NEAR(glm::distance(ai(f).lastVisiblePosition, seen), 0.0f, 0.05f);
    EXPECT_EQ(ai(f).target(), &p);  // still its target, aimed at where it was seen
    w.seconds(3.5);
    EXPECT_LE(flat(f.transform().position(), seen), 1.5f);
    // Together with the walk this outlasts the searchTime of 2, after which the target is dropped
    // and the fighter idles.
    w.seconds(2);
    EXPECT_EQ(ai(f).target(), nullptr);
    EXPECT_EQ(ai(f).mode, "idle");
}

TEST(EnemyAI, HuntsThePlayerAroundAWallAndPatrolsARouteOtherwise) {
    KitWorld w;
    w.floor(40);
    GameObject& p = w.player({0, 0, 16}, 180);
    GameObject& hunter = w.fighter("Hunter", {0, 0, 0});
    ai(hunter).huntPlayer = true;
    w.box("Wall", {0, 1.5f, 8}, {16, 3, 0.4f});
    GameObject& route = w.make("Route", {-20, 0, -20}, nullptr, [](GameObject& o) { o.addComponent<WaypointGroup>(); });
    for (Vec3 at : {Vec3(-20, 0, -20), Vec3(-20, 0, -10)}) {
        GameObject& pt = w.engine().createObject("Point", &route);
        pt.transform().setPosition(at);
    }
    GameObject& guard = w.fighter("Guard", {-20, 0, -20});
    // The guard starts about 41 units from the player and is still about 33 away at its second
    // point, so a range of 25 keeps it on patrol throughout.
    ai(guard).sightRange = 25;  // the player stays out of its sight
    ai(guard).setWaypointGroup(route.getComponent<WaypointGroup>());
    w.buildNav();
    w.seconds(0.5);
    EXPECT_EQ(ai(hunter).mode, "hunt");
    EXPECT_EQ(ai(guard).mode, "patrol");
    float maxX = 0, minZ = 100;
    bool reachedSecond = false;
    for (int i = 0; i < 10 * 60; ++i) {
        w.frame();
        maxX = std::max(maxX, std::abs(hunter.transform().position().x));
        if (flat(guard.transform().position(), {-20, 0, -10}) < 1.2f) reachedSecond = true;
        // Recorded only once the second point has been reached. The guard starts at z -20, so
        // counting from the beginning would pass the check below without any return trip.
        if (reachedSecond) minZ = std::min(minZ, guard.transform().position().z);
    }
    // The wall reaches from x -8 to 8, and either end will do because the absolute value is taken.
    EXPECT_GT(maxX, 7.5f);  // went round the wall's end
    EXPECT_EQ(ai(hunter).target(), &p);
    EXPECT_GE(fired(hunter), 1);
    EXPECT_TRUE(reachedSecond);
    EXPECT_LT(minZ, -18.5f);  // and back to the first point
    EXPECT_EQ(ai(guard).target(), nullptr);  // the hunter is on its side
}

TEST(EnemyAI, FightersOfTheTwoSidesFightEachOther) {
    KitWorld w;
    w.floor();
    GameObject& red = w.fighter("Red", {0, 0, 0});
    GameObject& blue = w.fighter("Blue", {0, 0, 12}, {.friendly = true});
    blue.transform().setEulerAngles({0, 180, 0});
    GameObject& red2 = w.fighter("Red2", {5, 0, 0});
    w.buildNav();
    w.seconds(1.5);
    EXPECT_EQ(ai(red).target(), &blue);
    EXPECT_EQ(ai(red).targetFighter(), &ai(blue));
    // Blue may pick either of its two enemies, so only having a target is required.
    EXPECT_NE(ai(blue).target(), nullptr);
    EXPECT_NE(ai(red2).target(), &red);  // never its own side
    EXPECT_GE(fired(red), 1);
    EXPECT_GE(fired(blue), 1);
    // A dead target is let go.
    blue.getComponent<CharacterDamageReceiver>()->kill(nullptr, false);
    w.seconds(0.3);
    EXPECT_EQ(ai(red).target(), nullptr);
    // Death switches the AI component off but leaves it in place, as it can still be read here.
    EXPECT_FALSE(ai(blue).isActiveAndEnabled());
}

TEST(EnemyAI, AShotFromBehindTurnsItOnTheShooter) {
    KitWorld w;
    w.floor();
    GameObject& p = w.player({0, 0, -12});
    GameObject& f = w.fighter("F", {0, 0, 0});  // faces away from the player
    w.buildNav();
    w.seconds(1);
    // The control: one second without noticing the player, so the turn that follows comes from the
    // hit and not from sight.
    EXPECT_EQ(ai(f).target(), nullptr);
    f.getComponent<CharacterDamageReceiver>()->damage(10, &p, false);
    w.seconds(1.5);
    EXPECT_EQ(ai(f).target(), &p);
    EXPECT_EQ(ai(f).mode, "attack");
    EXPECT_GE(fired(f), 1);
    // A forward z below -0.9 means facing within about 26 degrees of straight back.
    EXPECT_LT(f.transform().forward().z, -0.9f);  // turned round
}

}  // namespace
}  // namespace kit_test
