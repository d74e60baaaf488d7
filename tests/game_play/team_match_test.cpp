// A team deathmatch on the shipped play scenes, headless: what a bot's and the player's deaths do,
// the respawn clock, the end of the match and the scoreboard. The match scenarios pin the rest.
#include <algorithm>
#include <set>
#include <string>

#include "audio/audio_system.h"
#include "engine/gameplay_hooks.h"
#include "engine/store.h"
#include "game/combat/enemy_health_manager.h"
#include "game/hud/timer_ui.h"
#include "game/platform/fps.h"
#include "game/play/game_manager.h"
#include "game/play/multiplayer_custom.h"
#include "game/play/team_scoreboard.h"
#include "services/analytics.h"
#include "window/window_fixture.h"

namespace tdm_test {
namespace {

using sf::GameObject;
using sf::Vec3;

constexpr float kFrame = 1.0f / 60;

// One match on the shipped content: team deathmatch in `scene`, with the bots standing blind so
// that every death is one the test deals.
struct Match : sf::test::FixtureGame {
    explicit Match(const std::string& scene = "GamePlay", int gunIndex = 0) : FixtureGame("", true, {}) {
        if (!errors.empty()) throw std::runtime_error(errors.front());
        game->store().setInt("ModeSelection", 2);
        game->store().setInt("GunIndex", gunIndex);
        if (!game->launch(scene)) throw std::runtime_error("no scene " + scene);
        frames(2);
        for (sf::Component* c : engine().liveComponents(sf::registry().of<sf::FpsEnemyAI>())) {
            auto* ai = static_cast<sf::FpsEnemyAI*>(c);
            ai->sightRange = 0;
            ai->huntFoes = false;
        }
    }

    // Real seconds, in frames of 1/60 s; the game's time scale decides how much game time passes.
    void seconds(double s) { frames(static_cast<int>(std::lround(s / kFrame))); }

