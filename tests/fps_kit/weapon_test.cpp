// The player's weapon: the head-hit rule, auto-fire, what its bullets pass and hit, where a shot's
// damage goes on props, and reloading.
#include "engine/gameplay_hooks.h"
#include "kit_world.h"
#include "kits/fps/gun_table.h"
#include "kits/fps/player_shot.h"
#include "kits/fps/props.h"

namespace kit_test {
namespace {

// An ASSERT in a helper leaves only the helper: the calling test is marked as failed but runs on
// with the old aim.
void aimAt(GameObject& o) {
    std::string err;
    ASSERT_TRUE(gameplayHooks().aim(o, err)) << err;
}
// Aims at the middle of a fighter's body.
void aimAtBody(KitWorld& w, GameObject& f) {
    // Aiming needs an object, so an empty one is placed 1 unit above the fighter's origin. Each
    // call creates another, and it stays in the world until the world ends.
    GameObject& mark = w.engine().createObject("Aim");
    mark.transform().setPosition(f.transform().position() + Vec3(0, 1, 0));
    aimAt(mark);
}

// The fighter's body is kept below its head, so that a shot at the head meets the head first.
void shortBody(GameObject& f) {
    // Height 1.5 around a centre at 0.75 makes the capsule span 0 to 1.5 above the fighter's
    // origin.
    auto* c = f.getComponent<CapsuleCollider>();
    c->setHeight(1.5f);
    c->setCenter({0, 0.75f, 0});
}

// Three shots separate the one-hit rule from the kept one. The first, at a head, kills and leaves
// the gun's damage at 25; the second, at a body, must therefore deal only 25; the third runs with
// `keepHeadDamage` set and leaves the raised value in the gun.
TEST(HeadHitRule, AHeadHitDealsFiveHundredForThatShotAndTheGameHears) {
    KitWorld w;
    w.floor();
    GameObject& p = w.player({0, 0, 0});
    GameObject& a = w.fighter("A", {0, 0, 10}, {.ai = false});
    GameObject& b = w.fighter("B", {3, 0, 10}, {.ai = false});
    shortBody(a);
    shortBody(b);
    w.frame();
    int heard = 0;
    Scoped s(PlayerShotHooks::headHit, [&](FpsWeapon* weapon, GameObject& struck) {
        ++heard;
        EXPECT_EQ(weapon, &w.gunOf(p));
        EXPECT_EQ(struck.name(), "Head");
    });
    FpsWeapon& gun = w.gunOf(p);

    aimAt(*a.find("Head"));
    ASSERT_TRUE(gun.Fire());
    EXPECT_TRUE(a.getComponent<CharacterDamageReceiver>()->dead);  // 500 on 100 hit points
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(gun.damage, 25);  // the raised damage was that hit's alone

    // A body shot deals the base damage and is no head hit.
    aimAtBody(w, b);
    // Longer than the fire interval, since `Fire` refuses a shot that comes too soon.
    w.seconds(0.2);
    ASSERT_TRUE(gun.Fire());
    // 100 - 25 = 75. Had the raised damage stayed in the gun, this fighter would be dead.
    EXPECT_FLOAT_EQ(b.getComponent<CharacterDamageReceiver>()->hitPoints, 75.0f);
    EXPECT_EQ(heard, 1);

    // Kept on request: every later shot deals it.
    gun.keepHeadDamage = true;
    aimAt(*b.find("Head"));
    w.seconds(0.2);
    ASSERT_TRUE(gun.Fire());
    EXPECT_EQ(gun.damage, kHeadHitDamage);
}

// The rows separate three conditions: the exact tag, the range (20 is inside, 120 is beyond) and
// the switch. Only requests are counted, not shots, so the fire interval plays no part and a valid
// target gives one request per frame.
TEST(AutoFire, FiresOnlyAtBodyPartTagsWithinRangeAlongTheWeaponsFacing) {
    struct Case {
        const char* what;
        const char* tag;
        float distance;
        bool tagOnBodyParent;  // the tag sits on a parent carrying the physical body
        bool switchOn;
        int expected;          // fire requests in 10 frames
    } cases[] = {
        {"a Flesh body ahead", "Flesh", 20, false, true, 10},
        {"a HitBox ahead", "HitBox", 20, false, true, 10},
        {"a HeadShot ahead", "HeadShot", 20, false, true, 10},
        {"beyond the weapon's range", "HeadShot", 120, false, true, 0},
        {"a tag in another letter case", "headshot", 20, false, true, 0},
        {"an untagged wall", "Untagged", 20, false, true, 0},
        {"the tag of the body's object counts", "HitBox", 20, true, true, 10},
        {"auto-shoot off", "Flesh", 20, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KitWorld w;
        w.floor();
        GameObject& p = w.player({0, 0, 0});
        GameObject& target = w.box("Target", {0, 1, c.distance}, {2, 2, 0.5f}, 13);
        if (c.tagOnBodyParent) {
            // The shape is a child; the parent carries the body and the tag.
            GameObject& holder = w.make("Holder", {0, 1, c.distance + 5}, nullptr, [&](GameObject& o) {
                o.setTag(c.tag);
                auto& rb = o.addComponent<Rigidbody>();
                rb.isKinematic = true;
            });
            // In this row the box gets no tag itself, so a request can come only from the tag on
            // the object that holds the body.
            target.setParent(&holder);
        } else {
            target.setTag(c.tag);
        }
        bool on = c.switchOn;
        // The switch is a static function shared by all weapons, so every row installs its own
        // before its first frame.
        FpsWeapon::autoFireEnabled = [&] { return on; };
        w.frame();
        FpsWeapon& gun = w.gunOf(p);
        int requests = 0;
        // Attached after the first frame, so a request from that frame isn't counted and 10 frames
        // give exactly 10.
        gun.fireRequested.add([&](FpsWeapon&) { ++requests; });
        w.frames(10);
        EXPECT_EQ(requests, c.expected);
    }
}

// Asking for a shot and firing it are separate steps. With time stopped the target is still
// checked each frame, giving 5 requests in 5 frames, but the fire interval can't run down and the
// shot count stays put.
TEST(AutoFire, IsLookedAtWhileGameTimeStandsStillButNoShotLeaves) {
    KitWorld w;
    w.floor();
    GameObject& p = w.player({0, 0, 0});
    w.fighter("F", {0, 0, 15}, {.ai = false});
    FpsWeapon::autoFireEnabled = [] { return true; };
    w.frame();
    FpsWeapon& gun = w.gunOf(p);
    int requests = 0;
    gun.fireRequested.add([&](FpsWeapon&) { ++requests; });
    w.engine().time().timeScale = 0;
    // Read after the first frame, which may already have fired, so the checks compare against this
    // value and not against zero.
    const int shots = gun.shotsFired;
    w.frames(5);
    EXPECT_EQ(requests, 5);
    EXPECT_EQ(gun.shotsFired, shots);
    w.engine().time().timeScale = 1;
    w.frames(6);  // the fire interval of the shot before the freeze runs out first
    EXPECT_EQ(gun.shotsFired, shots + 1);
}

// Obstacles on layers 0 and 1 stop the bullet; those on layers 2, 11 and 21 let it through to the
// fighter.
TEST(BulletMask, BulletsPassLayersOutsideTheMaskAndStopAtTheFirstInside) {
    struct Case {
        int obstacleLayer;
        bool fighterHurt;
    } cases[] = {{0, false}, {1, false}, {21, true}, {11, true}, {2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("obstacle on layer " + std::to_string(c.obstacleLayer));
        KitWorld w;
        w.floor();
        GameObject& p = w.player({0, 0, 0});
        GameObject& f = w.fighter("F", {0, 0, 12}, {.ai = false});
        // Stands halfway to the fighter at 12 and is 3 by 3 units wide, so the line of fire has to
        // cross it.
        w.box("Obstacle", {0, 1.5f, 6}, {3, 3, 0.3f}, c.obstacleLayer);
        w.frame();
        aimAtBody(w, f);
        ASSERT_TRUE(w.gunOf(p).Fire());
        const float hp = f.getComponent<CharacterDamageReceiver>()->hitPoints;
        EXPECT_EQ(hp < 100, c.fighterHurt) << hp;
    }
}

// Calls the delivery step directly, without a gun or an aim, so only the order among the prop's
// components is tested. The shot is always 30, which makes 70 the mark of a prop with 100 hit
// points that took it.
TEST(PlayerShot, PropsTakeTheDamageInTheirOrderAndTheRestGoesToTheGame) {
    struct Case {
        const char* what;
        int layer;
        bool falling, breakable, explosive, mine;
        bool handedOver;
    } cases[] = {
        {"breakable", 0, false, true, false, false, false},
        {"kit explosive", 0, false, false, true, false, false},
        {"mine", 0, false, false, false, true, true},
        {"falling and breakable", 0, true, true, false, false, false},
        {"plain prop", 0, false, false, false, false, true},
        {"plain prop only the player reaches", 1, false, false, false, false, false},
        {"breakable beside an explosive", 0, false, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KitWorld w;
        GameObject& prop = w.make("Prop", {0, 0, 0}, nullptr, [&](GameObject& o) {
            o.setLayer(c.layer);
            if (c.falling) o.addComponent<FallingObject>();
            if (c.breakable) o.addComponent<BreakableObject>().hitPoints = 100;
            if (c.explosive) o.addComponent<ExplosiveObject>();
            if (c.mine) o.addComponent<MineObject>();
        });
        // The value -1 means that the hand-over was never called, which keeps it apart from a
        // hand-over with some other amount.
        float handed = -1;
        Scoped s(PlayerShotHooks::propHandOver, [&](GameObject& o, float amount) {
            EXPECT_EQ(&o, &prop);
            handed = amount;
        });
        Shot shot;
        shot.hit.amount = 30;
        shot.hit.byPlayer = true;
        deliverPlayerShot(shot, prop);
        EXPECT_EQ(handed, c.handedOver ? 30.0f : -1.0f);
        // Falling doesn't use up the shot: the prop that is also breakable falls and still loses
        // its 30.
        if (c.falling) {
            EXPECT_TRUE(prop.getComponent<FallingObject>()->fallen);
        }
        if (c.breakable) {
            EXPECT_FLOAT_EQ(prop.getComponent<BreakableObject>()->hitPoints, 70.0f);
        }
        if (c.explosive) {
            // The breakable comes first and takes the shot, so an explosive beside it keeps its
            // 100. Alone it drops to 100 - 30 = 70.
            EXPECT_FLOAT_EQ(prop.getComponent<ExplosiveObject>()->hitPoints, c.breakable ? 100.0f : 70.0f);
        }
        // A mine goes off and the shot is handed over as well, unlike with the breakable and the
        // explosive.
        if (c.mine) {
            EXPECT_TRUE(prop.getComponent<MineObject>()->detonated);
        }
    }
}

TEST(Reload, AnEmptyMagazineReloadsInItsTimeAndNothingFiresMeanwhile) {
    KitWorld w;
    w.floor();
    GameObject& p = w.player({0, 0, 0});
    w.frame();
    FpsWeapon& gun = w.gunOf(p);
    // Small numbers make the sums easy to follow: a magazine of 3 and a reserve of 5 allow one
    // full reload and one partial reload of 2.
    gun.maxAmmo = gun.ammo = 3;
    gun.reloadTime = 1.5f;
    gun.reserveAmmo = 5;
    int started = 0, done = 0;
    gun.reloadStarted.add([&](FpsWeapon&) { ++started; });
    gun.reloaded.add([&](FpsWeapon&) { ++done; });

    EXPECT_FALSE(gun.Reload());  // a full magazine
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(gun.Fire());
        EXPECT_FALSE(gun.Fire());  // within the fire interval
        // Just past the fire interval, so the next round can leave.
        w.seconds(0.12);
    }
    EXPECT_EQ(gun.ammo, 0);
    EXPECT_TRUE(gun.reloading);  // the last round started it
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(gun.Fire());
    // The reload began with the third shot, and the loop waited 0.12 s after it. This wait brings
    // the total to 1.32 s, still short of 1.5; the next 0.25 s makes it 1.57 and the reload is
    // over.
    w.seconds(1.2);
    EXPECT_TRUE(gun.reloading);
    w.seconds(0.25);
    EXPECT_FALSE(gun.reloading);
    EXPECT_EQ(gun.ammo, 3);
    // The magazine took 3 of the 5 reserve rounds.
    EXPECT_EQ(gun.reserveAmmo, 2);
    EXPECT_EQ(done, 1);

    // The reserve runs out: a partial magazine, then no more reloads.
    gun.ammo = 0;
    EXPECT_TRUE(gun.Reload());
    w.seconds(1.6);
    // Three rounds were wanted but only 2 were left, so the magazine takes those and the reserve
    // stops at zero.
    EXPECT_EQ(gun.ammo, 2);
    EXPECT_EQ(gun.reserveAmmo, 0);
    // With 1 of 3 rounds the magazine isn't full, so the refusal comes from the empty reserve.
    gun.ammo = 1;
    EXPECT_FALSE(gun.Reload());
}

// The reload is dropped at the moment of the switch and is neither finished while the weapon is
// away nor resumed on its return: 2 s after coming back the gun still holds its 10 rounds.
TEST(Reload, PuttingTheWeaponAwayLosesTheReload) {
    KitWorld w;
    w.floor();
    GameObject& p = w.player({0, 0, 0});
    w.frame();
    FpsWeapon& gun = w.gunOf(p);
    auto& inv = *p.getComponent<WeaponInventory>();
    gun.ammo = 10;
    ASSERT_TRUE(gun.Reload());
    inv.switchTo(0);
    EXPECT_FALSE(gun.reloading);
    w.seconds(0.5);
    inv.switchTo(1);
    w.seconds(2.0);
    EXPECT_EQ(inv.selected, 1);
    EXPECT_EQ(gun.ammo, 10);
    EXPECT_FALSE(gun.reloading);
}

// Works through the input state, not through `Fire` and `Reload`, so it covers the path from the
// controls to the weapon. The input is shared, so each control is released again after use.
TEST(Reload, TheFireControlAndReloadControlDriveTheWeaponInHand) {
    KitWorld w;
    w.floor();
    GameObject& p = w.player({0, 0, 0});
    w.frame();
    FpsWeapon& gun = w.gunOf(p);
    input().setHeld(Action::Fire, true);
    w.seconds(0.5);  // automatic: one shot per 0.1 s while held
    input().setHeld(Action::Fire, false);
    // Half a second at 0.1 s per shot gives 5 shots, or 6 when one leaves at the very start and
    // one at the end.
    EXPECT_GE(gun.shotsFired, 5);
    EXPECT_LE(gun.shotsFired, 6);
    input().setHeld(Action::Reload, true);
    w.frame();
    input().setHeld(Action::Reload, false);
    EXPECT_TRUE(gun.reloading);
    // A dead player's weapon does nothing.
    w.seconds(3);
    // The 3 s before this let the reload run out, because a reloading gun refuses to fire too and
    // would hide the effect of the death.
    w.playerOf(p).kill();
    const int shots = gun.shotsFired;
    input().setHeld(Action::Fire, true);
    w.seconds(0.3);
    input().setHeld(Action::Fire, false);
    EXPECT_EQ(gun.shotsFired, shots);
}

TEST(GunTable, APresetGivesAWeaponItsGunsNumbersAndAnUnknownOneIsReported) {
    KitWorld w;
    // The shop's gun k is the list's entry k + 1, between the knife and the grenade.
    ASSERT_EQ(gunTable().size(), 12u);
    EXPECT_EQ(gunTable().front().name, "Knife");
    EXPECT_TRUE(gunTable().back().grenade);
    for (int k = 0; k < 10; ++k) {
        // Number 0 gives entry 1 and number 9 gives entry 10. Number 10 would land on the grenade
        // at entry 11, so it gives nothing.
        const auto g = gunByNumber(k);
        ASSERT_TRUE(g);
        EXPECT_EQ(g->name, gunTable()[static_cast<size_t>(k) + 1].name);
        EXPECT_GT(g->magazine, 0) << g->name;
        EXPECT_GT(g->fireRate, 0) << g->name;
    }
    EXPECT_FALSE(gunByNumber(10));
    GameObject& o = w.make("Shotgun", {0, 0, 0}, nullptr, [](GameObject& g) {
        g.addComponent<FpsWeapon>().preset = "Shotgun";
    });
    const FpsWeapon& shotgun = *o.getComponent<FpsWeapon>();
    EXPECT_EQ(shotgun.weaponName, "Shotgun");
    EXPECT_EQ(shotgun.pellets, gunStats("Shotgun")->pellets);
    // The preset also fills the magazine, and no frame has to run first.
    EXPECT_EQ(shotgun.ammo, shotgun.maxAmmo);
    w.make("Odd", {0, 0, 0}, nullptr, [](GameObject& g) { g.addComponent<FpsWeapon>().preset = "Blaster"; });
    bool reported = false;
    // The unknown preset shows up only as a log line, so the whole log is searched for it.
    for (auto& l : log().lines()) reported = reported || l.find("no gun \"Blaster\"") != std::string::npos;
    EXPECT_TRUE(reported);
}

// The reach lies between the two distances: the knife hits at 1.5 and misses at 3.0. The swing
// itself succeeds both times, with ammunition at 0 before and after.
TEST(Melee, TheKnifeNeedsNoAmmunitionAndReachesOnlyArmsLength) {
    for (float distance : {1.5f, 3.0f}) {
        KitWorld w;
        w.floor();
        GameObject& p = w.player({0, 0, 0});
        GameObject& f = w.fighter("F", {0, 0, distance + 0.45f}, {.ai = false});
        w.frame();
        p.getComponent<WeaponInventory>()->select(0);
        aimAtBody(w, f);
        FpsWeapon& knife = *p.getComponent<WeaponInventory>()->current();
        ASSERT_TRUE(knife.Fire());
        const bool reached = f.getComponent<CharacterDamageReceiver>()->hitPoints < 100;
        EXPECT_EQ(reached, distance < 2.2f) << distance;
        EXPECT_EQ(knife.ammo, 0);
    }
}

}  // namespace
}  // namespace kit_test
