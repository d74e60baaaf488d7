/*
 * Registers a light's settings with the binder by name.
 */
#include "render/light.h"

namespace sf {

void Light::bind(Binder<Light>& b) {
    b.field("type", &Light::type).choices({"directional", "point"});
    b.field("color", &Light::color);
    b.field("intensity", &Light::intensity).range(0, 1000);
    b.field("range", &Light::range).range(0, 100000);
    // Negatives become 0, with no upper limit: 1500 stays 1500.
    b.method("SetIntensity", &Light::setIntensity);
}

}  // namespace sf
