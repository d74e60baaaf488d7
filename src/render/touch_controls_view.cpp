#include "render/touch_controls_view.h"

#include <algorithm>

namespace sf {

namespace {
void disc(Batch2d& batch, Vec2 centre, float radius, Color c) {
    batch.rect(centre - Vec2(radius), centre + Vec2(radius), c);
}
// The editor's selection: a yellow ring round the control (a disc with a dark one inside it).
void ring(Batch2d& batch, Vec2 centre, float radius) {
    disc(batch, centre, radius * 1.12f, {1.0f, 0.82f, 0.2f, 0.95f});
    disc(batch, centre, radius * 1.02f, {0, 0, 0, 0.75f});
}
}  // namespace

void drawTouchControls(Batch2d& batch, UiRenderer& ui, TextureCache& textures, const TouchControls& touch,
                       const size_t* editingSelected) {
    // At the default opacity (0.5) a resting button is 0.22 white, a pressed one 0.45.
    const auto alpha = [](float opacity, float share) { return std::min(1.0f, opacity * share); };
    batch.use(textures.disc(), false);
    const auto& buttons = touch.buttons();
    for (size_t i = 0; i < buttons.size(); ++i) {
        const TouchButton& b = buttons[i];
        if (editingSelected && *editingSelected == i + 1) ring(batch, b.centre, b.radius);
        disc(batch, b.centre, b.radius, {1, 1, 1, alpha(b.opacity, touch.held(b.action) ? 0.9f : 0.44f)});
    }
    const float r = touch.stickRadius(), opacity = touch.stickOpacity();
    Vec2 origin, knob;
    const bool held = !editingSelected && touch.stickAt(origin, knob);
    if (!held) origin = knob = touch.stickHome();
    if (editingSelected && *editingSelected == TouchLayout::kStick) ring(batch, origin, r);
    // At rest the stick shows faintly where it waits; held, where the finger took it.
    disc(batch, origin, r, {1, 1, 1, alpha(opacity, held || editingSelected ? 0.3f : 0.16f)});
    disc(batch, knob, r * 0.4f, {1, 1, 1, alpha(opacity, held || editingSelected ? 0.8f : 0.3f)});
    for (const TouchButton& b : buttons) {
        const float px = b.radius * 0.45f;
        ui.drawLabel(b.label, {b.centre.x - b.radius, b.centre.y - px * 0.6f}, px,
                     {1, 1, 1, alpha(b.opacity, 1.7f)}, true, HAlign::Center, b.radius * 2);
    }
    if (editingSelected) {
        const float px = r * 0.3f;
        ui.drawLabel("MOVE", {origin.x - r, origin.y - px * 0.6f}, px, {1, 1, 1, alpha(opacity, 1.7f)}, true,
                     HAlign::Center, r * 2);
    }
}

}  // namespace sf
