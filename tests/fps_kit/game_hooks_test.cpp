// The level play on the kit's hooks, in the real play scene: a reload shows the indicator and plays
// a reload sound, a head hit plays the hurt sound and shows the headshot picture, a headshot kill
// counts, auto-shoot follows the level's switch, and a friendly bot takes no shot of the player.
#include <gtest/gtest.h>

#include "app/game.h"
#include "audio/audio_system.h"
#include "engine/gameplay_hooks.h"
#include "engine/input.h"
#include "engine/temp_folder.h"
#include "game/play/game_manager.h"
#include "game/play/ui_manager.h"
#include "kits/fps/body_part_damage_receiver.h"
#include "kits/fps/character_damage_receiver.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/fps_weapon.h"
#include "kits/fps/gameplay_hooks_install.h"
#include "kits/fps/player_shot.h"
#include "kits/fps/weapon_inventory.h"

namespace kit_test {
namespace {

using namespace sf;

// Runs the whole game without a window loop of its own: it loads the play scene, steps frames at
// 60 per second and offers shortcuts to the weapon in hand, the fighters and the sounds started.
// Tests set the input state or call the hooks directly, step some frames and then read the
// interface, the counters and the store. Input and audio are reached through global accessors, so
// the constructor resets them and nothing carries over from an earlier test. The folder is
// declared before the game and so is removed after the game is gone.
class PlayScene {
public:
    PlayScene() {
        GameOptions opts;
        // A fresh folder means an empty store, which lets a test expect exact saved counts.
        opts.dataDir = dir_.path();
        opts.echoLog = false;
        std::vector<std::string> errors;
        game_ = std::make_unique<Game>(opts, errors);
        for (auto& e : errors) ADD_FAILURE() << e;
        input() = InputState{};
        audio().clearRecord();
    }
    Game& game() { return *game_; }
    // A failed assertion here leaves only this function, not the test that called it. The frames
    // that follow give the scene time to start up.
    void load(const std::string& scene) {
        ASSERT_TRUE(game_->engine().loadScene(scene));
        seconds(0.1);
    }
    void seconds(double s) {
        // Rounds to whole frames: 0.1 s gives 6 and 2.1 s gives 126. The input frame is closed
        // after the game has read it, so the order of the two calls matters.
        for (int i = static_cast<int>(s * 60 + 0.5); i > 0; --i) {
            game_->frame(1.0f / 60);
            input().endFrame();
        }
    }
    // Looks through the sounds recorded since the last clearRecord(), so clear it just before the
    // action under test.
    bool started(const std::string& prefix) const {
        for (auto& s : audio().started())
            if (s.starts_with(prefix)) return true;
        return false;
    }
    // Needs a weapon in hand: current() is null while a switch is under way.
    FpsWeapon& weaponInHand() {
        WeaponInventory* inv = findPlayer()->getComponent<WeaponInventory>();
        return *inv->current();
    }
    std::vector<CharacterDamageReceiver*> fighters() {
        std::vector<CharacterDamageReceiver*> out;
        // The engine filters by the registered type, which is what makes the static cast below
        // valid.
        for (Component* c : game_->engine().liveComponents(registry().of<CharacterDamageReceiver>()))
            out.push_back(static_cast<CharacterDamageReceiver*>(c));
        return out;
    }

private:
    TempFolder dir_{"steelfall-kit"};
    std::unique_ptr<Game> game_;
};

TEST(KitHooks, AReloadShowsTheIndicatorAndPlaysAReloadSound) {
    PlayScene s;
    s.load("GamePlay");
    // Checked before use, as both pointers are followed further down.
    ASSERT_TRUE(game::UIManager::instance && game::UIManager::instance->_reloading);
    FpsWeapon& gun = s.weaponInHand();
    gun.ammo = 1;
    // Drops the sounds of loading, so that a match below comes from this reload.
    audio().clearRecord();
    // Held for exactly one frame, like a short press.
    input().setHeld(Action::Reload, true);
    s.seconds(1.0 / 60);
    input().setHeld(Action::Reload, false);
    EXPECT_TRUE(gun.reloading);
    EXPECT_TRUE(game::UIManager::instance->_reloading->activeSelf());
    EXPECT_TRUE(s.started("reload"));
}

TEST(KitHooks, AHeadshotKillCountsAndAHeadHitShowsThePicture) {
    PlayScene s;
    s.load("GamePlay");
    s.seconds(2.1);
    auto fighters = s.fighters();
    ASSERT_FALSE(fighters.empty());
    CharacterDamageReceiver& f = *fighters.front();
    ASSERT_NE(f.headPart(), nullptr) << "the fighter templates carry a head part";
    GameObject& player = findPlayer()->gameObject();
    f.transform().setPosition(player.transform().position() + player.transform().forward() * 6.0f);
    game::GameManager& gm = *game::GameManager::instance;
    audio().clearRecord();
    // A weapon's head hit: the base damage rule, the hurt sound on the manager's object, the picture.
    Shot shot;
    // A base damage of 10 is expected to kill because it is delivered to the head part and goes
    // through that part's own rule.
    shot.hit = playerHit(10, &player, f.headPart()->transform().position());
    shot.weapon = &s.weaponInHand();
    deliverPlayerShot(shot, f.headPart()->gameObject());
    EXPECT_TRUE(f.dead);
    EXPECT_TRUE(gm.headshootimage->activeSelf());
    EXPECT_TRUE(s.started(gm.HurtSound->name));
    // The kill is counted twice over, in the running level and in the saved store, and both start
    // from zero here.
    EXPECT_EQ(gm.headshootcount, 1);
    EXPECT_EQ(s.game().store().getInt("headshots"), 1);
}

TEST(KitHooks, AutoFireFollowsTheLevelsSwitch) {
    PlayScene s;
    s.load("GamePlay");
    s.seconds(2.1);
    game::GameManager& gm = *game::GameManager::instance;
    GameObject& player = findPlayer()->gameObject();
    CharacterDamageReceiver& f = *s.fighters().front();
    // Straight ahead of the weapon, at the height of the auto-fire line.
    f.transform().setPosition(player.transform().position() + player.transform().forward() * 8.0f);
    FpsWeapon& gun = s.weaponInHand();
    int requests = 0;
    // Counts requests to fire and not shots, since the weapon's own rate of fire limits how many
    // requests become shots.
    gun.fireRequested.add([&](FpsWeapon&) { ++requests; });
    gm.autoShootEnabled = false;
    s.seconds(0.25);
    EXPECT_EQ(requests, 0);
    gm.autoShootEnabled = true;
    s.seconds(0.25);
    // A quarter second is 15 frames with about one request in each; 14 leaves room for one frame
    // in which the switch takes effect.
    EXPECT_GE(requests, 14);
    EXPECT_GE(gun.shotsFired, 1);
}

// The team match's bot set-up, on a fighter of a classic level.
void addBot(GameObject& o, bool isFriend) {
    // The bot type is looked up by name and its field set through the registry, so the test needs
    // no header for it. set() reports failure by its result, hence the assertion.
    const TypeInfo& bot = *registry().find("MultiplayerCustom");
    Component* c = o.addComponent(bot);
    ASSERT_TRUE(bot.field("IsFriend")->set(*c, Value(isFriend)));
}

TEST(KitHooks, NoShotOfThePlayerHurtsAFighterOfThePlayersTeam) {
    PlayScene s;
    s.load("GamePlay");
    s.seconds(2.1);
    auto fighters = s.fighters();
    ASSERT_GE(fighters.size(), 2u);
    addBot(fighters[0]->gameObject(), true);
    // The opponent is the control: the same damage by the same route must hurt it, or the
    // untouched friend would prove nothing.
    addBot(fighters[1]->gameObject(), false);
    std::string err;
    for (CharacterDamageReceiver* f : {fighters[0], fighters[1]}) {
        ASSERT_NE(f->headPart(), nullptr);
        // Both hits go to the head part, so the team check has to work for body parts as well as
        // for the fighter itself.
        ASSERT_TRUE(gameplayHooks().damage(f->headPart()->gameObject(), 30, false, err)) << err;
    }
    EXPECT_FLOAT_EQ(fighters[0]->hitPoints, fighters[0]->initialHitPoints);
    EXPECT_LT(fighters[1]->hitPoints, fighters[1]->initialHitPoints);
}

}  // namespace
}  // namespace kit_test
