// Props that break, fall and explode, the kit's blast, the object pool and the bullet marks.
#include "engine/gameplay_hooks.h"
#include "kit_world.h"
#include "kits/fps/blast.h"
#include "kits/fps/bullet_mark.h"
#include "kits/fps/props.h"
#include "kits/fps/stuck_arrow.h"

namespace kit_test {
namespace {

// The falloff is linear, damage * (1 - distance / radius): at 3.5 of 7 it is 200 * 0.5 = 100, and
// at 6.97 it is 200 * 0.03 / 7 = 0.857. At 9 the formula alone would give about -57, so the result
// is held at zero from the radius outwards.
TEST(Blast, DamageFallsOffWithDistanceAndNothingBelowOneIsDealt) {
    struct Case {
        float distance;
        float expected;
    } cases[] = {{0, 200}, {3.5f, 100}, {6.97f, 0.857f}, {7, 0}, {9, 0}};
    Blast b;
    b.radius = 7;
    b.damage = 200;
    for (const Case& c : cases) EXPECT_NEAR(blastDamageAt(b, c.distance), c.expected, 1e-3f) << c.distance;
}

TEST(Blast, HurtsEachReceiverOnceUnlessSomethingShieldsItAndPushesBodies) {
    KitWorld w;
    w.floor();
    GameObject& open = w.fighter("Open", {3, 0, 0}, {.ai = false});
    GameObject& shielded = w.fighter("Shielded", {-3, 0, 0}, {.ai = false});
    // Stands between the blast centre at x 0 and the fighter at x -3, and is wide and tall enough
    // to cover both body and head.
    w.box("Wall", {-1.5f, 1.5f, 0}, {0.3f, 3, 4});
    GameObject& far = w.fighter("Far", {0, 0, 9}, {.ai = false});
    GameObject& crate = w.make("Crate", {0, 0.5f, -3}, nullptr, [](GameObject& o) {
        o.addComponent<BoxCollider>();
        auto& rb = o.addComponent<Rigidbody>();
        rb.mass = 2;
        // With gravity off and no other force on it, the crate's speed after the blast comes from
        // the push alone.
        rb.useGravity = false;
        // Far more hit points than the blast's 100 damage, so the crate survives to have its
        // velocity read.
        o.addComponent<BreakableObject>().hitPoints = 500;
    });
    w.frame();
    Blast b;
    b.centre = {0, 1, 0};
    b.radius = 7;
    b.damage = 100;
    b.force = 15;
    // The count is of receivers hurt, not of shapes touched: the open fighter and the crate make
    // 2. The wall blocks one fighter, and the other stands at 9, outside the radius of 7.
    EXPECT_EQ(explode(b), 2);
    // Body and head both lie in the radius; the fighter is hurt once, by its nearer shape's share.
    const float hp = open.getComponent<CharacterDamageReceiver>()->hitPoints;
    EXPECT_LT(hp, 100.0f);
    EXPECT_GT(hp, 0.0f);
    EXPECT_FLOAT_EQ(shielded.getComponent<CharacterDamageReceiver>()->hitPoints, 100.0f);
    EXPECT_FLOAT_EQ(far.getComponent<CharacterDamageReceiver>()->hitPoints, 100.0f);
    EXPECT_LT(crate.getComponent<BreakableObject>()->hitPoints, 500.0f);
    EXPECT_LT(crate.getComponent<Rigidbody>()->velocity().z, -0.5f);  // pushed away from the centre
}

TEST(ExplosiveObject, ExplodesOnceAfterItsFuseAndSetsOffTheKitsOwnPropsNearby) {
    KitWorld w;
    w.floor();
    GameObject& p = w.player({0, 0, -20});
    // Both barrels are built alike, so the neighbour can only go off because of the first one's
    // blast.
    auto makeBarrel = [&](const std::string& name, Vec3 at) -> GameObject& {
        return w.make(name, at, nullptr, [](GameObject& o) {
            o.addComponent<BoxCollider>().setSize({1, 1.2f, 1});
            o.addComponent<ExplosiveObject>();
        });
    };
    GameObject& barrel = makeBarrel("Barrel", {0, 0.6f, 0});
    GameObject& neighbour = makeBarrel("Neighbour", {2, 0.6f, 0});
    GameObject& mine = w.make("Mine", {0, 0.1f, 2}, nullptr, [](GameObject& o) {
        o.addComponent<BoxCollider>().setSize({0.5f, 0.2f, 0.5f});
        o.addComponent<MineObject>();
    });
    GameObject& f = w.fighter("F", {0, 0, 4}, {.ai = false});
    w.frame();
    auto& e = *barrel.getComponent<ExplosiveObject>();
    std::string err;
    // A barrel takes the first 60 and goes off on the second, so its hit points lie above 60 and
    // at most 120.
    ASSERT_TRUE(gameplayHooks().damage(barrel, 60, false, err)) << err;
    EXPECT_FALSE(e.detonated);
    ASSERT_TRUE(gameplayHooks().damage(barrel, 60, false, err)) << err;
    // Two separate states: detonated means the fuse is running, exploded means the blast has
    // happened.
    EXPECT_TRUE(e.detonated);
    e.ApplyDamage(50);  // during the fuse: no second blast
    // The fuse is bracketed: nothing yet after 0.15 s, gone off by 0.25 s. A changed fuse time has
    // to stay between these two or the waits must change with it.
    w.seconds(0.15);
    EXPECT_FALSE(e.exploded);
    w.seconds(0.1);
    EXPECT_TRUE(e.exploded);
    // The barrel is switched off, not destroyed, so its component can still be read after the
    // blast.
    EXPECT_FALSE(barrel.activeSelf());
    EXPECT_TRUE(neighbour.getComponent<ExplosiveObject>()->detonated);  // chain reaction, after its own fuse
    EXPECT_TRUE(mine.getComponent<MineObject>()->detonated);
    EXPECT_TRUE(f.getComponent<CharacterDamageReceiver>()->dead);
    EXPECT_GE(w.playerOf(p).impactEffects()->explosions, 2);
    w.seconds(0.3);
    // The neighbour's fuse started with the first blast, so it needs this further wait before its
    // own explosion.
    EXPECT_TRUE(neighbour.getComponent<ExplosiveObject>()->exploded);
}

TEST(MineObject, GoesOffWhenThePlayerOrAFighterStepsOnItOrItIsHitAndOnlyWhileArmed) {
    KitWorld w;
    w.floor();
    GameObject& p = w.player({0, 0, -10});
    auto makeMine = [&](Vec3 at, bool armed) -> GameObject& {
        return w.make("Mine", at, nullptr, [&](GameObject& o) {
            auto& c = o.addComponent<BoxCollider>();
            c.setSize({1, 0.4f, 1});
            // A trigger does not block the player, who can then stand inside the mine's volume.
            // The box reaches from y -0.1 to 0.3, so it overlaps a capsule whose feet are at 0.
            c.setIsTrigger(true);
            auto& m = o.addComponent<MineObject>();
            m.armed = armed;
            m.explosionDamage = 60;
        });
    };
    GameObject& underfoot = makeMine({0, 0.1f, 0}, true);
    // Kept 10 m to the side, so the walk onto the other mine cannot touch it.
    GameObject& disarmed = makeMine({10, 0.1f, 0}, false);
    w.frame();
    // An armed mine goes off when hit, so a hit with no effect shows that the armed flag guards
    // this path too.
    disarmed.getComponent<MineObject>()->ApplyDamage(1);
    EXPECT_FALSE(disarmed.getComponent<MineObject>()->detonated);
    p.transform().setPosition({0, 0, 0});
    // The player is placed on the mine directly, and the overlap is only noticed as the world
    // steps, so a few frames have to run.
    w.frames(3);
    EXPECT_TRUE(underfoot.getComponent<MineObject>()->detonated);
    EXPECT_LT(w.playerOf(p).hitPoints, 100.0f);
}

TEST(BreakableAndFalling, BreakIntoTheirBrokenVersionAndFallWhenShot) {
    KitWorld w;
    w.floor();
    // The template must outlive the crate's pointer to it; the world keeps it until its own end.
    const Template& pieces = w.makeTemplate({{"template", "pieces"}, {"object", {{"name", "Pieces"}}}});
    GameObject& crate = w.make("Crate", {0, 0.5f, 5}, nullptr, [&](GameObject& o) {
        o.addComponent<BoxCollider>();
        auto& b = o.addComponent<BreakableObject>();
        b.hitPoints = 40;
        b.brokenTemplate = &pieces;
    });
    GameObject& sign = w.make("Sign", {3, 2, 5}, nullptr, [](GameObject& o) {
        o.addComponent<BoxCollider>();
        auto& rb = o.addComponent<Rigidbody>();
        rb.isKinematic = true;
        o.addComponent<FallingObject>().hitsToFall = 2;
    });
    w.frame();
    std::string err;
    // With 40 hit points the first hit leaves 15 and the crate stays; the second takes it below
    // zero and it breaks.
    gameplayHooks().damage(crate, 25, false, err);
    EXPECT_TRUE(crate.activeSelf());
    gameplayHooks().damage(crate, 25, false, err);
    EXPECT_FALSE(crate.activeSelf());
    GameObject* made = w.engine().scene().find("/Pieces");
    ASSERT_NE(made, nullptr);
    // The pieces appear where the crate stood, at z 5, and not at the origin.
    EXPECT_NEAR(made->transform().position().z, 5.0f, 1e-4f);
    // Here the number of hits counts, not the damage: two hits of 1 are enough to release the
    // sign.
    gameplayHooks().damage(sign, 1, false, err);
    EXPECT_TRUE(sign.getComponent<Rigidbody>()->isKinematic);
    gameplayHooks().damage(sign, 1, false, err);
    EXPECT_FALSE(sign.getComponent<Rigidbody>()->isKinematic);
    // The height is taken after the release. Half a second of free fall is about 1.2 m, so a drop
    // of 0.3 leaves a wide margin.
    const float y = sign.transform().position().y;
    w.seconds(0.5);
    EXPECT_LT(sign.transform().position().y, y - 0.3f);
}

TEST(ObjectPool, ReusesItsObjectsAndBulletMarksRideOnWhatTheyMark) {
    KitWorld w;
    w.floor();
    GameObject& p = w.player({0, 0, 0});
    const Template& mark = w.makeTemplate(
        {{"template", "mark"},
         {"object",
          {{"name", "MarkHolder"},
           {"children", Json::array({{{"name", "Decal"}, {"components", Json::array({{{"type", "BulletMark"}}})}}})}}}});
    GameObject& poolObj = w.make("Pool", {0, -50, 0}, nullptr, [&](GameObject& o) {
        auto& pool = o.addComponent<ObjectPool>();
        pool.templates = {&mark};
        // Two objects for four marks, so the later shots must reuse earlier ones.
        pool.sizes = {2};
    });
    auto& pool = *poolObj.getComponent<ObjectPool>();
    auto& fx = *w.playerOf(p).impactEffects();
    // Pool numbers start at one: templates[0] is pool 1, the same number that made(1) takes below.
    fx.bulletMarkPool = 1;
    GameObject& wall = w.box("Wall", {0, 1.5f, 8}, {6, 3, 0.5f});
    GameObject& crate = w.box("Crate", {0, 1.5f, 4}, {1, 1, 1});
    crate.transform().setLocalScale({2, 2, 2});
    w.frame();
    FpsWeapon& gun = w.gunOf(p);
    ASSERT_TRUE(gun.Fire());  // into the crate
    ASSERT_EQ(crate.childCount(), 1);
    GameObject& first = *crate.child(0);
    // The mark is a child of a crate scaled by 2, so its local scale has to make up for that to
    // keep a world scale of 1.
    EXPECT_NEAR(first.transform().lossyScale().x, 1.0f, 1e-4f);  // its own size, whatever the crate's
    // Clears the line of fire to the wall. The first mark is switched off with its parent but
    // still belongs to the pool.
    crate.setActive(false);
    // The first wall shot takes the pool's second object, the next takes the one from the crate
    // back, and the third reuses the first wall mark. That leaves two marks on the wall, two
    // objects made and four marks counted.
    for (int i = 0; i < 3; ++i) {
        w.seconds(0.15);
        ASSERT_TRUE(gun.Fire());  // into the wall
    }
    EXPECT_EQ(pool.made(1), 2);  // the third mark is the oldest one again
    EXPECT_EQ(wall.childCount(), 2);
    EXPECT_EQ(fx.bulletMarks, 4);

    // A mark sent back: off the wall, under the pool, inactive; the next spawn brings it back whole.
    BulletMark* m = wall.child(0)->getComponentInChildren<BulletMark>(true);
    ASSERT_NE(m, nullptr);
    GameObject& holder = m->holderNode();
    m->returnToPool();
    EXPECT_EQ(holder.parent(), &poolObj);
    EXPECT_FALSE(holder.activeSelf());
    EXPECT_FALSE(m->gameObject().activeSelf());
    w.seconds(0.15);
    ASSERT_TRUE(gun.Fire());
    // Both the holder and the mark had been switched off separately, so a reuse that woke only the
    // holder would leave the mark unseen.
    EXPECT_TRUE(holder.activeInHierarchy());
    EXPECT_TRUE(m->gameObject().activeSelf());
    EXPECT_EQ(holder.parent(), &wall);
    // Shots into bodies leave no mark.
    wall.setActive(false);
    w.fighter("F", {0, 0, 12}, {.ai = false});
    w.seconds(0.15);
    // The count is taken after the wall is gone and the fighter stands in the line of fire, so
    // only the next shot can change it.
    const int marks = fx.bulletMarks;
    ASSERT_TRUE(gun.Fire());
    EXPECT_EQ(fx.bulletMarks, marks);
}

TEST(StuckArrow, AReleasedArrowFallsFreeAndCanBePickedUp) {
    KitWorld w;
    w.floor();
    GameObject& target = w.box("Target", {0, 1, 0}, {1, 1, 1});
    // While stuck, the arrow is a kinematic trigger carried by its target. Releasing it has to
    // undo all three at once: an arrow left as a child would still follow the target, a kinematic
    // one would not fall, and a trigger would drop through the floor.
    GameObject& arrow = w.make("Arrow", {0, 1.2f, -0.4f}, &target, [](GameObject& o) {
        auto& rb = o.addComponent<Rigidbody>();
        rb.isKinematic = true;
        o.addComponent<BoxCollider>().setIsTrigger(true);
        o.addComponent<StuckArrow>();
    });
    w.frame();
    arrow.getComponent<StuckArrow>()->release();
    EXPECT_EQ(arrow.parent(), nullptr);
    EXPECT_FALSE(arrow.getComponent<Rigidbody>()->isKinematic);
    EXPECT_FALSE(arrow.getComponent<BoxCollider>()->isTrigger());
    EXPECT_EQ(arrow.tag(), "Usable");
    EXPECT_TRUE(arrow.getComponent<StuckArrow>()->falling);
}

}  // namespace
}  // namespace kit_test
