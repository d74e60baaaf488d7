// Pause and resume, restart, next level, back to the menu, and the scene-loading routine.
#include "game/menus/scene_loading.h"
#include "play_world.h"

namespace play_test {
namespace {

// Runs frames until the active scene is `name` (an asynchronous load takes a few frames).
bool reaches(PlayWorld& w, const std::string& name, int frames = 20) {
    // The frame limit turns a load that does not finish into a false result instead of an endless
    // loop. If the scene already has this name no frame runs, so this cannot detect a reload of
    // the same scene.
    for (int i = 0; i < frames && sf::engine().scene().name() != name; ++i) w.frame();
    return sf::engine().scene().name() == name;
}

TEST(Pause, HoldsTheGameAndResumeGivesItBack) {
    PlayWorld w;
    w.load("GamePlay");
    w.seconds(1.0);
    w.ui().Pause();
    EXPECT_TRUE(w.active("/Canvas/Pause"));
    EXPECT_FALSE(w.active("/Canvas/Controls"));
    EXPECT_FALSE(w.active("/Canvas/Crosshair"));
    EXPECT_TRUE(w.active("/FxCamera"));
    EXPECT_FLOAT_EQ(sf::engine().time().timeScale, 0.0f);
    EXPECT_FLOAT_EQ(sf::audio().globalVolume(), 0.0f);
    EXPECT_TRUE(w.soundStarts("click") > 0);
    // One second has been played, and these three paused seconds must not bring the first wave
    // closer.
    w.seconds(3.0);
    EXPECT_EQ(w.spawned(), 0);  // the first wave waits in game time

    w.ui().Resume();
    EXPECT_FALSE(w.active("/Canvas/Pause"));
    EXPECT_TRUE(w.active("/Canvas/Controls"));
    EXPECT_TRUE(w.active("/Canvas/Crosshair"));
    EXPECT_FALSE(w.active("/FxCamera"));
    EXPECT_FLOAT_EQ(sf::engine().time().timeScale, 1.0f);
    EXPECT_FLOAT_EQ(sf::audio().globalVolume(), 1.0f);
    // Game time is now 1.9 s and no enemy is out; at 2.1 s the first three are.
    w.seconds(0.9);
    EXPECT_EQ(w.spawned(), 0);
    w.seconds(0.2);
    EXPECT_EQ(w.spawned(), 3);
}

TEST(Pause, DeviceControlTogglesItButNotOverTheLossDialog) {
    PlayWorld w;
    w.load("GamePlay");
    // The control is held for one frame per press, so one press stands for one toggle.
    auto press = [&] {
        sf::input().setHeld(sf::Action::Pause, true);
        w.frame();
        sf::input().setHeld(sf::Action::Pause, false);
    };
    press();
    EXPECT_TRUE(w.active("/Canvas/Pause"));
    press();
    EXPECT_FALSE(w.active("/Canvas/Pause"));
    w.ui().timeover();
    EXPECT_TRUE(w.active("/Canvas/Lose"));
    EXPECT_FLOAT_EQ(sf::engine().time().timeScale, 0.0f);
    // The second press closed the pause dialog, so this one would open it again if the loss dialog
    // did not stand in the way.
    press();
    EXPECT_FALSE(w.active("/Canvas/Pause"));
}

TEST(Restart, ReplaysTheSameLevelAfresh) {
    PlayWorld w;
    // Stored levels count from 0, so 2 is the object named Level 3.
    w.store().setInt("CurrentLevel_2", 2);
    w.load("GamePlay2");
    w.on<sf::FpsPlayer>("/Player").kill();
    // The loss dialog does not come up at the moment of death, so the test waits before asserting
    // it.
    w.seconds(2.6);
    ASSERT_TRUE(w.active("/Canvas/Lose"));
    // The whole store is copied here and compared at the end: a restart may not change any entry.
    const auto before = w.store().entries();
    // The scene's name is the same before and after, so the old manager's reference going empty is
    // what proves the reload.
    sf::Ref<game::GameManager> old = game::GameManager::instance;
    w.ui().Restart();
    w.frame();  // the reload happens at the end of the frame, then the new scene starts
    w.frame();
    EXPECT_EQ(sf::engine().scene().name(), "GamePlay2");
    EXPECT_FALSE(old);  // the old scene's manager is gone
    EXPECT_TRUE(game::GameManager::instance);
    EXPECT_FLOAT_EQ(sf::engine().time().timeScale, 1.0f);
    EXPECT_FLOAT_EQ(sf::audio().globalVolume(), 1.0f);
    EXPECT_TRUE(w.active("/Levels/Level 3"));
    EXPECT_FALSE(w.active("/Canvas/Lose"));
    EXPECT_EQ(w.store().entries(), before);
}

TEST(NextLevel, RaisesTheKeyOfTheModeAndReloadsTheScene) {
    // Each mode has its own key. Both start at 3, and just the one of the current mode may rise to
    // 4, which then shows Level 5.
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        PlayWorld w;
        w.store().setInt("ModeSelection", mode);
        w.store().setInt("CurrentLevel_2", 3);
        w.store().setInt("CurrentLevel_2_zombie", 3);
        w.load("GamePlay2");
        w.ui().NextLevel();
        EXPECT_EQ(w.store().getInt(mode ? "CurrentLevel_2_zombie" : "CurrentLevel_2"), 4);
        EXPECT_EQ(w.store().getInt(mode ? "CurrentLevel_2" : "CurrentLevel_2_zombie"), 3);
        // The field holds the name of the scene to load, not an operation.
        EXPECT_EQ(PlayWorld::field(w.ui(), "asyncOperation"), sf::Value(std::string("GamePlay2")));
        sf::Ref<game::GameManager> old = game::GameManager::instance;
        // Waiting for the name would succeed at once here, so the loop waits until the old manager
        // is gone.
        for (int i = 0; i < 20 && old; ++i) w.frame();
        ASSERT_FALSE(old);  // the scene was loaded again
        EXPECT_EQ(sf::engine().scene().name(), "GamePlay2");
        EXPECT_TRUE(w.active("/Levels/Level 5"));
        EXPECT_FALSE(w.soundStarts("click") > 0);
    }
}

TEST(NextLevel, FromTheLastLevelGoesToTheMainMenu) {
    PlayLayout layout;
    // Three targets make three levels, numbered 0 to 2, so the stored 2 is the last one and must
    // not be raised.
    layout.targets = {2, 2, 2};
    PlayWorld w(layout);
    w.store().setInt("CurrentLevel", 2);
    w.load("GamePlay");
    w.ui().NextLevel();
    EXPECT_EQ(w.store().getInt("CurrentLevel"), 2);
    EXPECT_TRUE(reaches(w, "MainMenu"));
}

TEST(Menu, LoadsTheMainMenuEvenWithGameTimeStopped) {
    PlayWorld w;
    w.load("GamePlay");
    // Loading must not depend on game time, or the menu could not be reached from a stopped level.
    w.gm().stopTime();
    w.ui().Menu();
    EXPECT_TRUE(w.soundStarts("click") > 0);
    EXPECT_TRUE(reaches(w, "MainMenu"));
    EXPECT_NE(game::playerPreferenceManagerScript::instance, nullptr);
}

// An owner of the loading routine with a dialog and a bar, as the selection screens have.
class LoadingOwner : public sf::Behaviour {
public:
    sf::Ref<sf::GameObject> LoadingDailog;
    std::shared_ptr<sf::AsyncOperation> asyncLevelLoad;
    sf::Ref<sf::Image> LoadingFiller;

