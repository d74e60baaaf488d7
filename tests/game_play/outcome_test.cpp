// Winning and losing a level, the unlock rule and the result events.
#include "game/hud/calculate_time.h"
#include "game/play/play_scenes.h"
#include "game/profile/saved_keys.h"
#include "play_world.h"

namespace play_test {
namespace {

using Outcome = game::GameManager::Outcome;

// A level with a target of one kill, with its single enemy on the field.
void oneKillLevel(PlayWorld& w, const std::string& scene) {
    w.load(scene);
    // Goes just past the first wave at two seconds. The target and the wave size come from the
    // layout the caller built the world with.
    w.seconds(2.05);
}

// Counted from the winning kill, the victory effect comes at 1.5 s, the win dialog at 4.5 s and
// the time stop at 7.5 s. Each is checked 0.05 s before and after, so a changed delay in one step
// also shifts the later ones.
TEST(Win, EffectThenDialogThenStoppedTime) {
    PlayLayout layout;
    layout.targets = {1};
    layout.wave = 1;
    PlayWorld w(layout);
    oneKillLevel(w, "GamePlay");
    ASSERT_TRUE(sf::engine().scene().find("/Clock")->getComponent<game::CalculateTime>()->starttime);
    w.killAll();
    EXPECT_FALSE(game::CalculateTime::instance->starttime);  // the level clock stops at the winning kill

    w.seconds(1.45);
    EXPECT_FALSE(w.active("/Canvas/Victory"));
    EXPECT_FLOAT_EQ(sf::audio().globalVolume(), 1.0f);
    w.seconds(0.1);
    EXPECT_TRUE(w.active("/Canvas/Victory"));
    EXPECT_TRUE(w.active("/Canvas/VictorySound"));
    EXPECT_FALSE(w.active("/Canvas/Crosshair"));
    // Sound is muted together with the victory effect, three seconds before the dialog; just
    // before the effect the volume was still 1.
    EXPECT_FLOAT_EQ(sf::audio().globalVolume(), 0.0f);

    w.seconds(2.9);
    EXPECT_FALSE(w.active("/Canvas/Win"));
    w.seconds(0.1);
    EXPECT_TRUE(w.active("/Canvas/Win"));
    EXPECT_FALSE(w.active("/Canvas/Victory"));
    EXPECT_TRUE(w.active("/Canvas/LevelComplete"));
    EXPECT_TRUE(w.active("/Canvas/Reward"));
    EXPECT_FALSE(w.active("/Canvas/Controls"));
    EXPECT_TRUE(w.active("/FxCamera"));
    EXPECT_EQ(w.textOf("/Canvas/Win/Score"), "450");
    EXPECT_EQ(w.textOf("/Canvas/Win/KillsDone"), "1");
    EXPECT_EQ(w.textOf("/Canvas/Win/Heads"), "0");
    // Level 0 was the newest one open, so winning it raises the count from 0 to 1.
    EXPECT_EQ(w.store().getInt("UnlockedLevels"), 1);
    EXPECT_EQ(w.events(), (std::vector<std::string>{"CM-Level 0", "CM-Level Completed 0"}));

    w.seconds(2.9);
    EXPECT_FLOAT_EQ(sf::engine().time().timeScale, 1.0f);
    w.seconds(0.1);
    EXPECT_FLOAT_EQ(sf::engine().time().timeScale, 0.0f);
}

// Calls UnlockLevel directly, without playing a level. The count goes up only when the current
// level equals it, and the other mode's count in the same scene must stay as it was.
TEST(Win, UnlocksOnlyTheNewestLevelOfItsOwnMode) {
    struct Case {
        const char* scene;
        int mode, current, unlocked;
        const char* unlockedKey;
        int want;
    };
    // Current 3 with 3 unlocked gives 4, while replaying level 1 with 3 unlocked leaves 3. The
    // remaining rows repeat the first case for a zombie key and for a count of 0.
    const Case cases[] = {
        {"GamePlay", 0, 3, 3, "UnlockedLevels", 4},
        {"GamePlay", 0, 1, 3, "UnlockedLevels", 3},
        {"GamePlay2", 1, 3, 3, "UnlockedLevels_2_zombie", 4},
        {"GamePlay4", 0, 0, 0, "UnlockedLevels_4", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.unlockedKey);
        PlayWorld w;
        // Rows count from 0 but the key functions count scenes from 1, hence the row + 1 below.
        const int row = game::playSceneIndex(c.scene);
        w.store().setInt("ModeSelection", c.mode);
        w.store().setInt(game::savedKey::currentLevelKey(row + 1, game::gameModeOf(c.mode)), c.current);
        w.store().setInt(c.unlockedKey, c.unlocked);
        // One minus the mode swaps classic (0) and zombie (1). It has no meaning for mode 2, so
        // the table must keep to those two.
        const std::string otherModesKey = game::savedKey::unlockedLevelsKey(row + 1, game::gameModeOf(1 - c.mode));
        w.store().setInt(otherModesKey, 3);
        w.load(c.scene);
        w.gm().UnlockLevel();
        EXPECT_EQ(w.store().getInt(c.unlockedKey), c.want);
        EXPECT_EQ(w.store().getInt(otherModesKey), 3);
    }
}

// The scene index picks the prefix, and the level number is appended as given, counted from 0. The
// three lists follow the order of kPlayScenes, so reordering that table means reordering them too.
TEST(Analytics, EventNamesOfEveryPlayScene) {
    const char* started[] = {"CM-Level 5", "CC-Level 5", "JR-Level 5", "CH-Level 5"};
    const char* won[] = {"CM-Level Completed 5", "CC-Level Completed 5", "JR-Level Completed 5",
                         "CH-Level Completed 5"};
    const char* lost[] = {"CM-Level Failed 5", "CC-Level Failed 5", "JR-Level Failed 5", "CH-Level Failed 5"};
    for (int i = 0; i < game::kPlaySceneCount; ++i) {
        EXPECT_EQ(game::levelEventName(i, 5), started[i]);
        EXPECT_EQ(game::levelResultEventName(i, true, 5), won[i]);
        EXPECT_EQ(game::levelResultEventName(i, false, 5), lost[i]);
        EXPECT_EQ(game::playSceneIndex(game::kPlayScenes[i].scene), i);
    }
    EXPECT_EQ(game::playSceneIndex("MainMenu"), -1);
    // The first scene's keys carry no number. Later scenes add theirs, and the zombie suffix comes
    // after it, as in "UnlockedLevels_4_zombie".
    EXPECT_EQ(game::savedKey::currentLevelKey(1, game::GameMode::Classic), "CurrentLevel");
    EXPECT_EQ(game::savedKey::unlockedLevelsKey(4, game::GameMode::Zombie), "UnlockedLevels_4_zombie");
}

// The dialog is absent at 2.4 s and up at 2.55 s. Unlike a win, where time runs on for three
// seconds behind the dialog, a loss has stopped time and sound by then.
TEST(Loss, TwoAndAHalfSecondsAfterThePlayersDeath) {
    PlayWorld w;
    w.store().setInt("CurrentLevel_4", 5);
    w.load("GamePlay4");
    w.seconds(2.05);
    // Forgets the level start event, so that the failure is the only one left to compare.
    sf::analytics().clear();
    // Read after the load, because a fresh profile receives its coins there.
    const int coins = w.store().getInt("totalGolds");
    w.on<sf::FpsPlayer>("/Player").damage(150, nullptr, false);
    EXPECT_TRUE(w.on<sf::FpsPlayer>("/Player").dead);
    w.seconds(2.4);
    EXPECT_FALSE(w.active("/Canvas/Lose"));
    w.seconds(0.15);
    EXPECT_TRUE(w.active("/Canvas/Lose"));
    EXPECT_TRUE(w.active("/Canvas/LevelFailed"));
    EXPECT_FALSE(w.active("/Canvas/Controls"));
    EXPECT_FALSE(w.active("/Canvas/Crosshair"));
    EXPECT_TRUE(w.active("/FxCamera"));
    EXPECT_FLOAT_EQ(sf::engine().time().timeScale, 0.0f);
    EXPECT_FLOAT_EQ(sf::audio().globalVolume(), 0.0f);
    EXPECT_EQ(w.events(), std::vector<std::string>{"CH-Level Failed 5"});
    // A loss pays nothing and unlocks nothing.
    EXPECT_EQ(w.store().getInt("totalGolds"), coins);
    EXPECT_EQ(w.store().getInt("UnlockedLevels_4"), 0);
    // Calling it again changes nothing: one dialog, one event.
    w.gm().LoseLevel();
    EXPECT_EQ(w.events().size(), 1u);
}

TEST(Loss, NoneInTeamDeathmatch) {
    PlayWorld w;
    w.store().setInt("ModeSelection", 2);
    w.load("GamePlay");
    w.on<sf::FpsPlayer>("/Player").kill();
    // Three seconds is past the 2.5 s at which a classic or zombie level would show the loss.
    w.seconds(3.0);
    EXPECT_FALSE(w.active("/Canvas/Lose"));
    EXPECT_FLOAT_EQ(sf::engine().time().timeScale, 1.0f);
}

// Whichever comes first, the winning kill or the player's death, decides the level.
TEST(Outcome, DeathDuringTheWinSequenceKeepsTheWin) {
    PlayLayout layout;
    layout.targets = {1};
    layout.wave = 1;
    PlayWorld w(layout);
    oneKillLevel(w, "GamePlay");
    w.killAll();
    // The death falls before the victory effect at 1.5 s, and its own 2.5 s delay runs out before
    // the win dialog at 4.5 s. A loss that ignored the earlier win would therefore get in first.
    w.seconds(0.5);
    w.on<sf::FpsPlayer>("/Player").kill();
    w.seconds(5.0);
    EXPECT_EQ(w.gm().outcome(), Outcome::Won);
    EXPECT_TRUE(w.active("/Canvas/Win"));
    EXPECT_FALSE(w.active("/Canvas/Lose"));
    EXPECT_EQ(w.events(), (std::vector<std::string>{"CM-Level 0", "CM-Level Completed 0"}));
    EXPECT_EQ(w.store().getInt("UnlockedLevels"), 1);
}

// The kill comes one second after the death, while the loss dialog is still 1.5 s away. The level
// must therefore count as decided at the death itself, not when the dialog opens.
TEST(Outcome, KillAfterThePlayersDeathDoesNotWin) {
    PlayLayout layout;
    layout.targets = {1};
    layout.wave = 1;
    PlayWorld w(layout);
    oneKillLevel(w, "GamePlay");
    w.on<sf::FpsPlayer>("/Player").kill();
    w.seconds(1.0);
    w.killAll();  // a grenade thrown before the death, say
    w.seconds(5.0);
    EXPECT_EQ(w.gm().outcome(), Outcome::Lost);
    EXPECT_TRUE(w.active("/Canvas/Lose"));
    EXPECT_FALSE(w.active("/Canvas/Victory"));
    EXPECT_FALSE(w.active("/Canvas/Win"));
    EXPECT_EQ(w.events(), (std::vector<std::string>{"CM-Level 0", "CM-Level Failed 0"}));
    EXPECT_EQ(w.store().getInt("UnlockedLevels"), 0);
}

TEST(Cursor, StaysFreeDuringPlay) {
    PlayWorld w;
    w.load("GamePlay");
    // The state is overwritten after the load, so freeing the cursor once at level start would not
    // be enough to pass.
    sf::engine().cursor() = {false, true};
    w.seconds(0.05);
    EXPECT_TRUE(sf::engine().cursor().visible);
    EXPECT_FALSE(sf::engine().cursor().locked);
}

}  // namespace
}  // namespace play_test
