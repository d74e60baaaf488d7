// The shooter kit's pieces the level play stands on: the player's life, the fighters' damage
// receiver, the weapon list, and the hooks scenarios act through.
#include "play_world.h"

namespace play_test {
namespace {

// Follows one life through three events. Healing takes the player from 40 to 70 and then stops at
// 100, damaged reports the amount of a hit, died comes at once, and deathReported follows later.
TEST(FpsPlayer, ReportsEachDamageAndItsDeathOnceThenLate) {
    PlayWorld w;
    w.load("GamePlay");
    auto& player = w.on<sf::FpsPlayer>("/Player");
    EXPECT_FLOAT_EQ(player.hitPoints, 100.0f);
    std::vector<float> damages;
    int deaths = 0, reports = 0;
    player.damaged.add([&](sf::FpsPlayer&, const sf::PlayerDamage& d) { damages.push_back(d.amount); });
    player.died.add([&](sf::FpsPlayer&) { ++deaths; });
    player.deathReported.add([&](sf::FpsPlayer&) { ++reports; });

    player.damage(60, nullptr, false);
    player.heal(30);
    EXPECT_FLOAT_EQ(player.hitPoints, 70.0f);
    player.heal(80);
    EXPECT_FLOAT_EQ(player.hitPoints, 100.0f);  // never past the maximum
    // The hit points before the hit decide whether it is reported. The 99.5 hit starts from 100
    // and is reported, while the 0.25 hit starts from 0.5 and is not.
    player.damage(99.5f, nullptr, true);        // 0.5 left: alive, but no longer reported
    player.damage(0.25f, nullptr, false);
    EXPECT_FALSE(player.dead);
    player.damage(5, nullptr, false);
    EXPECT_TRUE(player.dead);
    // Neither damage nor healing reaches a dead player, so the points stay at 0 and died is not
    // raised again.
    player.damage(5, nullptr, false);
    player.heal(50);
    EXPECT_EQ(damages, (std::vector<float>{60, 99.5f}));
    EXPECT_EQ(deaths, 1);
    EXPECT_FLOAT_EQ(player.hitPoints, 0.0f);
    // The late report comes about 2.5 s after the death: none at 2.45 s, one at 2.55 s.
    w.seconds(2.45);
    EXPECT_EQ(reports, 0);
    w.seconds(0.1);
    EXPECT_EQ(reports, 1);
}

TEST(CharacterDamageReceiver, DiesOnceAndRunsItsDeathEvent) {
    PlayLayout layout;
    // A target well above one kill keeps the level running after this enemy dies.
    layout.targets = {10};
    PlayWorld w(layout);
    w.load("GamePlay");
    // The first wave arrives two seconds after the start. Before that the list of enemies is empty
    // and front() would have nothing to return.
    w.seconds(2.05);
    sf::CharacterDamageReceiver* r = w.liveEnemies().front();
    int deaths = 0;
    r->died.add([&](sf::CharacterDamageReceiver&, const sf::CharacterHit& hit) {
        ++deaths;
        EXPECT_TRUE(hit.head);
    });
    r->damage(40, nullptr, false);
    EXPECT_FLOAT_EQ(r->hitPoints, 60.0f);
    // From 60 points a hit of 70 stops at 0 instead of going to -10. The repeated hit finds the
    // enemy dead and raises no second event.
    r->damage(70, nullptr, true);
    r->damage(70, nullptr, true);
    EXPECT_TRUE(r->dead);
    EXPECT_FLOAT_EQ(r->hitPoints, 0.0f);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(r->gameObject().activeSelf());  // bound in content: SetActive false
    EXPECT_EQ(PlayWorld::intField(w.gm(), "enemydeadcount"), 1);
    // The enemy templates bind onDeath to this method by its text name, so it must stay registered
    // with exactly this spelling.
    EXPECT_NE(sf::registry().of<sf::CharacterDamageReceiver>().method("spawnneEnemy"), nullptr);
}

// The scene adds an offset of 1 to the stored index, so 40 asks for entry 41 in a list of twelve.
// The fallback is entry 1, the gun that a stored 0 would give.
TEST(WeaponInventory, AStoredGunWithNoWeaponFallsBackToTheFirstGun) {
    PlayWorld w;
    w.store().setInt("GunIndex", 40);
    w.load("GamePlay");
    EXPECT_EQ(w.gm().playerweapon->selected, 1);
    EXPECT_TRUE(w.active("/Player/Weapons/Weapon 1"));
    EXPECT_TRUE(w.logged("no weapon at entry 41"));
}

// Each hook returns whether it worked and puts the reason for a refusal in err.
TEST(GameplayHooks, DamageKillLookAndAim) {
    PlayLayout layout;
    layout.targets = {10};
    PlayWorld w(layout);
    w.load("GamePlay");
    w.seconds(2.05);
    auto& hooks = sf::gameplayHooks();
    std::string err;
    auto enemies = w.liveEnemies();

    ASSERT_TRUE(hooks.damage(enemies[0]->gameObject(), 30, false, err)) << err;
    EXPECT_FLOAT_EQ(enemies[0]->hitPoints, 70.0f);
    ASSERT_TRUE(hooks.damage(w.at("/Player"), 20, false, err)) << err;
    EXPECT_FLOAT_EQ(w.on<sf::FpsPlayer>("/Player").hitPoints, 80.0f);
    // The sun carries no component that could take damage, so the hook refuses and names the
    // object in its message.
    EXPECT_FALSE(hooks.damage(w.at("/Sun"), 20, false, err));
    EXPECT_NE(err.find("/Sun"), std::string::npos);

    ASSERT_TRUE(hooks.kill(&enemies[1]->gameObject(), false, err)) << err;
    EXPECT_TRUE(enemies[1]->dead);
    // A null object means everyone still alive. Repeating the call with nobody left counts as a
    // failure, not as an empty success.
    ASSERT_TRUE(hooks.kill(nullptr, false, err)) << err;
    EXPECT_TRUE(w.liveEnemies().empty());
    EXPECT_FALSE(hooks.kill(nullptr, false, err));  // nobody left to kill

    sf::GameObject& player = w.at("/Player");
    // The start point may have turned the player, so the heading is cleared before a yaw of 90 is
    // expected.
    player.transform().setRotation(sf::Quat(1, 0, 0, 0));
    ASSERT_TRUE(hooks.look(90, 10, err)) << err;
    EXPECT_NEAR(player.transform().eulerAngles().y, 90.0f, 1e-3f);
    // Yaw turns the player and pitch tilts the camera. Ten degrees up gives a forward y of sin 10,
    // about 0.17.
    EXPECT_GT(w.at("/Player/Camera").transform().forward().y, 0.15f);  // looking up

    sf::GameObject& target = w.engine().createObject("Target");
    // Ten units to the side and ten up is a 45 degree climb, hence the 0.7071 in x and y. The
    // camera has no offset from the player in this scene.
    target.transform().setPosition(player.transform().position() + Vec3(-10, 10, 0));
    ASSERT_TRUE(hooks.aim(target, err)) << err;
    const Vec3 f = w.at("/Player/Camera").transform().forward();
    EXPECT_NEAR(f.x, -0.7071f, 1e-3f);
    EXPECT_NEAR(f.y, 0.7071f, 1e-3f);
    EXPECT_NEAR(f.z, 0.0f, 1e-3f);

    ASSERT_TRUE(hooks.kill(&player, false, err)) << err;
    EXPECT_TRUE(w.on<sf::FpsPlayer>("/Player").dead);
}

}  // namespace
}  // namespace play_test