    game::GameManager& gm() { return *game::GameManager::instance; }
    sf::FpsPlayer& player() { return *get<sf::FpsPlayer>("/Player"); }
    GameObject& at(const std::string& path) {
        GameObject* o = find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    bool active(const std::string& path) { return at(path).activeInHierarchy(); }
    std::string textOf(const std::string& path) { return at(path).getComponent<sf::Text>()->text; }

    void kill(const std::string& path) {
        std::string err;
        engine().runInFrame([&] { ASSERT_TRUE(sf::gameplayHooks().kill(&at(path), false, err)) << err; });
    }
    // Objects at the scene's root named `name` (the dead bodies are copies of a template).
    std::vector<GameObject*> roots(const std::string& name) {
        std::vector<GameObject*> out;
        for (const auto& o : engine().scene().roots())
            if (o->name() == name && !o->pendingDestroy()) out.push_back(o.get());
        return out;
    }
};

void expectNear(Vec3 a, Vec3 b) {
    EXPECT_LT(glm::distance(a, b), 1e-3f) << "(" << a.x << ", " << a.y << ", " << a.z << ") is not at (" << b.x << ", "
                                          << b.y << ", " << b.z << ")";
}
float yaw(const GameObject& o) { return o.transform().eulerAngles().y; }

TEST(TeamMatchBot, DeathScoresForTheOtherTeamLeavesABodyAndBringsTheBotBackWhole) {
    struct Case {
        const char* bot;
        const char* body;
        bool friendScores;  // the friendly team's score goes up
    };
    const Case cases[] = {{"/Foe Bot 3", "bot_body_foe", true}, {"/Friend Bot 2", "bot_body_friend", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bot);
        Match m;
        m.seconds(1.2);  // past the second in which the bot reads the game mode
        GameObject& bot = m.at(c.bot);
        auto& receiver = *bot.getComponent<sf::CharacterDamageReceiver>();
        const GameObject& point = *bot.getComponent<game::MultiplayerCustom>()->StartingPos;
        const Vec3 fellAt{3, 0, 5};
        bot.transform().setPosition(fellAt);
        bot.transform().setEulerAngles({0, 45, 0});
        receiver.ApplyDamage(40);
        EXPECT_NEAR(bot.find("HealthBar/Back/Fill")->getComponent<sf::Image>()->fillAmount(), 0.6f, 1e-4f);

        // Not the player's shot: that one would leave a friend unhurt.
        const auto die = [&] { m.engine().runInFrame([&] { receiver.ApplyDamage(500); }); };
        die();
        EXPECT_EQ(m.gm().TDMEnemyDeathCount, c.friendScores ? 1 : 0);
        EXPECT_EQ(m.gm().TDMFriendDeathCount, c.friendScores ? 0 : 1);
        EXPECT_EQ(m.textOf("/Canvas/HUD/TeamMatch/FriendScore"), c.friendScores ? "1" : "0");
        EXPECT_EQ(m.textOf("/Canvas/HUD/TeamMatch/EnemyScore"), c.friendScores ? "0" : "1");

        const auto bodies = m.roots(c.body);
        ASSERT_EQ(bodies.size(), 1u);
        expectNear(bodies[0]->transform().position(), fellAt);
        EXPECT_NEAR(yaw(*bodies[0]), 45, 0.01f);

        EXPECT_FALSE(receiver.dead);
        EXPECT_FLOAT_EQ(receiver.hitPoints, 100);
        expectNear(bot.transform().position(), point.transform().position());
        EXPECT_NEAR(yaw(bot), yaw(point), 0.01f);
        EXPECT_FLOAT_EQ(bot.find("HealthBar/Back/Fill")->getComponent<sf::Image>()->fillAmount(), 1);

        // Still in the match: active, thinking, and it dies again the same way.
        m.seconds(0.5);
        EXPECT_TRUE(bot.activeInHierarchy());
        EXPECT_TRUE(bot.getComponent<sf::FpsEnemyAI>()->enabled());
        die();
        EXPECT_EQ(m.gm().TDMEnemyDeathCount + m.gm().TDMFriendDeathCount, 2);
        EXPECT_EQ(m.roots(c.body).size(), 2u);
    }
}

TEST(TeamMatchPlayer, FirstLifeHasOneHundredFiftyHitPointsAndEveryLaterOneHundred) {
    Match m("GamePlay", 3);
    sf::FpsPlayer& p = m.player();
    const auto bar = [&] { return m.gm().healthbar->fillAmount(); };
    EXPECT_FLOAT_EQ(p.hitPoints, 150);

    // The bar counts against 100: it reads empty while the first life goes on.
    m.engine().runInFrame([&] { p.damage(120, nullptr, false); });
    EXPECT_FLOAT_EQ(p.hitPoints, 30);
    EXPECT_FALSE(p.dead);
    EXPECT_FLOAT_EQ(bar(), 0);

    GameObject& holder = m.at("/Player/DeathViews");
    for (int death = 1; death <= 2; ++death) {
        SCOPED_TRACE(death);
        m.player().gameObject().transform().setPosition({5, 0, 5});
        m.kill("/Player");
        EXPECT_EQ(m.gm().TDMFriendDeathCount, death) << "scored before the wait";
        m.seconds(4.1);
        ASSERT_FALSE(p.dead);
        EXPECT_FLOAT_EQ(p.hitPoints, 100);
        EXPECT_FLOAT_EQ(bar(), 1);
        // Back at the team's start point, the chosen gun in hand.
        const GameObject& start = *m.gm().PlayerTransformTDM;
        expectNear(p.transform().position(), start.transform().position());
        EXPECT_NEAR(yaw(p.gameObject()), yaw(start), 0.01f);
        m.seconds(0.6);
        auto* inventory = p.getComponent<sf::WeaponInventory>();
        EXPECT_EQ(inventory->selected, 4);
        EXPECT_TRUE(inventory->weaponAt(4)->owned);
        EXPECT_TRUE(inventory->weaponAt(4)->droppable);
        // One more death view under the holder each time, where the holder is.
        ASSERT_EQ(holder.childCount(), death);
        for (int i = 0; i < death; ++i) expectNear(holder.child(i)->transform().localPosition(), Vec3(0));
    }
    // A later life ends after 100 of damage, and the bar shows each point of it.
    m.engine().runInFrame([&] { p.damage(60, nullptr, false); });
    EXPECT_NEAR(bar(), 0.4f, 1e-4f);
    m.engine().runInFrame([&] { p.damage(40, nullptr, false); });
    EXPECT_TRUE(p.dead);
}

TEST(TeamMatchPlayer, TheRespawnWaitIsFourSecondsOfRealTimeAtAnyGameSpeed) {
    for (float scale : {0.25f, 2.0f}) {
        SCOPED_TRACE(scale);
        Match m("GamePlay3");
        m.kill("/Player");
        m.engine().time().timeScale = scale;
        m.seconds(3.9);
        EXPECT_TRUE(m.player().dead);
        m.seconds(0.2);
        EXPECT_FALSE(m.player().dead);
        EXPECT_FLOAT_EQ(m.player().hitPoints, 100);
    }
}

TEST(TeamMatchEnd, TheScoresChooseVictoryDefeatOrDrawWithItsSound) {
    struct Case {
        int friendScore, enemyScore;
        const char* shown;
        const char* sound;
        const char* silent;
    };
    const Case cases[] = {
        {3, 1, "Victory", "level_complete", "level_failed"},
        {1, 3, "Defeat", "level_failed", nullptr},
        {2, 2, "Draw", "level_complete", "level_failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Match m("GamePlay2");
        for (int i = 0; i < c.friendScore; ++i) m.gm().TDMEnemyDeath();
        for (int i = 0; i < c.enemyScore; ++i) m.gm().TDMFriendDeath();
        sf::audio().clearRecord();
        m.engine().runInFrame([&] { m.gm().TimeOver(); });
        m.seconds(1.6);
        ASSERT_TRUE(m.active("/Canvas/TDMPanel"));
        for (const char* display : {"Victory", "Defeat", "Draw"})
            EXPECT_EQ(m.active(std::string("/Canvas/TDMPanel/") + display), std::string(display) == c.shown) << display;
        EXPECT_EQ(m.textOf("/Canvas/TDMPanel/friendscore"), " " + std::to_string(c.friendScore));
        EXPECT_EQ(m.textOf("/Canvas/TDMPanel/enemyscore"), " " + std::to_string(c.enemyScore));
        const auto& started = sf::audio().started();
        EXPECT_NE(std::find(started.begin(), started.end(), c.sound), started.end()) << c.sound;
        if (c.silent) {
            EXPECT_EQ(std::find(started.begin(), started.end(), c.silent), started.end()) << c.silent;
        }
    }
}

TEST(TeamMatchEnd, TheMatchEndsOnceWithFiveHundredCoinsAndOneEvent) {
    Match m("GamePlay4");
    const int coinsBefore = m.game->store().getInt("totalGolds");
    sf::analytics().clear();
    m.get<game::TimerUI>("/Canvas/HUD/TeamMatch/Timer")->myTime = 1;
    m.seconds(1.1);
    EXPECT_EQ(m.textOf("/Canvas/HUD/TeamMatch/Timer"), "00 : 00");
    EXPECT_FALSE(m.active("/Canvas/TDMPanel")) << "the panel follows 1.5 s later";
    EXPECT_EQ(m.engine().time().timeScale, 1);
    // The game runs on until then, and a death in those 1.5 s still makes the final score.
    m.engine().runInFrame([&] { m.get<sf::CharacterDamageReceiver>("/Foe Bot 1")->ApplyDamage(500); });
    m.seconds(1.6);
    ASSERT_TRUE(m.active("/Canvas/TDMPanel"));
    EXPECT_EQ(m.engine().time().timeScale, 0);
    EXPECT_EQ(m.textOf("/Canvas/TDMPanel/friendscore"), " 1");
    EXPECT_TRUE(m.active("/Canvas/TDMPanel/Victory"));

    // The expired clock keeps running frames behind the panel; nothing ends twice.
    m.engine().time().timeScale = 1;
    m.seconds(5);
    EXPECT_EQ(m.game->store().getInt("totalGolds"), coinsBefore + 500);
    const auto& events = sf::analytics().names();
    EXPECT_EQ(std::count(events.begin(), events.end(), "TDM Mode"), 1);
}

TEST(TeamScoreboard, CountsKillsAndDeathsPerFighterAndFeedsEachDeathForFourSeconds) {
    Match m;
    m.seconds(1.2);
    auto& board = *game::TeamScoreboard::instance;
    GameObject& foe = m.at("/Foe Bot 1");
    GameObject& friendBot = m.at("/Friend Bot 1");
    const auto member = [&](const GameObject& o) { return board.memberOf(o); };
    ASSERT_NE(member(foe), nullptr);
    const std::string foeName = member(foe)->name, friendName = member(friendBot)->name;

    m.engine().runInFrame([&] { board.recordKill(&m.at("/Player"), foe); });
    m.seconds(1);
    m.engine().runInFrame([&] { board.recordKill(&m.at("/Foe Bot 2"), friendBot); });
    // One of the same team is no kill to its killer's name.
    m.engine().runInFrame([&] { board.recordKill(&m.at("/Foe Bot 2"), m.at("/Foe Bot 3")); });

    EXPECT_EQ(member(m.at("/Player"))->kills, 1);
    EXPECT_EQ(member(foe)->deaths, 1);
    EXPECT_EQ(member(m.at("/Foe Bot 2"))->kills, 1);
    EXPECT_EQ(member(friendBot)->deaths, 1);
    EXPECT_EQ(member(m.at("/Foe Bot 3"))->deaths, 1);
    const std::string killer = member(m.at("/Foe Bot 2"))->name, victim = member(m.at("/Foe Bot 3"))->name;
    EXPECT_EQ(m.textOf("/Canvas/HUD/TeamMatch/Feed 0"), victim + " died");
    EXPECT_EQ(m.textOf("/Canvas/HUD/TeamMatch/Feed 1"), killer + " killed " + friendName);
    EXPECT_EQ(m.textOf("/Canvas/HUD/TeamMatch/Feed 2"), "YOU killed " + foeName);

    // Each line leaves four seconds after it came, counted in real time.
    m.engine().time().timeScale = 0;
    m.seconds(3.1);
    EXPECT_FALSE(m.active("/Canvas/HUD/TeamMatch/Feed 2"));
    EXPECT_TRUE(m.active("/Canvas/HUD/TeamMatch/Feed 0"));
    m.seconds(1);
    EXPECT_FALSE(m.active("/Canvas/HUD/TeamMatch/Feed 0"));
}

TEST(TeamScoreboard, BotNamesOfAMatchAreShortAndAllDifferent) {
    std::set<std::string> names;
    for (int n = 0; n < 10; ++n) {
        const std::string name = game::TeamScoreboard::botName(n);
        EXPECT_LE(name.size(), 6u) << name;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 10u);
}

}  // namespace
}  // namespace tdm_test
