#pragma once
// Draws the on-screen touch controls at the opacity the player chose: in play, and in the layout
// editor, where every control shows at its resting place and the selected one is ringed.
#include <cstddef>

#include "render/batch_2d.h"
#include "render/gpu_textures.h"
#include "render/touch_controls.h"
#include "render/ui_renderer.h"

namespace sf {

// `editingSelected`: the control the editor has selected (a TouchLayout index), or nullptr in play.
void drawTouchControls(Batch2d& batch, UiRenderer& ui, TextureCache& textures, const TouchControls& touch,
                       const size_t* editingSelected = nullptr);

}  // namespace sf
