/*
 * Fires shots and sets off effects in a small built level, then reads back the decals they left
 * and checks their number, place and direction. A test acts through the gun, a damage receiver or
 * the ImpactEffects object, then calls marks() to collect one kind of decal. The decal rings are
 * reached through a global accessor, not through the world, so the world's constructor empties
 * them before it builds anything. Without that, the exact counts could include marks from an
 * earlier test.
 */
#include "kit_world.h"
#include "render/decals.h"
#include "render/mesh_renderer.h"

namespace kit_test {
namespace {

// Collects at the current engine time, so call it again after each action: the returned vector is
// a snapshot.
std::vector<PlacedDecal> marks(DecalKind kind) {
    std::vector<PlacedDecal> out;
    decals().ring(kind).collect(engine().time().time, decalLook(kind), out);
    return out;
}

// The player at the origin looking along +z at a wall 8 m away, on a floor.
struct MarksWorld : KitWorld {
    GameObject& player;
    GameObject& wall;
    // The comma expression clears the decals and lays the floor before the player is made. The
    // qualified call is needed because the member named player hides the method.
    MarksWorld() : player((decals().clear(), floor(), this->KitWorld::player({0, 0, 0}))),
                   wall(box("Wall", {0, 1.5f, 8}, {12, 3, 0.5f})) {
        frame();
    }
    // The wait is longer than the rifle's 0.1 s fire interval, so repeated calls are not refused
    // as too early.
    bool fire() {
        seconds(0.15);
        return gunOf(player).Fire();
    }
    // The child's mesh shape is all that sets this fighter apart, and it turns the splashes from
    // blood to oil.
    GameObject& robot(Vec3 at) {
        GameObject& f = fighter("Robot", at, {.ai = false});
        make("Look", {0, 0, 0}, &f, [](GameObject& o) { o.addComponent<MeshRenderer>().shape = "robot"; });
        return f;
    }
};

TEST(Marks, AShotLeavesAHoleOnTheWallFacingTheShooterNotOnThePlayerAndGoesWithTheWall) {
    MarksWorld w;
    ASSERT_TRUE(w.fire());
    std::vector<PlacedDecal> holes = marks(DecalKind::Bullet);
    ASSERT_EQ(holes.size(), 1u);
    // The wall is centred at z 8 and is 0.5 thick, so its near face is at 8 - 0.25 = 7.75.
    EXPECT_NEAR(holes[0].centre.z, 7.75f, 1e-3f);
    EXPECT_NEAR(holes[0].centre.y, 1.6f, 1e-3f);
    EXPECT_NEAR(holes[0].normal.z, -1.0f, 1e-4f);
    // A fighter's shot into the player leaves nothing on it.
    ImpactEffects& fx = *w.playerOf(w.player).impactEffects();
    fx.impactEffect(w.player.getComponent<CapsuleCollider>(), {0, 1, -0.4f}, true, false, {0, 0, -1});
    EXPECT_EQ(marks(DecalKind::Bullet).size(), 1u);
    w.engine().destroy(w.wall);
    w.frame();
    EXPECT_TRUE(marks(DecalKind::Bullet).empty());
}

TEST(Marks, AFighterHitSplashesTheWallBehindAndTheFloorRobotsWithOil) {
    MarksWorld w;
    w.fighter("Zombie", {0, 0, 6}, {.ai = false});
    ASSERT_TRUE(w.fire());
    EXPECT_TRUE(marks(DecalKind::Bullet).empty());  // bodies take no holes
    std::vector<PlacedDecal> blood = marks(DecalKind::Blood);
    ASSERT_EQ(blood.size(), 2u);
    EXPECT_NEAR(blood[0].centre.z, 7.75f, 1e-3f);  // thrown through onto the wall
    EXPECT_NEAR(blood[1].centre.y, 0.0f, 1e-3f);   // dripped at its feet
    EXPECT_TRUE(marks(DecalKind::Oil).empty());

    w.engine().destroy(*w.engine().scene().find("Zombie"));
    w.robot({0, 0, 6});
    w.frame();
    ASSERT_TRUE(w.fire());
    EXPECT_EQ(marks(DecalKind::Oil).size(), 2u);
}

TEST(Marks, AFallenFighterLeavesAPoolUnderIt) {
    MarksWorld w;
    GameObject& f = w.fighter("Soldier", {3, 0, 3}, {.ai = false});
    f.getComponent<CharacterDamageReceiver>()->kill(nullptr, false);
    std::vector<PlacedDecal> blood = marks(DecalKind::Blood);
    ASSERT_EQ(blood.size(), 1u);
    EXPECT_NEAR(blood[0].centre.x, 3.0f, 1e-3f);
    EXPECT_NEAR(blood[0].centre.y, 0.0f, 1e-3f);
    EXPECT_GT(blood[0].size, 1.0f);
}

TEST(Marks, ABlastScorchesTheFloorUnderItAndNothingInTheAir) {
    MarksWorld w;
    ImpactEffects& fx = *w.playerOf(w.player).impactEffects();
    fx.explosionEffect({4, 0.4f, 2});
    std::vector<PlacedDecal> scorch = marks(DecalKind::Scorch);
    ASSERT_EQ(scorch.size(), 1u);
    EXPECT_NEAR(scorch[0].centre.x, 4.0f, 1e-3f);
    EXPECT_NEAR(scorch[0].normal.y, 1.0f, 1e-4f);
    fx.explosionEffect({4, 20, 2});
    EXPECT_EQ(marks(DecalKind::Scorch).size(), 1u);
    // A barrel that blows up marks the floor, not itself (it is gone a moment later).
    GameObject& barrel = w.box("Barrel", {-3, 0.6f, 2}, {1, 1.2f, 1});
    w.frame();
    // The blast starts inside the barrel, at half its 1.2 height, so the barrel itself is the
    // nearest thing to mark.
    fx.explosionEffect(barrel.transform().position());
    barrel.setActive(false);
    scorch = marks(DecalKind::Scorch);
    ASSERT_EQ(scorch.size(), 2u);
    EXPECT_NEAR(scorch[1].centre.y, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace kit_test
