// A play scene starting a classic, zombie or team-deathmatch level.
#include <set>

#include "play_world.h"

namespace play_test {
namespace {

// Level numbers are stored and sent in events from 0 but shown from 1, so index 0 gives "CM-Level
// 0", the text "LEVEL: 1" and the object "Level 1".
TEST(LevelStart, FreshClassicLevelInTheFirstEnvironment) {
    PlayWorld w;
    w.load("GamePlay");
    EXPECT_EQ(w.textOf("/Canvas/Level"), "LEVEL: 1");
    EXPECT_EQ(w.events(), std::vector<std::string>{"CM-Level 0"});
    EXPECT_TRUE(w.active("/Levels/Level 1"));
    EXPECT_FALSE(w.active("/Levels/Level 2"));
    EXPECT_EQ(w.gm().levelStats.get(), w.at("/Levels/Level 1").getComponent<game::LevelStats>());
    // A fresh profile's supplies, and the grenade weapon holds as many as the player owns.
    EXPECT_EQ(w.textOf("/Canvas/Grenades"), "2");
    EXPECT_EQ(w.textOf("/Canvas/Medkits"), "3");
    EXPECT_EQ(w.textOf("/Canvas/Coins"), "200");
    EXPECT_EQ(w.textOf("/Canvas/Target"), "3");
    // The scene gives each weapon a maxAmmo of 30, so a 2 here was written at level start from the
    // grenade count.
    EXPECT_EQ(w.gm().playerweapon->weaponAt(11)->maxAmmo, 2);
    EXPECT_TRUE(w.active("/Sun"));
    // The index of the play scene, counted from 0. GamePlay is 0 and GamePlay3 is 2.
    EXPECT_EQ(PlayWorld::intField(w.gm(), "smanager"), 0);
}

// Both keys of the third scene are stored with different levels. Reading the classic key by
// mistake would open "Level 2" instead of "Level 5".
TEST(LevelStart, ZombieLevelPicksItsOwnKeyAndTurnsTheSunOff) {
    PlayWorld w;
    w.store().setInt("ModeSelection", 1);
    w.store().setInt("CurrentLevel_3_zombie", 4);
    w.store().setInt("CurrentLevel_3", 1);
    w.load("GamePlay3");
    EXPECT_TRUE(w.active("/Levels/Level 5"));
    EXPECT_FALSE(w.active("/Levels/Level 2"));
    EXPECT_FALSE(w.active("/Sun"));
    EXPECT_EQ(w.textOf("/Canvas/Level"), "LEVEL: 5");
    EXPECT_EQ(w.events(), std::vector<std::string>{"JR-Level 4"});
    EXPECT_EQ(PlayWorld::intField(w.gm(), "smanager"), 2);
}

// Checks each moment 0.05 s before and after it is due: briefing on at 1 s, first wave at 2 s,
// briefing off at 4 s.
TEST(LevelStart, BriefingAndFirstWaveComeOnTime) {
    PlayWorld w;
    w.load("GamePlay2");
    w.seconds(0.95);
    EXPECT_FALSE(w.active("/Canvas/Briefing"));
    w.seconds(0.1);
    EXPECT_TRUE(w.active("/Canvas/Briefing"));
    EXPECT_EQ(w.textOf("/Canvas/Briefing/Text"), "You Have to Kill 3 Robot.");
    w.seconds(0.9);  // 1.95 s after the start
    EXPECT_EQ(w.spawned(), 0);
    w.seconds(0.1);
    EXPECT_EQ(w.spawned(), 3);
    w.seconds(1.9);  // 3.95 s: the briefing has been up for 2.9 s
    EXPECT_TRUE(w.active("/Canvas/Briefing"));
    w.seconds(0.1);
    EXPECT_FALSE(w.active("/Canvas/Briefing"));
}

// With three start points only 0 and 1 may be drawn. Twelve seeds give both a chance to turn up
// and the last one a chance to show itself wrongly.
TEST(LevelStart, PlayerStartsAtAnyStartPointButTheLast) {
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        PlayWorld w;
        // The world is built with a seed of its own, so this one is set after construction and
        // before the load, where the start is drawn.
        sf::random().seed(seed);
        w.load("GamePlay");
        const Vec3 p = w.at("/Player").transform().position();
        // Neighbouring start points lie about 1.4 units apart, so the tiny tolerance can match
        // just one of them.
        for (int i = 0; i < 3; ++i)
            if (glm::distance(p, w.at("/PlayerStarts/Start " + std::to_string(i)).transform().position()) < 1e-4f)
                seen.insert(i);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1}));
}

