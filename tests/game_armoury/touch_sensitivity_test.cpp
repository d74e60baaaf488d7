// The touch-look slider: the profile's sensitivity at start, kept within the slider's range, and
// every change handed to the player's look and stored.
#include "armoury_fixture.h"
#include "engine/widgets.h"
#include "game/armoury/touch_controller.h"
#include "kits/fps/fps_look.h"

namespace sf::test {
namespace {

using game::TouchController;

class TouchSensitivityTest : public ArmouryTest {
protected:
    // A slider of 1..10 bound to the controller, as the pause dialog has it.
    TouchController& makeSlider() {
        look = &engine().createObject("Player").addComponent<FpsLook>();
        GameObject& o = dormant("Sensitivity");
        slider = &o.addComponent<Slider>();
        slider->minValue = 1;
        slider->maxValue = 10;
        auto& c = o.addComponent<TouchController>();
        c._sensitivecontrol = look;
        BoundCall call;
        call.object = &o;
        call.target = &c;
        call.method = registry().of<TouchController>().method("TouchUpdate");
        call.dynamicArg = true;
        slider->onValueChanged.push_back(call);
        o.setActive(true);
        engine().runFrame(1 / 60.f);
        return c;
    }
    FpsLook* look = nullptr;
    Slider* slider = nullptr;
};

TEST_F(TouchSensitivityTest, StartsFromTheProfileWithinTheSlidersRange) {
    const struct {
        float stored, shown;
    } cases[] = {{3.5f, 3.5f}, {7.25f, 7.25f}, {25, 10}, {0.2f, 1}};
    for (const auto& c : cases) {
        store().setFloat("TouchSensitivity", c.stored);
        TouchController& t = makeSlider();
        EXPECT_FLOAT_EQ(t.value, c.stored);
        EXPECT_FLOAT_EQ(slider->value(), c.shown) << c.stored;
        EXPECT_FLOAT_EQ(look->sensitivity, c.shown) << c.stored;
        // The slider's own correction reached the profile through its callback.
        EXPECT_FLOAT_EQ(store().getFloat("TouchSensitivity"), c.shown) << c.stored;
        engine().destroy(t.gameObject());
        engine().destroy(look->gameObject());
        engine().runFrame(1 / 60.f);
    }
}

TEST_F(TouchSensitivityTest, EveryChangeGoesToTheLookAndTheProfile) {
    store().setFloat("TouchSensitivity", 3.5f);
    makeSlider();
    slider->setValue(6);
    EXPECT_FLOAT_EQ(look->sensitivity, 6);
    EXPECT_FLOAT_EQ(store().getFloat("TouchSensitivity"), 6);
    slider->setValue(40);
    EXPECT_FLOAT_EQ(look->sensitivity, 10);
    EXPECT_FLOAT_EQ(store().getFloat("TouchSensitivity"), 10);
}

}  // namespace
}  // namespace sf::test
