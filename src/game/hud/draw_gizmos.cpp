/*
 * Binds the marker's colour and its radius, ranged 0 to 1000.
 */
#include "game/hud/draw_gizmos.h"

namespace game {

void DrawGizmos::bind(Binder<DrawGizmos>& b) {
    b.field("color", &DrawGizmos::color);
    b.field("size", &DrawGizmos::size).range(0.0f, 1000.0f);
}

}  // namespace game