// Only a stored 1 means on. A -1 in the table stands for a key that is not stored, which reads as
// 0 and means off.
TEST(LevelStart, AutoShootFollowsTheStoredSwitch) {
    const std::pair<int, bool> cases[] = {{-1, false}, {1, true}, {2, false}, {0, false}};
    for (auto [stored, on] : cases) {
        SCOPED_TRACE(stored);
        PlayWorld w;
        if (stored >= 0) w.store().setInt("AutoShot", stored);
        w.load("GamePlay");
        EXPECT_EQ(w.gm().autoShootEnabled, on);
        EXPECT_EQ(w.on<sf::Toggle>("/Canvas/AutoShot").isOn(), on);
        // The stored 2 shows as off but must remain 2, so the value is not tidied to 0 when the
        // toggle is set.
        EXPECT_EQ(w.store().getInt("AutoShot"), stored < 0 ? 0 : stored);  // showing it writes nothing
    }
}

// Stored index 3 plus the offset of 1 selects entry 4, and the other weapon objects checked here
// are switched off.
TEST(LevelStart, ChosenGunIsInHand) {
    PlayWorld w;
    w.store().setInt("GunIndex", 3);
    w.load("GamePlay");
    EXPECT_EQ(w.gm().playerweapon->selected, 4);
    EXPECT_TRUE(w.active("/Player/Weapons/Weapon 4"));
    EXPECT_FALSE(w.active("/Player/Weapons/Weapon 1"));
    EXPECT_FALSE(w.active("/Player/Weapons/Weapon 11"));
}

// Waits 4.5 s, well past the two seconds at which other modes send the first wave, and still finds
// no enemy, level or event. The player stands and faces as TDMStart says, not at one of the drawn
// starts.
TEST(LevelStart, TeamDeathmatchOnlySetsTheSceneUp) {
    PlayWorld w;
    w.store().setInt("ModeSelection", 2);
    w.load("GamePlay4");
    w.seconds(4.5);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_FALSE(w.active("/Levels/Level " + std::to_string(i)));
    }
    EXPECT_EQ(w.spawned(), 0);
    EXPECT_FALSE(w.active("/Canvas/Briefing"));
    EXPECT_FALSE(w.active("/ClassicOnly"));
    EXPECT_TRUE(w.active("/TDMOnly"));
    EXPECT_TRUE(w.events().empty());
    EXPECT_LT(glm::distance(w.at("/Player").transform().position(), Vec3(-50, 0, 7)), 1e-4f);
    EXPECT_NEAR(w.at("/Player").transform().eulerAngles().y, 90.0f, 1e-3f);
}

// Three levels have indices 0 to 2, so a stored 7 becomes 2. The corrected index is written back
// to the store, and the level number, the text and the event follow it.
TEST(LevelStart, IndexPastTheLastLevelPlaysTheLastLevel) {
    PlayLayout layout;
    layout.targets = {2, 2, 4};
    PlayWorld w(layout);
    w.store().setInt("CurrentLevel_2", 7);
    w.load("GamePlay2");
    EXPECT_TRUE(w.active("/Levels/Level 3"));
    EXPECT_EQ(w.gm().levelNo, 2);
    EXPECT_EQ(w.store().getInt("CurrentLevel_2"), 2);
    EXPECT_EQ(w.textOf("/Canvas/Level"), "LEVEL: 3");
    EXPECT_EQ(w.events(), std::vector<std::string>{"CC-Level 2"});
    // The level is played to its end like any other.
    w.seconds(2.1);
    // The target of 4 is more than one wave of three, so a single round cannot win. The outcome is
    // tested before each round because killAll fails when nobody is alive, and the wait gives the
    // next enemies time to appear.
    for (int round = 0; round < 3 && w.gm().outcome() == game::GameManager::Outcome::Playing; ++round) {
        w.killAll();
        w.seconds(2.1);
    }
    EXPECT_EQ(w.gm().outcome(), game::GameManager::Outcome::Won);
}

}  // namespace
}  // namespace play_test
