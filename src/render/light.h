#pragma once
// A light: the directional sun (shining along its object's forward direction) or a point light
// with a range. Intensity is what flickering lights animate.
#include <string>

#include "engine/behaviour.h"

namespace sf {

class Light : public Component {
public:
    std::string type = "point";  // directional, point
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float range = 10;  // point lights: metres to where the light has faded out

    float getIntensity() const { return intensity; }
    void setIntensity(float v) { intensity = v < 0 ? 0 : v; }
    bool isDirectional() const { return type == "directional"; }
    static void bind(Binder<Light>& b);
};

}  // namespace sf
