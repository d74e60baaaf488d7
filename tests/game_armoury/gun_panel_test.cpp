// The in-level weapon panel and the auto-shoot switch: which guns it offers, the frozen level while
// it is open, the switch it asks for, and the setting that carries over.
#include "armoury_fixture.h"
#include "engine/widgets.h"
#include "game/armoury/auto_firing.h"
#include "game/armoury/game_play_gun_selection.h"
#include "game/play/game_manager.h"
#include "kits/fps/weapon_inventory.h"

namespace sf::test {
namespace {

using game::GameManager;
using game::GamePlayGunSelection;

// Builds a small level around the weapon panel, then opens it, chooses or closes, and reads back
// what changed. The fixture wires a manager with a crosshair, a player carrying twelve weapons and
// a panel of ten gun buttons. Opening shows the panel, hides the crosshair and sets the time scale
// to 0, and both ways out undo this. Stored keys decide which buttons show, and a chosen slot
// number goes to the inventory. The last test sets the auto-shoot switch directly and through a
// toggle, and follows it into the store, the manager and the weapon's hook.
class GunPanelTest : public ArmouryTest {
protected:
    GunPanelTest() {
        // The level play is only needed for its crosshair and its auto-shoot switch.
        GameObject& level = dormant("GameManager");
        // The manager's object stays inactive in these tests, so its instance is assigned by hand
        // on the next line.
        gm = &level.addComponent<GameManager>();
        GameManager::instance = gm;
        crosshair = &engine().createObject("Crosshair");
        gm->crosshair = crosshair;

        GameObject& player = dormant("Player");
        inventory = &player.addComponent<WeaponInventory>();
        // Gun k sits in slot k + 1, so the ten guns fill slots 1 to 10 of these twelve. The list
        // and the start slot are set while the player is inactive, so they are in place when it is
        // activated.
        for (int i = 0; i < 12; ++i) {
            GameObject& w = dormant("Weapon " + std::to_string(i), &player);
            inventory->weapons.push_back(&w.addComponent<FpsWeapon>());
        }
        inventory->startWeaponOffset = 1;  // gun 0 in hand when the level starts
        player.setActive(true);

        panel = &dormant("GunPanel");
        GameObject& o = engine().createObject("GunSelection");
        selection = &o.addComponent<GamePlayGunSelection>();
        selection->gunselectionpanel = panel;
        selection->weaponInventory = inventory;
        for (int k = 0; k < 10; ++k) {
            buttons.push_back(&engine().createObject("Gun " + std::to_string(k), panel));
            selection->guns.push_back(buttons.back());
        }
        engine().runFrame(1 / 60.f);
    }

    // Reads each button's own flag, not the panel's, and goes upwards, so the result compares
    // directly with a sorted list.
    std::vector<int> shownGuns() const {
        std::vector<int> out;
        for (int k = 0; k < 10; ++k)
            if (buttons[k]->activeSelf()) out.push_back(k);
        return out;
    }

