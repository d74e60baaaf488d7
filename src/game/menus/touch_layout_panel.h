#pragma once
// The touch layout editor's panel, opened from the settings: over a dimmed view the player drags
// the on-screen stick and buttons where their thumbs want them, sizes them (pinch, mouse wheel or
// the size slider) and fades them (the opacity slider) one at a time; Reset puts every control
// back. The layout applies at once and is kept when the panel closes, by Done or by going back.
#include "game/platform/engine.h"
#include "game/platform/render.h"
#include "game/platform/ui.h"

namespace game {

class TouchLayoutPanel : public Behaviour {
public:
    Ref<GameObject> panel;
    Ref<Slider> sizeSlider;     // the selected control's scale
    Ref<Slider> opacitySlider;  // the selected control's opacity
    Ref<Text> selectedText;     // which control the sliders act on

    void Open();
    // Keeps the layout and closes the panel.
    void Done();
    void Reset();
    void SetSize(float scale);
    void SetOpacity(float opacity);

    // The sliders follow the selected control, which fingers and the wheel also change.
    void update() override;
    // Leaving the scene with the panel open keeps what was done.
    void onDisable() override;

    static void bind(Binder<TouchLayoutPanel>& b);

private:
    void keep();
};

}  // namespace game
