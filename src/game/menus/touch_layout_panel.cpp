/*
 * Edits the touch layout held in the shared control settings; the panel has no copy of its own.
 * Open() loads the saved layout and raises editingTouchLayout, the setters and Reset() change the
 * shared layout in place, and keep() lowers the flag and writes the layout out as JSON. While the
 * flag is down, keep() writes nothing.
 */
#include "game/menus/touch_layout_panel.h"

#include "game/profile/player_settings.h"
#include "game/profile/saved_keys.h"

namespace game {

void TouchLayoutPanel::Open() {
    ControlSettings& controls = controlSettings();
    controls.touchLayout = PlayerSettings::load().touchLayout;
    controls.editingTouchLayout = true;
    panel->setActive(true);
    // Has to follow the activation, since update() returns early while the panel is hidden; the
    // sliders and label are then right as soon as it opens.
    update();
}

void TouchLayoutPanel::Done() {
    keep();
    panel->setActive(false);
}

void TouchLayoutPanel::keep() {
    ControlSettings& controls = controlSettings();
    // Done() and onDisable() both come here, and the flag lets only the first of them write.
    if (!controls.editingTouchLayout) return;
    controls.editingTouchLayout = false;
    store().setString(savedKey::TouchLayout, controls.touchLayout.toJson());
}

void TouchLayoutPanel::Reset() { controlSettings().touchLayout.reset(); }

void TouchLayoutPanel::SetSize(float scale) {
    ControlSettings& controls = controlSettings();
    controls.touchLayout.setScale(controls.selectedTouchControl, scale);
}

void TouchLayoutPanel::SetOpacity(float opacity) {
    ControlSettings& controls = controlSettings();
    controls.touchLayout.setOpacity(controls.selectedTouchControl, opacity);
}

void TouchLayoutPanel::update() {
    if (!panel->activeInHierarchy()) return;
    const ControlSettings& controls = controlSettings();
    const size_t selected = controls.selectedTouchControl;
    // Set without notifying, so that following the selection does not come back as a change made
    // by the player.
    sizeSlider->setValueWithoutNotify(controls.touchLayout[selected].scale);
    opacitySlider->setValueWithoutNotify(controls.touchLayout[selected].opacity);
    const char* label = TouchLayout::kinds()[selected].label;
    selectedText->text = selected == TouchLayout::kStick ? std::string("MOVE STICK") : std::string(label);
}

void TouchLayoutPanel::onDisable() { keep(); }

void TouchLayoutPanel::bind(Binder<TouchLayoutPanel>& b) {
    using P = TouchLayoutPanel;
    b.field("panel", &P::panel).required = true;
    b.field("sizeSlider", &P::sizeSlider).required = true;
    b.field("opacitySlider", &P::opacitySlider).required = true;
    b.field("selectedText", &P::selectedText).required = true;
    b.method("Open", &P::Open);
    b.method("Done", &P::Done);
    b.method("Reset", &P::Reset);
    b.method("SetSize", &P::SetSize);
    b.method("SetOpacity", &P::SetOpacity);
}

}  // namespace game
