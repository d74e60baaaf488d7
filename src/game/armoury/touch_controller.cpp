#include "game/armoury/touch_controller.h"

#include "game/platform/ui.h"
#include "game/profile/player_preference_manager_script.h"

namespace game {

void TouchController::start() {
    value = playerPreferenceManagerScript::get().getTouchSensitivity();
    auto* slider = getComponent<Slider>();
    // The slider keeps the value within its own range; a change it makes reaches TouchUpdate.
    if (slider) slider->setValue(value);
    if (_sensitivecontrol) _sensitivecontrol->sensitivity = slider ? slider->value() : value;
}

void TouchController::TouchUpdate(float sensitivity) {
    if (_sensitivecontrol) _sensitivecontrol->sensitivity = sensitivity;
    playerPreferenceManagerScript::get().setTouchSensitivity(sensitivity);
}

void TouchController::bind(Binder<TouchController>& b) {
    b.field("_sensitivecontrol", &TouchController::_sensitivecontrol).required = true;
    b.field("value", &TouchController::value);
    b.method("TouchUpdate", &TouchController::TouchUpdate);
}

}  // namespace game
