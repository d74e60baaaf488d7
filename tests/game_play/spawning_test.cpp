// The first wave, the replacements and the kill accounting.
#include <set>

#include "game/play/spawn_location.h"
#include "play_world.h"

namespace play_test {
namespace {

using Outcome = game::GameManager::Outcome;

// Gives the number of the spawn point recorded on the enemy. The component is used without a
// check, so the enemy's template must carry a SpawnLocation.
int pointOf(sf::CharacterDamageReceiver* e) { return e->gameObject().getComponent<game::SpawnLocation>()->spawnIndex; }
// The kind is the object's name, which works as long as spawned enemies keep the plain template
// name, such as "robot_0".
std::string kindOf(sf::CharacterDamageReceiver* e) { return e->gameObject().name(); }

// The default layout has six points, 0 to 5. The wave may use 1 to 4 only, and over the eight
// seeds each of those four has to turn up at least once.
TEST(FirstWave, TakesDistinctPointsBetweenTheFirstAndTheLast) {
    std::set<int> everUsed;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        PlayWorld w;
        // Seeded ahead of the load, so that the draws for the wave repeat from run to run.
        sf::random().seed(seed);
        w.load("GamePlay");
        w.seconds(2.05);
        const auto wave = w.liveEnemies();
        ASSERT_EQ(wave.size(), 3u);
        std::set<int> points;
        for (auto* e : wave) {
            const int p = pointOf(e);
            points.insert(p);
            // The recorded number and the real position must agree, because the replacement tests
            // rely on the number alone.
            EXPECT_LT(glm::distance(e->transform().position(),
                                    w.at("/SpawnPoints/Point " + std::to_string(p)).transform().position()),
                      1e-4f);
        }
        // The set drops duplicates, so a size of 3 means that no two enemies share a point.
        EXPECT_EQ(points.size(), 3u);
        EXPECT_GE(*points.begin(), 1);
        EXPECT_LE(*points.rbegin(), 4);
        everUsed.insert(points.begin(), points.end());
        EXPECT_EQ(w.gm().randomPoints.size(), 3u);
        EXPECT_EQ(PlayWorld::intField(w.gm(), "countenemyspawner"), 3);
    }
    EXPECT_EQ(everUsed, (std::set<int>{1, 2, 3, 4}));
}

// Kinds by level index: the first wave mixes kinds 0 and 1 up to level index 2, replacements
// there are kind 0; from index 3 on every kind comes, in zombie mode from the zombie list.
TEST(FirstWave, KindsFollowTheLevelIndexAndTheMode) {
    // The kinds are sets of allowed names, because the draw is random. The wave and its
    // replacements are listed apart, as they follow different rules at low levels.
    struct Case {
        int mode, level;
        std::set<std::string> waveKinds, replacementKinds;
    };
    const Case cases[] = {
        {0, 2, {"robot_0", "robot_1"}, {"robot_0"}},
        {0, 3, {"robot_0", "robot_1", "robot_2"}, {"robot_0", "robot_1", "robot_2"}},
        {1, 3, {"zombie_0", "zombie_1", "zombie_2"}, {"zombie_0", "zombie_1", "zombie_2"}},
    };
    for (const Case& c : cases) {
        // Packs both values into one number for the failure message: zombie mode at level 3 shows
        // as 13.
        SCOPED_TRACE(c.level + 10 * c.mode);
        PlayLayout layout;
        // Four entries cover level indices up to 3. A target of 40 is out of reach of the four
        // rounds of three kills, so the level is not won while replacements are being collected.
        layout.targets = {40, 40, 40, 40};
        std::set<std::string> wave, replacements;
        for (uint64_t seed = 1; seed <= 4; ++seed) {
            PlayWorld w(layout);
            sf::random().seed(seed);
            w.store().setInt("ModeSelection", c.mode);
            // Each mode keeps its current level under its own key, so the level has to be written
            // where the chosen mode reads it.
            w.store().setInt(c.mode ? "CurrentLevel_zombie" : "CurrentLevel", c.level);
            w.load("GamePlay");
            w.seconds(2.05);
            for (auto* e : w.liveEnemies()) wave.insert(kindOf(e));
            for (int round = 0; round < 4; ++round) {
                w.killAll();
                w.seconds(2.05);
                for (auto* e : w.liveEnemies()) replacements.insert(kindOf(e));
            }
        }
        for (auto& k : wave) {
            EXPECT_TRUE(c.waveKinds.count(k)) << k;
        }
        for (auto& k : replacements) {
            EXPECT_TRUE(c.replacementKinds.count(k)) << k;
        }
        // The two loops above pass on empty sets, so this asks for at least two kinds between the
        // wave and the replacements.
        EXPECT_GE(wave.size() + replacements.size(), 2u);
        // Four seeds with four rounds of three replacements give up to 48 draws, enough to ask
        // that each of the three kinds has appeared and not merely that no foreign one has.
        if (c.level >= 3) {
            EXPECT_EQ(replacements, c.replacementKinds);
        }
    }
}

// Too few spawn points for the wave: the wave takes the distinct usable points (any point when
// there are fewer than three, the container itself when there are none) and the level goes on.
TEST(FirstWave, TooFewSpawnPointsGiveASmallerWaveAndNoHang) {
    struct Case {
        int points;
        std::set<int> expected;  // spawn point numbers of the wave
    };
    // With four points the first and last are left out, which leaves 1 and 2, and with three only
    // 1 remains. Two points or one are all used. With none, the enemy stands at the container and
    // carries number 0.
    const Case cases[] = {{4, {1, 2}}, {3, {1}}, {2, {0, 1}}, {1, {0}}, {0, {0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        PlayLayout layout;
        layout.targets = {4};
        for (int i = 0; i < c.points; ++i) layout.spawnPoints.push_back({100.0f + 10.0f * i, 0, 0});
        // An empty spawnPoints list gives the default six points, as in the other tests, so having
        // none must be asked for separately.
        layout.noSpawnPoints = c.points == 0;
        PlayWorld w(layout);
        w.load("GamePlay");
        // Moved after the load but before the wave appears, so an enemy placed at the container
        // can be told from one left at the origin.
        w.at("/SpawnPoints").transform().setPosition({0, 0, 80});
        w.seconds(2.05);
        if (c.points == 0) {
            ASSERT_EQ(w.liveEnemies().size(), 1u);
            EXPECT_LT(glm::distance(w.liveEnemies()[0]->transform().position(), Vec3(0, 0, 80)), 1e-4f);
        }
        std::set<int> points;
        for (auto* e : w.liveEnemies()) points.insert(pointOf(e));
        EXPECT_EQ(points, c.expected);
        EXPECT_EQ(w.liveEnemies().size(), c.expected.size());
        EXPECT_TRUE(w.logged("hold a first wave of"));
        // The level can still be won.
        for (int round = 0; round < 6 && w.gm().outcome() == Outcome::Playing; ++round) {
            // A wave of one gives one kill a round, so the target of 4 takes four rounds. The
            // limit of six ends the loop if replacements stop coming.
            w.killAll();
            w.seconds(2.05);
        }
        EXPECT_EQ(w.gm().outcome(), Outcome::Won);
        EXPECT_EQ(PlayWorld::intField(w.gm(), "enemydeadcount"), 4);
    }
}

TEST(Kills, TargetTenWithAWaveOfThreeSpawnsSevenReplacements) {
    PlayLayout layout;
    layout.targets = {10};
    PlayWorld w(layout);
    w.load("GamePlay");
    w.seconds(2.05);
    int kills = 0;
    // The rounds bring 3, 3, 3 and 1 enemies, so kills runs 3, 6, 9, 10. The limit of 20 keeps the
    // loop finite if replacements never stop.
    while (!w.liveEnemies().empty() && kills < 20) {
        kills += static_cast<int>(w.liveEnemies().size());
        w.killAll();
        EXPECT_EQ(w.textOf("/Canvas/Kills"), " " + std::to_string(kills));
        EXPECT_TRUE(w.active("/Canvas/CoinEffect"));
        if (kills < 10) {
            EXPECT_EQ(w.gm().outcome(), Outcome::Playing);
        }
        w.seconds(2.05);
    }
    EXPECT_EQ(kills, 10);
    EXPECT_EQ(w.spawned(), 10);
    EXPECT_EQ(PlayWorld::intField(w.gm(), "countenemyspawner"), 10);
    EXPECT_EQ(PlayWorld::intField(w.gm(), "enemydeadcount"), 10);
    EXPECT_EQ(w.gm().outcome(), Outcome::Won);
    // 200 to start, 50 a kill, then the win bonus shown in the dialog.
    EXPECT_EQ(w.textOf("/Canvas/Coins"), "700");
    EXPECT_EQ(w.store().getInt("totalkills"), 10);
    w.seconds(3.0);
    // The dialog shows the balance of 700 plus a win bonus of 200, which the coin label did not
    // yet include when it was read above.
    EXPECT_EQ(w.textOf("/Canvas/Win/Score"), "900");
    EXPECT_EQ(w.textOf("/Canvas/Win/KillsDone"), "10");
}

TEST(Kills, ExtraKillsPastTheTargetOnlyCount) {
    PlayLayout layout;
    layout.targets = {2};
    PlayWorld w(layout);
    w.load("GamePlay");
    w.seconds(2.05);
    ASSERT_EQ(w.liveEnemies().size(), 3u);
    w.killAll();  // three kills at once: the second wins, the third just counts
    w.seconds(6.0);
    EXPECT_EQ(w.spawned(), 3);
    EXPECT_EQ(PlayWorld::intField(w.gm(), "enemydeadcount"), 3);
    // Starting coins, three kills at 50 and one win bonus: the kill after the win still pays its
    // bounty but brings no second bonus.
    EXPECT_EQ(w.store().getInt("totalGolds"), 200 + 150 + 200);
    // The completion event must go out once, even though another kill follows the winning one.
    EXPECT_EQ(std::count(w.events().begin(), w.events().end(), "CM-Level Completed 0"), 1);
}

TEST(Replacements, ComeWhereTheEnemyCameFromWhenThatIsFarEnough) {
    PlayLayout layout;
    layout.targets = {10};
    PlayWorld w(layout);
    w.load("GamePlay");
    w.seconds(2.05);
    sf::CharacterDamageReceiver* victim = w.liveEnemies().front();
    const int from = pointOf(victim);
    victim->kill(nullptr, false);
    w.seconds(2.05);
    auto now = w.liveEnemies();
    ASSERT_EQ(now.size(), 3u);
    // Relies on liveEnemies listing the newest enemy last, as the other replacement tests do.
    EXPECT_EQ(pointOf(now.back()), from);
    // After a spawn the counter stands one past the point that was used.
    EXPECT_EQ(PlayWorld::intField(w.gm(), "spawnCounter"), from + 1);
}

TEST(Replacements, AvoidAPointNearThePlayer) {
    PlayLayout layout;
    layout.targets = {10};
    PlayWorld w(layout);
    w.load("GamePlay");
    w.seconds(2.05);
    sf::CharacterDamageReceiver* victim = w.liveEnemies().front();
    const int from = pointOf(victim);
    // Puts the player 12 units from the victim's point, inside the 30 units a replacement has to
    // keep, so that point must be passed over.
    w.at("/Player").transform().setPosition(w.at("/SpawnPoints/Point " + std::to_string(from)).transform().position() +
                                            Vec3(0, 0, 12));
    victim->kill(nullptr, false);
    w.seconds(2.05);
    auto* replacement = w.liveEnemies().back();
    EXPECT_NE(pointOf(replacement), from);
    EXPECT_GT(glm::distance(replacement->transform().position(), w.at("/Player").transform().position()), 30.0f);
}

TEST(Replacements, EnemyPlacedByHandIsReplacedAtTheCurrentCounter) {
    PlayLayout layout;
    layout.targets = {10};
    PlayWorld w(layout);
    w.load("GamePlay");
    w.seconds(2.05);
    // Created straight from the template and not by the spawner, so it has been given no spawn
    // point and its number stays 0.
    sf::GameObject& placed =
        w.engine().instantiate(*w.content().findTemplate("robot_0"), {0, 0, 0}, sf::Quat(1, 0, 0, 0));
    ASSERT_EQ(placed.getComponent<game::SpawnLocation>()->spawnIndex, 0);
    placed.getComponent<sf::CharacterDamageReceiver>()->kill(nullptr, false);
    w.seconds(2.05);
    EXPECT_EQ(pointOf(w.liveEnemies().back()), 0);  // the counter starts at point 0
    EXPECT_EQ(PlayWorld::intField(w.gm(), "spawnCounter"), 1);
}

// The player within 30 units of every point: the replacement comes at the farthest point.
TEST(Replacements, PlayerNearEveryPointGetsOneAtTheFarthest) {
    PlayLayout layout;
    layout.targets = {10};
    // Seen from the origin the points lie at 4, 4, 6, 6, about 11.3 and about 20.6 units, all
    // within 30. The farthest is number 5, the last point, which the first wave does not use, so
    // finding it there identifies the replacement.
    layout.spawnPoints = {{-4, 0, 0}, {4, 0, 0}, {0, 0, 6}, {0, 0, -6}, {8, 0, 8}, {20, 0, 5}};
    PlayWorld w(layout);
    w.load("GamePlay");
    w.seconds(2.05);
    w.at("/Player").transform().setPosition({0, 0, 0});
    w.liveEnemies().front()->kill(nullptr, false);
    w.seconds(2.05);
    ASSERT_EQ(w.liveEnemies().size(), 3u);
    EXPECT_EQ(pointOf(w.liveEnemies().back()), 5);
}

// The counter grows past the last point; the points are then used again from the first.
TEST(Replacements, CounterPastTheLastPointStartsOverAtTheFirst) {
    PlayLayout layout;
    layout.targets = {10};
    PlayWorld w(layout);
    w.load("GamePlay");
    w.seconds(2.05);
    // The counter is set through the type's field table, which saves the test from spawning its
    // way up to the end of the points.
    const sf::FieldInfo* counter = w.gm().type().field("spawnCounter");
    ASSERT_TRUE(counter->set(w.gm(), 6));  // six points: one past the last
    sf::GameObject& placed =
        w.engine().instantiate(*w.content().findTemplate("robot_0"), {0, 0, 0}, sf::Quat(1, 0, 0, 0));
    placed.getComponent<sf::CharacterDamageReceiver>()->kill(nullptr, false);
    w.seconds(2.05);
    EXPECT_EQ(pointOf(w.liveEnemies().back()), 0);
    // The counter goes on from the wrapped point, 0 + 1, and not from the 6 it was set to.
    EXPECT_EQ(PlayWorld::intField(w.gm(), "spawnCounter"), 1);
}

TEST(Replacements, RespawnGateStopsThem) {
    PlayLayout layout;
    layout.targets = {10};
    layout.num = 3;  // not below the wave size: no replacements
    PlayWorld w(layout);
    w.load("GamePlay");
    w.seconds(2.05);
    w.killAll();
    // Longer than the 2.05 seconds after which the other tests find a replacement, so an empty
    // field means none is coming.
    w.seconds(3.0);
    EXPECT_TRUE(w.liveEnemies().empty());
    EXPECT_EQ(w.spawned(), 3);
}

TEST(Headshots, ThePlayersHeadshotKillsCountTwiceInTheLifetimeTotal) {
    PlayLayout layout;
    layout.targets = {10};
    PlayWorld w(layout);
    w.load("GamePlay");
    w.seconds(2.05);
    // Kept as a copy, so the indices still name the same three enemies after some of them have
    // been killed.
    auto wave = w.liveEnemies();
    sf::GameObject& player = w.at("/Player");
    // Close enough: a headshot (the kill report adds one kill, the headshot one more).
    player.transform().setPosition(wave[0]->transform().position() + Vec3(0, 0, 10));
    wave[0]->kill(&player, true);
    EXPECT_EQ(w.gm().headshootcount, 1);
    EXPECT_EQ(w.store().getInt("headshots"), 1);
    EXPECT_EQ(w.store().getInt("totalkills"), 2);
    EXPECT_TRUE(w.active("/Canvas/HeadshotImage"));
    EXPECT_TRUE(w.soundStarts("headshot") > 0);
    // Too far, or not on the head, or not the player's: an ordinary kill.
    player.transform().setPosition(wave[1]->transform().position() + Vec3(0, 0, 20));
    // Flagged as a headshot, but from 20 units, while the one from 10 counted: the limit lies
    // somewhere between.
    wave[1]->kill(&player, true);
    player.transform().setPosition(wave[2]->transform().position() + Vec3(0, 0, 5));
    // Near enough at 5 units but without the headshot flag, so distance alone does not make a
    // headshot.
    wave[2]->kill(&player, false);
    EXPECT_EQ(w.gm().headshootcount, 1);
    EXPECT_EQ(w.store().getInt("headshots"), 1);
    // The headshot gave 2 and the two ordinary kills 1 each.
    EXPECT_EQ(w.store().getInt("totalkills"), 4);
    // Every kill pays the same bounty.
    EXPECT_EQ(w.store().getInt("totalGolds"), 200 + 3 * 50);
}

}  // namespace
}  // namespace play_test
