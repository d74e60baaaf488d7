// The player's touch layout: kept and read back, corrupt values falling back per control, every
// control on screen at every aspect, the editor's drag, pinch and wheel, and gyro aim's turn.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input.h"
#include "render/control_settings.h"
#include "render/input_devices.h"
#include "render/touch_layout.h"
#include "render/touch_layout_editor.h"

namespace sf {
namespace {

const size_t kFire = TouchLayout::find("fire");

TEST(TouchLayout, KeepsWhatThePlayerChangedAndResetGoesBack) {
    TouchLayout l;
    const Vec2 screen{1280, 720};
    l.moveTo(kFire, {640, 360}, screen);
    l.setScale(TouchLayout::kStick, 1.5f);
    l.setOpacity(kFire, 0.9f);
    const TouchLayout back = TouchLayout::fromJson(l.toJson());
    EXPECT_EQ(back, l);
    EXPECT_EQ(back.place(kFire, screen).centre, Vec2(640, 360));
    l.reset();
    EXPECT_EQ(l, TouchLayout{});
    // Out of range settings are held to their range.
    l.setScale(kFire, 40);
    l.setOpacity(kFire, 0);
    EXPECT_EQ(l[kFire].scale, TouchLayout::kMaxScale);
    EXPECT_EQ(l[kFire].opacity, TouchLayout::kMinOpacity);
}

TEST(TouchLayout, ABadTextGivesDefaultsOnlyWhereItIsBad) {
    TouchLayout moved;
    moved.moveTo(kFire, {100, 100}, {1280, 720});
    const std::string good = R"({"scale":1.2,"opacity":0.7,"x":0.5,"y":0.5})";
    struct Case {
        const char* name;
        std::string text;
        bool fireKept;       // the good fire entry survives
        size_t problems;
    };
    const Case cases[] = {
        {"never saved", "", false, 0},
        {"not JSON", "{\"version\":1,\"contr", false, 1},
        {"a newer version", R"({"version":9,"controls":{"fire":)" + good + "}}", false, 1},
        {"no version", R"({"controls":{"fire":)" + good + "}}", false, 1},
        {"controls not an object", R"({"version":1,"controls":[1]})", false, 1},
        {"one control out of range", R"({"version":1,"controls":{"fire":)" + good +
                                         R"(,"jump":{"scale":9,"opacity":0.5}}})", true, 1},
        {"a position off the screen", R"({"version":1,"controls":{"fire":)" + good +
                                          R"(,"jump":{"scale":1,"opacity":0.5,"x":1.5,"y":0.2}}})", true, 1},
        {"half a position", R"({"version":1,"controls":{"fire":)" + good +
                                R"(,"jump":{"scale":1,"opacity":0.5,"x":0.2}}})", true, 1},
        {"a string for a number", R"({"version":1,"controls":{"fire":)" + good +
                                      R"(,"jump":{"scale":"big","opacity":0.5}}})", true, 1},
        {"unknown controls ignored", R"({"version":1,"controls":{"fire":)" + good + R"(,"dance":{}}})", true, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        const TouchLayout l = TouchLayout::fromJson(c.text, &problems);
        EXPECT_EQ(problems.size(), c.problems) << c.name;
        EXPECT_EQ(l[kFire].placed, c.fireKept) << c.name;
        if (c.fireKept) {
            EXPECT_FLOAT_EQ(l[kFire].scale, 1.2f) << c.name;
        }
        const size_t jump = TouchLayout::find("jump");
        EXPECT_EQ(l[jump], TouchControlSetting{}) << c.name << ": a bad entry is the default";
    }
}

TEST(TouchLayout, EveryControlStaysFullyOnScreenAtEveryAspect) {
    const Vec2 screens[] = {{1024, 768}, {1280, 720}, {2400, 1080}, {2560, 1080}};
    const auto onScreen = [](const TouchPlacement& p, Vec2 s) {
        return p.centre.x - p.radius >= -0.01f && p.centre.y - p.radius >= -0.01f &&
               p.centre.x + p.radius <= s.x + 0.01f && p.centre.y + p.radius <= s.y + 0.01f;
    };
    // Defaults; then every control dragged past each corner at its largest, on a 16:9 screen,
    // and shown on the others.
    TouchLayout corners[4];
    const Vec2 far[] = {{-500, -500}, {5000, -500}, {-500, 5000}, {5000, 5000}};
    for (int k = 0; k < 4; ++k)
        for (size_t i = 0; i < corners[k].size(); ++i) {
            corners[k].setScale(i, TouchLayout::kMaxScale);
            corners[k].moveTo(i, far[k], {1920, 1080});
        }
    for (const Vec2 s : screens) {
        for (size_t i = 0; i < TouchLayout{}.size(); ++i) {
            EXPECT_TRUE(onScreen(TouchLayout{}.place(i, s), s)) << TouchLayout::kinds()[i].name << " " << s.x;
            for (const TouchLayout& l : corners)
                EXPECT_TRUE(onScreen(l.place(i, s), s)) << TouchLayout::kinds()[i].name << " at " << s.x << "x" << s.y;
        }
    }
    // A control put at the right edge of a wide screen is at the right edge of a 4:3 one too.
    TouchLayout l;
    l.moveTo(kFire, {2400, 540}, {2400, 1080});
    const TouchPlacement p = l.place(kFire, {1024, 768});
    EXPECT_NEAR(p.centre.x + p.radius, 1024, 1.0f);
}

TEST(TouchLayoutEditor, DragsPinchesAndWheelsTheControlUnderThePointer) {
    TouchLayout l;
    TouchLayoutEditor e;
    const Vec2 screen{1280, 720};
    size_t selected = TouchLayout::kStick;
    const Vec2 fire = l.place(kFire, screen).centre;
    EXPECT_FALSE(e.pointerDown(1, {640, 40}, screen, l, selected)) << "an empty spot is no control";
    // Taken a little off its centre, the control keeps that offset under the finger.
    ASSERT_TRUE(e.pointerDown(1, fire + Vec2(10, 0), screen, l, selected));
    EXPECT_EQ(selected, kFire);
    e.pointerMove(1, {510, 300}, screen, l);
    EXPECT_NEAR(glm::length(l.place(kFire, screen).centre - Vec2(500, 300)), 0, 0.5f);
    // A second finger pinches it: twice the distance, twice the size.
    const Vec2 first{510, 300};
    ASSERT_TRUE(e.pointerDown(2, first + Vec2(100, 0), screen, l, selected));
    e.pointerMove(2, first + Vec2(200, 0), screen, l);
    EXPECT_FLOAT_EQ(l[kFire].scale, 2.0f);
    EXPECT_NEAR(glm::length(l.place(kFire, screen).centre - Vec2(500, 300)), 0, 0.5f) << "a pinch does not move it";
    // Lifting one finger, the other drags on without a jump.
    EXPECT_TRUE(e.pointerUp(2));
    e.pointerMove(1, first + Vec2(0, 50), screen, l);
    EXPECT_NEAR(glm::length(l.place(kFire, screen).centre - Vec2(500, 350)), 0, 0.5f);
    EXPECT_TRUE(e.pointerUp(1));
    EXPECT_FALSE(e.pointerUp(1));
    e.wheel(-5, l, selected);
    EXPECT_FLOAT_EQ(l[kFire].scale, 1.0f);
}

// Rates chosen by the test, radians a second.
class FakeGyro : public GyroSource {
public:
    explicit FakeGyro(Vec3 r) : rate_(r) {}
    bool available() const override { return true; }
    Vec3 rate() override { return rate_; }

private:
    Vec3 rate_;
};

TEST(GyroAim, TurnsTheViewByTheRateTimesTheSensitivity) {
    ControlSettings& cs = controlSettings();
    const ControlSettings saved = cs;
    InputDevices devices;
    const Vec2 screen{1280, 720};
    PlayControls play;
    play.open = true;
    struct Case {
        Vec3 rate;
        float sensitivity;
        bool on, lookAllowed;
        Vec2 degrees;  // yaw right, pitch up
    };
    const float rad = glm::radians(1.0f);
    const Case cases[] = {
        {{0, 60 * rad, 0}, 1.0f, true, true, {-30, 0}},  // turning left 60°/s for half a second
        {{0, -60 * rad, 0}, 2.0f, true, true, {60, 0}},  // right, twice as far
        {{20 * rad, 0, 0}, 1.5f, true, true, {0, 15}},   // tilting the top back looks up
        {{0, 60 * rad, 0}, 1.0f, false, true, {0, 0}},   // switched off
        {{0, 60 * rad, 0}, 1.0f, true, false, {0, 0}},   // paused
    };
    for (const Case& c : cases) {
        devices.setGyroSource(std::make_unique<FakeGyro>(c.rate));
        cs.gyroAim = c.on;
        cs.gyroSensitivity = c.sensitivity;
        input().steadyLook = {0, 0};
        devices.apply(0.5f, play, c.lookAllowed, 1.0f, screen);
        EXPECT_TRUE(cs.gyroAvailable);
        EXPECT_NEAR(input().steadyLook.x, c.degrees.x, 1e-3f);
        EXPECT_NEAR(input().steadyLook.y, c.degrees.y, 1e-3f);
        EXPECT_EQ(input().lookDelta, Vec2(0, 0)) << "the gyro is not scaled as a look drag is";
    }
    cs = saved;
}

}  // namespace
}  // namespace sf