    // The name is taken by value and moved on, so the routine does not depend on the caller's
    // string while it runs over several frames.
    sf::Routine Loading(std::string LevelName) { return loader_.Loading(std::move(LevelName)); }
    void fixedUpdate() override { loader_.progressStep(); }

private:
    // The loader works on the owner's own fields, so a dialog or bar assigned later is seen, and
    // the operation it starts appears in asyncLevelLoad. This setting has a missing bar logged.
    game::SceneLoading loader_{&LoadingDailog, asyncLevelLoad, &LoadingFiller, game::SceneLoading::MissingBar::Logged};
};

void registerLoadingOwner() {
    sf::registry().group("LoadingOwnerForTests",
                         [](sf::TypeRegistry& r) { r.add<LoadingOwner, sf::Behaviour>("LoadingOwnerForTests"); });
}

TEST(SceneLoading, ShowsTheDialogAndFollowsTheProgress) {
    PlayWorld w;
    w.load("MainMenu");
    registerLoadingOwner();
    sf::GameObject& dialog = w.engine().createObject("Dialog");
    dialog.setActive(false);
    sf::GameObject& barObj = w.engine().createObject("Bar");
    auto& bar = barObj.addComponent<sf::Image>();
    // A recognisable fill shows that the bar stays untouched until a load exists.
    bar.setFillAmount(0.3f);
    auto& owner = w.engine().createObject("Owner").addComponent<LoadingOwner>();
    owner.LoadingDailog = &dialog;
    owner.LoadingFiller = &bar;

    w.seconds(0.1);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.3f);  // no load yet: the bar is left alone

    // The routine's first part runs inside this call, so the dialog is up before any frame.
    owner.startRoutine(owner.Loading("GamePlay3"));
    EXPECT_TRUE(dialog.activeSelf());
    w.frame();
    w.frame();
    EXPECT_GT(bar.fillAmount(), 0.0f);
    EXPECT_FLOAT_EQ(bar.fillAmount(), owner.asyncLevelLoad->progress);
    // Holding the first operation keeps it alive, so the comparison below is between two different
    // live objects.
    auto first = owner.asyncLevelLoad;
    // The second load takes the owner's field but does not cancel the first; both are still
    // pending.
    owner.startRoutine(owner.Loading("GamePlay3"));  // a second press starts a second load
    EXPECT_NE(owner.asyncLevelLoad, first);
    EXPECT_EQ(sf::engine().asyncLoads().size(), 2u);
    EXPECT_TRUE(reaches(w, "GamePlay3"));
}

TEST(SceneLoading, MissingBarIsLoggedWhenTheOwnerGuardsIt) {
    PlayWorld w;
    w.load("MainMenu");
    registerLoadingOwner();
    // This owner has neither dialog nor bar. Nothing is logged while no load runs, and after the
    // start one frame is enough for the message. The scene must load all the same.
    auto& owner = w.engine().createObject("Owner").addComponent<LoadingOwner>();
    w.seconds(0.1);
    EXPECT_FALSE(w.logged("Async not loaded!"));
    owner.startRoutine(owner.Loading("GamePlay"));
    w.frame();
    EXPECT_TRUE(w.logged("Async not loaded!"));
    EXPECT_TRUE(reaches(w, "GamePlay"));
}

TEST(SceneLoading, UnknownSceneEndsTheRoutine) {
    PlayWorld w;
    w.load("GamePlay");
    w.ui().startRoutine(w.ui().Loading("NoSuchScene"));
    // The routine has already ended when the call returns, without a frame in between, and the
    // current scene stays loaded.
    EXPECT_EQ(w.ui().runningRoutines(), 0u);
    EXPECT_TRUE(w.logged("NoSuchScene"));
    w.seconds(0.2);
    EXPECT_EQ(sf::engine().scene().name(), "GamePlay");
}

}  // namespace
}  // namespace play_test
