#include "render/light.h"

#include "render/content_checks.h"

namespace sf {

void Light::bind(Binder<Light>& b) {
    restrictToChoices(b.field("type", &Light::type), {"directional", "point"});
    b.field("color", &Light::color);
    restrictToRange(b.field("intensity", &Light::intensity), 0, 1000);
    restrictToRange(b.field("range", &Light::range), 0, 100000);
    b.method("SetIntensity", &Light::setIntensity);
}

}  // namespace sf
