// The weapon inventory's timed switch and collect-and-select, and the grenade: the throw control's
// count contract with the game, and the thrown body that explodes.
#include "kit_world.h"
#include "kits/fps/grenade.h"
#include "kits/fps/props.h"

namespace kit_test {
namespace {

// Drives the weapon inventory and the grenade control in a small world with one player, and steps
// time across the delay of a switch, the cooldown of a throw and the fuse. A switch empties the
// hand at once and draws the new weapon later, so the tests look at both halves. Throws draw on
// the "bomb" count in the store, which each grenade test fills first. Event handlers count what
// happened, which shows doubled or dropped events that the final state would hide.
TEST(WeaponInventory, ASwitchPutsTheWeaponAwayAtOnceAndDrawsTheNewOneLater) {
    KitWorld w;
    w.floor();
    GameObject& p = w.player({0, 0, 0});
    w.frame();
    auto& inv = *p.getComponent<WeaponInventory>();
    ASSERT_EQ(inv.selected, 1);
    std::vector<std::string> drawn;
    // Collects the names in the order the weapons are drawn, including those from both switches
    // below.
    inv.selectedWeapon.add([&](WeaponInventory&, FpsWeapon& wpn) { drawn.push_back(wpn.weaponName); });
    FpsWeapon& rifle = *inv.weaponAt(1);
    FpsWeapon& knife = *inv.weaponAt(0);

    inv.switchTo(0);
    EXPECT_TRUE(inv.switching);
    EXPECT_EQ(inv.current(), nullptr);
    EXPECT_FALSE(rifle.gameObject().activeSelf());
    EXPECT_FALSE(rifle.Fire());  // nothing in hand
    // The draw falls between 0.3 and 0.4 s after the call, so the two checks sit on either side of
    // it.
    w.seconds(0.3);
    EXPECT_FALSE(knife.gameObject().activeSelf());
    w.seconds(0.1);
    EXPECT_TRUE(knife.gameObject().activeSelf());
    EXPECT_EQ(inv.selected, 0);
    EXPECT_EQ(inv.current(), &knife);

    // A second switch overtakes the first: only its weapon is drawn.
    inv.switchTo(1);
    w.seconds(0.2);
    // The knife was put away by the switch to the rifle, so going back to it is a full switch and
    // raises the event again. The rifle would have been due 0.2 s from here; the wait of 0.5 s
    // covers that moment too.
    inv.switchTo(0);
    w.seconds(0.5);
    EXPECT_EQ(drawn, (std::vector<std::string>{"Knife", "Knife"}));
    EXPECT_EQ(inv.selected, 0);
    EXPECT_FALSE(inv.switching);

    // The weapon already in hand: nothing happens.
    inv.switchTo(0);
    EXPECT_FALSE(inv.switching);
}

TEST(WeaponInventory, ASwitchWaitsWhileGameTimeStandsStill) {
    KitWorld w;
    w.floor();
    GameObject& p = w.player({0, 0, 0});
    w.frame();
    auto& inv = *p.getComponent<WeaponInventory>();
    w.engine().time().timeScale = 0;  // the in-level gun panel is open
    inv.switchTo(0);
    // Two real seconds, five times what a switch needs, must not move it on. Afterwards the usual
    // 0.4 s of game time finish it.
    w.seconds(2);
    EXPECT_TRUE(inv.switching);
    w.engine().time().timeScale = 1;
    w.seconds(0.4);
    EXPECT_EQ(inv.selected, 0);
}

TEST(WeaponInventory, CollectAndSelectOwnsTheWeaponAndSwitchesToIt) {
    KitWorld w;
    w.floor();
    GameObject& p = w.player({0, 0, 0});
    w.frame();
    auto& inv = *p.getComponent<WeaponInventory>();
    // Takes the knife away first, so that ownership afterwards can only come from the call.
    inv.weaponAt(0)->owned = false;
    inv.CollectAndSelect(0);
    EXPECT_TRUE(inv.weaponAt(0)->owned);
    EXPECT_TRUE(inv.weaponAt(0)->droppable);
    w.seconds(0.4);
    EXPECT_EQ(inv.selected, 0);
    // An entry beyond the list changes nothing and leaves a message in the log.
    inv.CollectAndSelect(7);
    EXPECT_EQ(inv.selected, 0);
    bool logged = false;
    for (auto& l : log().lines()) logged = logged || l.find("no weapon at entry 7") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST(GrenadeThrow, ThrowsOnlyWithAGrenadeInTheProfileAndSpendsIt) {
    KitWorld w;
    w.floor();
    GameObject& p = w.player({0, 0, 0});
    auto& thrower = *p.getComponent<GrenadeThrow>();
    // Only the address is stored, so the template has to exist for as long as grenades are thrown.
    thrower.grenadeTemplate = &w.makeTemplate(
        {{"template", "grenade"},
         {"object",
          {{"name", "grenade"},
           {"components",
            Json::array({{{"type", "SphereCollider"}, {"fields", {{"radius", 0.1}}}},
                         {{"type", "Rigidbody"}, {"fields", {{"mass", 0.4}}}},
                         {{"type", "Grenade"}, {"fields", {{"fuse", 2.0}}}}})}}}});
    w.store().setInt("bomb", 1);  // the game's rule: a throw needs and spends one
    w.frame();
    int thrown = 0;
    thrower.onThrown.add([&](GrenadeThrow&) { ++thrown; });
    EXPECT_TRUE(thrower.Throw());
    EXPECT_EQ(w.store().getInt("bomb"), 0);
    EXPECT_FALSE(thrower.Throw());  // the cooldown
    w.seconds(1.1);
    EXPECT_FALSE(thrower.Throw());  // none left
    w.store().setInt("bomb", 2);
    // Grenades are in stock and the cooldown has run out, which leaves stopped game time as the
    // reason for the refusal.
    w.engine().time().timeScale = 0;
    EXPECT_FALSE(thrower.Throw());  // behind a dialog
    w.engine().time().timeScale = 1;
    // This throw goes through the input instead of a direct call, and takes the stock from 2 to 1.
    input().setHeld(Action::Grenade, true);  // the grenade control
    w.frame();
    input().setHeld(Action::Grenade, false);
    EXPECT_EQ(thrown, 2);
    EXPECT_EQ(w.store().getInt("bomb"), 1);
    // Lets the cooldown pass with one grenade left, so that the player's death is what stops the
    // last throw.
    w.seconds(1.1);
    w.playerOf(p).kill();
    EXPECT_FALSE(thrower.Throw());
    EXPECT_EQ(thrown, 2);
}

TEST(Grenade, FliesAlongTheThrowAndExplodesWhenItsFuseHasBurnt) {
    KitWorld w;
    w.floor();
    GameObject& p = w.player({0, 0, 0});
    GameObject& near = w.fighter("Near", {0, 0, 9}, {.ai = false});
    GameObject& behind = w.fighter("Behind", {6, 0, 12}, {.ai = false});
    w.box("Wall", {6, 1.5f, 10}, {4, 3, 0.3f});
    auto& thrower = *p.getComponent<GrenadeThrow>();
    thrower.throwSpeed = 8;
    thrower.upSpeed = 3;
    thrower.grenadeTemplate = &w.makeTemplate(
        {{"template", "g"},
         {"object",
          {{"name", "g"},
           {"components",
            Json::array({{{"type", "SphereCollider"}, {"fields", {{"radius", 0.1}}}},
                         {{"type", "Rigidbody"}, {"fields", {{"mass", 0.4}}}},
                         {{"type", "Grenade"}, {"fields", {{"fuse", 1.5}, {"radius", 6}, {"explosionDamage", 150}}}}})}}}});
    w.store().setInt("bomb", 3);
    w.frame();
    int exploded = 0;
    Vec3 where{0};
    // The event is shared by all grenades and outlives this test, while the handler refers to
    // local variables. The id is kept so that it can be taken off again.
    const int id = Grenade::anyExploded.add([&](Grenade& g) {
        ++exploded;
        where = g.transform().position();
        EXPECT_EQ(g.thrower.get(), &p);
    });
    ASSERT_TRUE(thrower.Throw());
    // The fuse is 1.5 s: still whole at 1.4 and burnt by 1.6.
    w.seconds(1.4);
    EXPECT_EQ(exploded, 0);
    w.seconds(0.2);
    // Removed before the assertion below, which would leave the test early on failure.
    Grenade::anyExploded.remove(id);
    ASSERT_EQ(exploded, 1);
    // At 8 units a second the fuse allows about 12 units of flight; contacts take some of that, so
    // the bound is loose.
    EXPECT_GT(where.z, 4.0f);  // it flew forward
    EXPECT_LT(near.getComponent<CharacterDamageReceiver>()->hitPoints, 100.0f);
    EXPECT_FLOAT_EQ(behind.getComponent<CharacterDamageReceiver>()->hitPoints, 100.0f);  // shielded
    EXPECT_FLOAT_EQ(w.playerOf(p).hitPoints, 100.0f);                                    // out of reach
    // The player's effects count the blast once, even though it was the grenade and not a weapon
    // that caused it.
    EXPECT_EQ(w.playerOf(p).impactEffects()->explosions, 1);
}

}  // namespace
}  // namespace kit_test