    GameManager* gm = nullptr;
    GameObject* crosshair = nullptr;
    WeaponInventory* inventory = nullptr;
    GameObject* panel = nullptr;
    GamePlayGunSelection* selection = nullptr;
    std::vector<GameObject*> buttons;
};

TEST_F(GunPanelTest, OffersGunZeroAndTheGunsWhoseKeyReadsExactlyOne) {
    const struct {
        const char* what;
        std::vector<std::pair<int, int>> keys;
        std::vector<int> shown;
    } cases[] = {
        {"nothing stored", {}, {0}},
        {"after the shop's first visit", {{1, 1}}, {0, 1}},
        {"a 2 is not ownership", {{1, 1}, {5, 2}}, {0, 1}},
        {"several owned", {{1, 1}, {4, 1}, {9, 1}, {5, 0}}, {0, 1, 4, 9}},
        {"a stale 1 for gun 0 changes nothing", {{0, 1}, {3, -1}}, {0}},
    };
    for (const auto& c : cases) {
        // The cases share one store, so all ten keys are cleared first. Otherwise the 1s that the
        // fourth case puts in g1, g4 and g9 would still show in the fifth, which expects gun 0
        // alone.
        for (int k = 0; k < 10; ++k) store().setInt("g" + std::to_string(k), 0);
        for (auto [k, v] : c.keys) store().setInt("g" + std::to_string(k), v);
        for (auto* b : buttons) b->setActive(true);  // left over from an earlier opening
        selection->Gunselection();
        EXPECT_EQ(shownGuns(), c.shown) << c.what;
        selection->FalseGunselection();
    }
}

TEST_F(GunPanelTest, OpeningFreezesTheLevelAndChoosingSwitchesAndResumes) {
    selection->Gunselection();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(crosshair->activeSelf());
    EXPECT_EQ(engine().time().timeScale, 0);
    const double frozenAt = engine().time().time;
    // The frames go on while the time scale is 0, so game time must come out exactly equal, not
    // just close.
    runFor(1);
    EXPECT_EQ(engine().time().time, frozenAt);

    // The argument is the inventory slot, one above the gun number, and the same 5 is expected in
    // selected afterwards.
    selection->SelectWeapon(5);  // gun 4
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(crosshair->activeSelf());
    EXPECT_EQ(engine().time().timeScale, 1);
    // The switch is read after half a second of running time, which also shows that the clock
    // moves again.
    runFor(0.5);
    EXPECT_EQ(inventory->selected, 5);
    EXPECT_GT(engine().time().time, frozenAt);
}

TEST_F(GunPanelTest, ClosingWithoutAChoiceKeepsTheWeaponInHand) {
    selection->Gunselection();
    selection->FalseGunselection();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(crosshair->activeSelf());
    EXPECT_EQ(engine().time().timeScale, 1);
    // The wait gives a delayed switch time to show; slot 1, set as the start slot, must still be
    // selected.
    runFor(0.5);
    EXPECT_EQ(inventory->selected, 1);
}

TEST_F(GunPanelTest, AutoShootSwitchIsStoredAtOnceAndMirroredInTheLevel) {
    // Going on and off twice covers both directions and ends with off, so the toggle's later
    // change to on is a real change.
    for (bool on : {true, false, true, false}) {
        game::AutoFiring(*gm, on);
        EXPECT_EQ(store().getInt("AutoShot"), on ? 1 : 0);
        EXPECT_EQ(gm->autoShootEnabled, on);
        // What the weapon in hand asks every frame.
        ASSERT_TRUE(FpsWeapon::autoFireEnabled);
        // The line before checks that the hook is set, this one what it answers.
        EXPECT_EQ(FpsWeapon::autoFireEnabled(), on);
    }
    // The toggle reaches it by name, with its own state.
    GameObject& o = engine().createObject("Toggle");
    auto& toggle = o.addComponent<Toggle>();
    BoundCall c;
    c.object = &gm->gameObject();
    c.target = gm;
    // The method is looked up by its registered name, and the check below stops the test before a
    // null method could be bound.
    c.method = registry().of<GameManager>().method("AutoFiring");
    ASSERT_NE(c.method, nullptr);
    // With this set the toggle passes its own state as the argument: on stores 1, off stores 0.
    c.dynamicArg = true;
    toggle.onValueChanged.push_back(c);
    toggle.setIsOn(true);
    EXPECT_EQ(store().getInt("AutoShot"), 1);
    EXPECT_TRUE(gm->autoShootEnabled);
    toggle.setIsOn(false);
    EXPECT_EQ(store().getInt("AutoShot"), 0);
    EXPECT_FALSE(gm->autoShootEnabled);

    // With no manager the hook must still answer, and the answer is false.
    GameManager::instance.reset();
    EXPECT_FALSE(FpsWeapon::autoFireEnabled());
}

}  // namespace
}  // namespace sf::test
