// The health bar, medkits, grenades and the pickups.
#include "game/play/add_bomb.h"
#include "game/play/add_health.h"
#include "play_world.h"

namespace play_test {
namespace {

// Tests compare this fill with hit points out of 100, so a fill of 0.65 stands for 65 points.
float bar(PlayWorld& w) { return w.on<sf::Image>("/Canvas/Health").fillAmount(); }

// The hits add up to exactly 100: 10 leaves a fill of 0.9, 25 more leaves 0.65, and the last 65
// empties it. Both values of the last argument of damage are used, and the bar moves the same way
// for either.
TEST(HealthBar, FollowsEachDamageWhileThePlayerLives) {
    PlayWorld w;
    w.load("GamePlay");
    auto& player = w.on<sf::FpsPlayer>("/Player");
    player.damage(10, nullptr, false);
    EXPECT_FLOAT_EQ(bar(w), 0.9f);
    EXPECT_FLOAT_EQ(player.hitPoints, 90.0f);
    player.damage(25, nullptr, true);
    EXPECT_FLOAT_EQ(bar(w), 0.65f);
    player.damage(65, nullptr, false);  // the fatal one is still shown
    EXPECT_TRUE(player.dead);
    EXPECT_FLOAT_EQ(bar(w), 0.0f);
    // An empty bar could not show a further drop, so it is set to half by hand. A report from the
    // next hit would then move it away from 0.5.
    w.on<sf::Image>("/Canvas/Health").setFillAmount(0.5f);
    player.damage(10, nullptr, false);  // no hit points left: nothing more reported
    EXPECT_FLOAT_EQ(bar(w), 0.5f);
    // A heal report leaves the bar alone.
    w.gm().UpdatePlayerHealth(20, true);
    EXPECT_FLOAT_EQ(bar(w), 0.5f);
}

// Runs one fresh world per row, because a used medkit changes the store, the bar and the player. A
// medkit adds 0.25 to the bar and 25 hit points, and the limit of 0.75 is inclusive.
TEST(Medkits, UsedOnlyWhenTheBarIsAtMostThreeQuarters) {
    struct Case {
        float fill;
        int medkits;
        bool used;
        float fillAfter;
        const char* notice;  // shown instead, or nullptr
    };
    // At 0.75 the medkit fills the bar to 1.0, while at 0.76 it is refused and kept. From 0.30 it
    // gives 0.55, so a medkit adds a quarter and does not fill the bar up.
    const Case cases[] = {
        {0.75f, 1, true, 1.0f, nullptr},
        {0.76f, 1, false, 0.76f, "/Canvas/EnoughHealth"},
        {0.30f, 2, true, 0.55f, nullptr},
        {0.30f, 0, false, 0.30f, "/Canvas/NoMedkit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        PlayWorld w;
        // With coins already stored, the medkit count set next is the one the level uses. A fresh
        // profile would start with three medkits instead.
        w.store().setInt("totalGolds", 100);
        w.store().setInt("totalHealth", c.medkits);
        w.load("GamePlay");
        w.on<sf::Image>("/Canvas/Health").setFillAmount(c.fill);
        auto& player = w.on<sf::FpsPlayer>("/Player");
        // Bar and hit points are separate values, and setting the fill does not move the player's
        // points, so both are set to the same level.
        player.hitPoints = c.fill * 100;
        // Drops the sounds of the level start, so that the medkit sound found below comes from
        // UseHealth.
        sf::audio().clearRecord();
        w.gm().UseHealth();
        EXPECT_FLOAT_EQ(bar(w), c.fillAfter);
        EXPECT_EQ(w.store().getInt("totalHealth"), c.used ? c.medkits - 1 : c.medkits);
        EXPECT_EQ(w.active("/Canvas/HealEffect"), c.used);
        EXPECT_NEAR(player.hitPoints, c.fill * 100 + (c.used ? 25 : 0), 1e-3f);
        if (c.used) {
            EXPECT_EQ(w.textOf("/Canvas/Medkits"), std::to_string(c.medkits - 1));
            EXPECT_TRUE(w.soundStarts("medkit") > 0);
        }
        if (c.notice) {
            EXPECT_TRUE(w.active(c.notice));
        }
        w.seconds(2.05);
        EXPECT_FALSE(w.active("/Canvas/HealEffect"));
        EXPECT_FALSE(w.active("/Canvas/EnoughHealth"));
        if (c.medkits == 0) {
            EXPECT_TRUE(w.active("/Canvas/NoMedkit"));
        }  // it stays
    }
}

// A hit and a medkit are the same size: 60 points go down to 35 and back to 60, and the bar goes
// from 0.6 to 0.35 and back. If either amount changed, bar and points would no longer return to
// where they began.
TEST(Medkits, DamageOfTwentyFiveAndAMedkitGiveTheBarBack) {
    PlayWorld w;
    w.load("GamePlay");
    w.on<sf::Image>("/Canvas/Health").setFillAmount(0.6f);
    w.on<sf::FpsPlayer>("/Player").hitPoints = 60;
    w.on<sf::FpsPlayer>("/Player").damage(25, nullptr, false);
    w.gm().UseHealth();
    EXPECT_FLOAT_EQ(bar(w), 0.6f);
    EXPECT_FLOAT_EQ(w.on<sf::FpsPlayer>("/Player").hitPoints, 60.0f);
}

// The first press takes the fresh profile from three medkits to two and the bar from 0.5 to 0.75.
// That is still low enough for another medkit, so in the second half only the pause can hold it
// back.
TEST(Medkits, DeviceControlUsesOneButNotWhilePaused) {
    PlayWorld w;
    w.load("GamePlay");
    w.on<sf::Image>("/Canvas/Health").setFillAmount(0.5f);
    sf::input().setHeld(sf::Action::Medkit, true);
    w.frame();
    sf::input().setHeld(sf::Action::Medkit, false);
    EXPECT_EQ(w.store().getInt("totalHealth"), 2);
    w.ui().Pause();
    sf::input().setHeld(sf::Action::Medkit, true);
    w.frame();
    EXPECT_EQ(w.store().getInt("totalHealth"), 2);
}

// The source starts at a volume and pitch that differ from the expected 0.75 and 1.0, so the test
// passes only if playing the sound writes both.
TEST(HurtSound, LeavesTheSourceAtItsRestingVolumeAndPitch) {
    PlayWorld w;
    w.load("GamePlay");
    auto& src = w.on<sf::AudioSource>("/GameManager");
    src.volume = 0.2f;
    src.pitch = 2.0f;
    w.gm().PlayHurtSound();
    EXPECT_TRUE(w.soundStarts("hurt_1") > 0);
    EXPECT_FLOAT_EQ(src.volume, 0.75f);
    EXPECT_FLOAT_EQ(src.pitch, 1.0f);
}

// Throws once through the held control and then by calling Throw directly. The stored "bomb" count
// decides each time, and the text on the canvas follows it.
TEST(Grenades, ThrowNeedsAGrenadeAndSpendsOne) {
    PlayWorld w;
    w.store().setInt("totalGolds", 100);
    w.store().setInt("bomb", 1);
    w.load("GamePlay");
    auto& control = w.on<sf::GrenadeThrow>("/Player");
    sf::input().setHeld(sf::Action::Grenade, true);  // the grenade control
    w.frame();
    sf::input().setHeld(sf::Action::Grenade, false);
    EXPECT_EQ(control.thrown, 1);
    EXPECT_EQ(w.store().getInt("bomb"), 0);
    EXPECT_EQ(w.textOf("/Canvas/Grenades"), "0");
    EXPECT_TRUE(w.soundStarts("grenade_throw") > 0);
    w.seconds(2.0);  // past the cooldown: only the missing grenade stops it now
    EXPECT_FALSE(control.Throw());
    EXPECT_EQ(w.store().getInt("bomb"), 0);
    EXPECT_EQ(control.thrown, 1);
    // Nor behind the pause dialog.
    w.store().setInt("bomb", 3);
    // Three grenades are in the store now, so the refusal can come only from the pause. The same
    // call succeeds after Resume and leaves two.
    w.ui().Pause();
    EXPECT_FALSE(control.Throw());
    w.ui().Resume();
    EXPECT_TRUE(control.Throw());
    EXPECT_EQ(w.store().getInt("bomb"), 2);
}

// Shared check for both pickup types. P has to offer pickupEffect, pickupSound, taken and
// onTriggerEnter; key is the stored count it raises and hudText the text that shows it.
template <class P>
void pickupIsTakenOnceByThePlayerOnly(const char* key, const char* hudText) {
    PlayWorld w;
    // Stored coins keep the fresh profile's supplies away, so both counts start at zero and one
    // pickup reads as 1.
    w.store().setInt("totalGolds", 100);
    w.load("GamePlay");
    sf::GameObject& obj = w.engine().createObject("Pickup");
    obj.transform().setPosition({4, 0, 4});
    obj.addComponent<sf::AudioSource>();
    auto& pickup = obj.addComponent<P>();
    pickup.pickupEffect = w.content().findTemplate("pickup_fx");
    pickup.pickupSound = w.content().get<sf::AudioClip>("pickup_grenade");
    // The Ref turns false once the object is destroyed, so it can be asked at the end when obj
    // itself may no longer be used.
    sf::Ref<sf::GameObject> ref(&obj);

    sf::GameObject& bystander = w.engine().createObject("Bystander");
    pickup.onTriggerEnter(bystander);
    EXPECT_EQ(w.store().getInt(key), 0);
    EXPECT_FALSE(pickup.taken());

    // Two entries in a row, with no frame between them, while the object still exists. The count
    // of 1 below shows that the second is ignored.
    pickup.onTriggerEnter(w.at("/Player"));
    pickup.onTriggerEnter(w.at("/Player"));
    EXPECT_EQ(w.store().getInt(key), 1);
    EXPECT_EQ(w.textOf(hudText), "1");
    EXPECT_TRUE(w.soundStarts("pickup_grenade") > 0);
    sf::GameObject* fx = w.engine().scene().find("/pickup_fx");
    ASSERT_NE(fx, nullptr);
    EXPECT_LT(glm::distance(fx->transform().position(), Vec3(4, 0, 4)), 1e-4f);
    // The taken object lingers for about half a second: it is still there at 0.45 s and gone at
    // 0.55 s.
    w.seconds(0.45);
    EXPECT_TRUE(ref);
    w.seconds(0.1);
    EXPECT_FALSE(ref);
}

TEST(Pickups, GrenadeIsTakenOnceByThePlayerOnly) {
    // This is the same count that a grenade throw spends.
    pickupIsTakenOnceByThePlayerOnly<game::AddBomb>("bomb", "/Canvas/Grenades");
}
TEST(Pickups, MedkitIsTakenOnceByThePlayerOnly) {
    pickupIsTakenOnceByThePlayerOnly<game::AddHealth>("totalHealth", "/Canvas/Medkits");
}

}  // namespace
}  // namespace play_test
