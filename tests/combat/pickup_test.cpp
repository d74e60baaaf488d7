// A weapon lying in the level: taken by walking into it, with a sound and an effect, once per entry.
#include "audio/audio_source.h"
#include "combat_world.h"
#include "game/combat/selected_weapon_pickup.h"
#include "game/platform/fps.h"
#include "physics/rigidbody.h"

namespace combat_test {
namespace {

using game::SelectedWeaponPickup;

// Sets up a 12-weapon inventory, a pickup at the origin and a walker waiting outside it. The
// walker has no tag yet, because each test gives it one.
class Pickup : public CombatTest {
protected:
    void SetUp() override {
        // Has to run first, since it loads the scene the objects below are made in.
        CombatTest::SetUp();
        auto& gm = levelPlay(0);
        GameObject& inv = make("Weapons");
        inventory = &inv.addComponent<game::WeaponInventory>();
        inventory->switchTime = 0;
        // The position in the list is the weapon's number, so the pickup's number 4 means the
        // fifth entry.
        for (int i = 0; i < 12; ++i) {
            GameObject& w = make("Weapon " + std::to_string(i), Vec3(0), &inv);
            inventory->weapons.emplace_back(&w.addComponent<game::FpsWeapon>());
        }
        gm.playerweapon = inventory;
        GameObject& p = box("Walker", {-5, 1, 0}, {0.6f, 1.8f, 0.6f});
        // Kinematic, so physics neither drops nor pushes the walker and it moves only when a test
        // places it.
        p.addComponent<sf::Rigidbody>().isKinematic = true;
        walker = &p;
        GameObject& o = box("Pickup", {0, 1, 0}, {1, 1, 1});
        // A trigger reports the walker's entry without blocking it.
        o.getComponent<sf::BoxCollider>()->setIsTrigger(true);
        o.addComponent<sf::AudioSource>();
        pickup = &o.addComponent<SelectedWeaponPickup>();
        pickup->weaponNumber = 4;
        pickup->pickupSound = clip("pickup_weapon");
        pickup->pickupEffect = tmpl("pickup_fx");
        frame();
    }
    // Moves the walker in one jump, then runs two frames so that physics notices the overlap, or
    // its end, and the pickup hears of it.
    void walkTo(float x) {
        walker->transform().setPosition({x, 1, 0});
        frame();
        frame();
    }
    game::WeaponInventory* inventory = nullptr;
    GameObject* walker = nullptr;
    SelectedWeaponPickup* pickup = nullptr;
};

TEST_F(Pickup, PlayerTakesTheWeaponOnceWithSoundAndEffect) {
    walker->setTag("Player");
    // Taken before the walk, because the pickup destroys itself later and the raw pointer then
    // dangles.
    sf::Ref<GameObject> item(&pickup->gameObject());
    walkTo(0);
    seconds(0.5);  // the switch to the new weapon
    EXPECT_EQ(inventory->selected, 4);
    // The walker stands inside the trigger for the whole half second, yet it counts as one entry.
    EXPECT_EQ(soundStarts("pickup_weapon"), 1);
    EXPECT_EQ(rootsNamed("pickup_fx"), 1);
    seconds(0.1);
    EXPECT_FALSE(item) << "the pickup goes half a second after it was taken";
}

TEST_F(Pickup, WalkingOutAndBackInWithinHalfASecondTakesItAgain) {
    walker->setTag("Player");
    walkTo(0);
    walkTo(-5);
    // The three walks take six frames in all, so the pickup has not been removed yet and the
    // second entry counts in full.
    walkTo(0);
    EXPECT_EQ(soundStarts("pickup_weapon"), 2);
    EXPECT_EQ(rootsNamed("pickup_fx"), 2);
}

TEST_F(Pickup, TagMustMatchExactly) {
    // Differs from the expected tag only in its first letter's case.
    walker->setTag("player");
    walkTo(0);
    // Longer than the half second after which a taken pickup goes, so the check that it is still
    // there means something.
    seconds(0.6);
    EXPECT_EQ(soundStarts("pickup_weapon"), 0);
    EXPECT_NE(inventory->selected, 4);
    EXPECT_TRUE(pickup->gameObject().activeInHierarchy());
}

}  // namespace
}  // namespace combat_test
