#pragma once
// Baked light of a scene's static world: a map over the ground, one texel per half metre, of the
// sun's visibility (red) and the open sky seen from there (green), worked out from the geometry
// under the component's object and the scene's sun by bakeLightMap(). The renderer reads it at
// medium quality and above; tools/bake_light writes it next to the scene's content.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/behaviour.h"

namespace sf {

class BakedLight : public Component {
public:
    std::string map;         // the texture (textures/NAME.png) the bake writes; none yet: no baked light
    Vec2 areaMin{0, 0}, areaMax{1, 1};  // x, z in metres: the ground the map covers

    static void bind(Binder<BakedLight>& b);
    // The first live one of the scene, or nullptr.
    static const BakedLight* current();
};

struct LightMap {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

inline constexpr float kLightMapTexel = 0.5f;  // metres

// Bakes the map for `baked`'s area from the meshes below its object and the brightest sun.
LightMap bakeLightMap(const BakedLight& baked);

}  // namespace sf
