// The player's movement and look, and the damage-indicator HUD.
#include "engine/gameplay_hooks.h"
#include "engine/widgets.h"
#include "kit_world.h"
#include "services/damage_indicator.h"

namespace kit_test {
namespace {

// Dereferences without a check, so the object must carry an FpsMovement, as those from
// KitWorld::player do.
FpsMovement& moveOf(GameObject& p) { return *p.getComponent<FpsMovement>(); }

TEST(FpsMovement, EachStanceHasItsSpeedEyeHeightAndFlags) {
    struct Case {
        const char* stance;
        bool sprint;
        float speed, eye;
        bool crouched, prone;
    } cases[] = {
        {"walk", false, 4.5f, 1.6f, false, false},
        {"sprint", true, 7.5f, 1.6f, false, false},
        {"crouch", false, 2.2f, 1.0f, true, false},
        {"crouch, sprint held", true, 2.2f, 1.0f, true, false},
        {"prone", false, 1.0f, 0.4f, false, true},
    };
    // Each row gets a fresh world, so no stance, position or speed carries over from the row
    // before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stance);
        KitWorld w;
        w.floor();
        GameObject& p = w.player({0, 0, 0});
        w.frame();
        auto& m = moveOf(p);
        // The prefix matches both crouch rows. The second one shows that holding sprint does not
        // raise the crouch speed of 2.2.
        if (std::string(c.stance).starts_with("crouch")) m.Crouch();
        if (std::string(c.stance) == "prone") m.Prone();
        input().move = {0, 1};
        input().setHeld(Action::Sprint, c.sprint);
        // One second of full forward input makes the distance walked equal the speed: walking
        // should reach z 4.5, give or take 4.5 * 0.03 = 0.135.
        w.seconds(1);
        // The input state is global and outlives the world, so it is reset here, or the next row
        // would start with the stick and sprint still held.
        input() = InputState{};
        EXPECT_NEAR(p.transform().position().z, c.speed, c.speed * 0.03f);
        EXPECT_NEAR(p.transform().position().y, 0.0f, 0.02f);
        EXPECT_EQ(m.crouched, c.crouched);
        EXPECT_EQ(m.prone, c.prone);
        EXPECT_NEAR(p.find("Camera")->transform().localPosition().y, c.eye, 1e-4f);
        // The capsule's bottom stays at the feet only while its centre is at half its height, so a
        // stance that changes one must change the other.
        EXPECT_NEAR(p.getComponent<CapsuleCollider>()->center().y * 2, m.height(), 1e-4f);
    }
}

TEST(FpsMovement, TheCrouchControlTogglesHoldingItLiesDownAndJumpingStandsUp) {
    KitWorld w;
    w.floor();
    GameObject& p = w.player({0, 0, 0});
    w.frame();
    auto& m = moveOf(p);
    // One frame with the control down and one with it up, so that the next tap counts as a new
    // press.
    auto tap = [&](Action a) {
        input().setHeld(a, true);
        w.frame();
        input().setHeld(a, false);
        w.frame();
    };
    tap(Action::Crouch);
    EXPECT_TRUE(m.crouched);
    tap(Action::Crouch);
    EXPECT_FALSE(m.crouched);
    // Starts from standing, so the long hold alone has to bring the player down to prone.
    input().setHeld(Action::Crouch, true);
    w.seconds(0.7);
    input().setHeld(Action::Crouch, false);
    EXPECT_TRUE(m.prone);
    // The first jump press is spent on standing up; only the next one, from a standing stance,
    // leaves the ground.
    tap(Action::Jump);
    EXPECT_FALSE(m.prone);
    EXPECT_FALSE(m.crouched);
    EXPECT_NEAR(p.transform().position().y, 0.0f, 1e-3f);  // standing up is not a jump
    tap(Action::Jump);
    w.seconds(0.2);
    EXPECT_GT(p.transform().position().y, 0.5f);
    w.seconds(1);
    EXPECT_NEAR(p.transform().position().y, 0.0f, 0.02f);
    EXPECT_TRUE(m.grounded);
}

TEST(FpsMovement, WallsStopTheBodyWhichSlidesAlongThemAndClimbsLowSteps) {
    KitWorld w;
    w.floor();
    w.box("Wall", {0, 1.5f, 3}, {20, 3, 0.4f});
    w.box("Step", {-6, 0.15f, -4}, {4, 0.3f, 4});
    GameObject& p = w.player({0, 0, 0});
    w.frame();
    input().move = {0.7071f, 0.7071f};
    w.seconds(2);
    // The wall's near face is at 3 - 0.2 = 2.8, and the capsule's radius of 0.4 should stop the
    // centre near 2.4, just under the 2.45 allowed. Unhindered sideways travel would be 4.5 *
    // 0.7071 * 2, about 6.4, so passing 4.5 shows that the wall did not hold the player back much.
    const Vec3 at = p.transform().position();
    EXPECT_LT(at.z, 3 - 0.2f - 0.35f);  // kept off the wall by its radius
    EXPECT_GT(at.x, 4.5f);              // slid along it
    input().move = {0, 0};
    p.transform().setPosition({-6, 0, -7});
    input().move = {0, 1};
    // The step covers z -6 to -2 with its top at 0.3. One second at 4.5 m/s leads from -7 to about
    // -2.5, which is still on it.
    w.seconds(1);
    input().move = {0, 0};
    EXPECT_GT(p.transform().position().z, -5.5f);
    EXPECT_NEAR(p.transform().position().y, 0.3f, 0.03f);  // up on the step
    // Off its edge and down again under gravity.
    input().move = {0, 1};
    // Another second leads past the step's edge at z -2 but stops short of the wall, and the pause
    // after it leaves time to land.
    w.seconds(1);
    input().move = {0, 0};
    w.seconds(0.5);
    EXPECT_NEAR(p.transform().position().y, 0.0f, 0.02f);
}

TEST(FpsMovement, NothingMovesAFrozenOrDeadPlayer) {
    KitWorld w;
    w.floor();
    GameObject& p = w.player({0, 0, 0});
    w.frame();
    moveOf(p).setFrozen(true);
    input().move = {0, 1};
    w.seconds(0.5);
    EXPECT_NEAR(p.transform().position().z, 0.0f, 1e-4f);
    moveOf(p).setFrozen(false);
    // No frame runs between unfreezing and killing, so the held forward input has no chance to
    // move a live player.
    w.playerOf(p).kill();
    w.seconds(0.5);
    input().move = {0, 0};
    EXPECT_NEAR(p.transform().position().z, 0.0f, 1e-4f);
    moveOf(p).ResetToStart();
    EXPECT_NEAR(glm::distance(p.transform().position(), Vec3(0)), 0.0f, 1e-4f);
}

TEST(FpsLook, TheLookDeltaTurnsByTheSensitivityWithinThePitchLimits) {
    KitWorld w;
    w.floor();
    GameObject& p = w.player({0, 0, 0});
    w.frame();
    auto& look = *p.getComponent<FpsLook>();
    look.sensitivity = 2;
    input().lookDelta = {10, 5};
    w.frame();
    // Yaw is 10 * 2 = 20 degrees and pitch is 5 * 2 = 10.
    EXPECT_NEAR(p.transform().eulerAngles().y, 20.0f, 1e-3f);
    EXPECT_NEAR(look.pitch(), 10.0f, 1e-3f);
    EXPECT_EQ(input().lookDelta, Vec2(0, 0));  // consumed
    input().lookDelta = {0, 100};
    w.frame();
    // The raw turn would be 100 * 2 = 200 degrees, so this reads the clamp.
    EXPECT_NEAR(look.pitch(), look.maxPitch, 1e-3f);
    // Behind a pause the look is dropped, not saved up.
    w.engine().time().timeScale = 0;
    input().lookDelta = {30, -30};
    w.frame();
    w.engine().time().timeScale = 1;
    w.frame();
    EXPECT_NEAR(p.transform().eulerAngles().y, 20.0f, 1e-3f);
    // The scenario's look turns by exactly the degrees given, whatever the sensitivity.
    std::string err;
    ASSERT_TRUE(gameplayHooks().look(-20, -95, err)) << err;
    EXPECT_NEAR(p.transform().eulerAngles().y, 0.0f, 1e-3f);
    // The pitch stood at its upper limit, and turning by -95 lands on -10, which holds for a limit
    // of 85. The delta dropped during the pause must not have moved it.
    EXPECT_NEAR(look.pitch(), -10.0f, 1e-3f);
}

TEST(DamageIndicator, PointsTowardEachAttackerForItsTimeThenFades) {
    KitWorld w;
    GameObject& p = w.player({0, 0, 0});
    GameObject& canvas = w.make("Canvas", {0, 0, 0}, nullptr, [](GameObject& o) { o.addComponent<Canvas>(); });
    GameObject& hudObj = w.make("Indicators", {0, 0, 0}, &canvas, [&](GameObject& o) {
        o.addComponent<RectTransform>();
        o.addComponent<DamageIndicatorHud>().viewer = &p;
    });
    auto& hud = *hudObj.getComponent<DamageIndicatorHud>();
    GameObject& right = w.engine().createObject("Right");
    right.transform().setPosition({10, 0, 0});
    GameObject& behind = w.engine().createObject("Behind");
    behind.transform().setPosition({0, 0, -10});
    struct Case {
        Vec3 at;
        float bearing;
    } cases[] = {{{0, 0, 5}, 0}, {{10, 0, 0}, 90}, {{-3, 0, 0}, -90}, {{0, 0, -4}, 180}, {{5, 3, 5}, 45}};
    // Only the size of the angle is compared, since straight behind can come out as 180 or -180.
    // The last row has a height of 3 and still gives 45, so the bearing is taken in the ground
    // plane.
    for (const Case& c : cases) EXPECT_NEAR(std::abs(DamageIndicator::bearing(p.transform(), c.at)), std::abs(c.bearing), 1e-3f);

    auto& list = damageIndicator();
    list.registerIndicator(right);
    w.seconds(0.5);
    list.registerIndicator(behind);
    // Renewing restarts the clock for this attacker, so the times below count from here and not
    // from the first call half a second earlier.
    list.registerIndicator(right);  // renewed, not doubled
    w.frame();
    ASSERT_EQ(list.entries().size(), 2u);
    EXPECT_EQ(hud.shown, 2);
    // The first child belongs to the first attacker registered. The viewer faces +z and that
    // attacker is on +x, so the mark sits a full radius to the right with no vertical offset.
    auto* mark = hudObj.child(0)->getComponent<RectTransform>();
    EXPECT_NEAR(mark->anchoredPosition.x, hud.radius, 1e-3f);  // to the right
    EXPECT_NEAR(mark->anchoredPosition.y, 0.0f, 1e-3f);
    // After 1.5 s the mark is still there but paler; 0.6 s later, about 2.1 s after the renewal,
    // both have run out.
    w.seconds(1.5);
    EXPECT_LT(hudObj.child(0)->getComponent<Image>()->color.a, hud.color.a);  // fading
    w.seconds(0.6);
    EXPECT_EQ(hud.shown, 0);
    // A finished mark is switched off rather than destroyed, so the child can still be fetched
    // here.
    EXPECT_FALSE(hudObj.child(0)->activeSelf());
}

}  // namespace
}  // namespace kit_test
