#include "game/hud/light_behavior_auto.h"

namespace game {

void LightBehaviorAuto::start() { lightSource = getComponent<Light>(); }

void LightBehaviorAuto::onEnable() { startTime = static_cast<float>(time().time); }

void LightBehaviorAuto::update() {
    const float now = static_cast<float>(time().time);
    const float t = now - startTime;
    if (t > GraphScaleX) startTime = now;  // the next cycle starts now; this frame still uses t
    if (lightSource) lightSource->setIntensity(LightCurve.evaluate(t / GraphScaleX) / GraphScaleY);
}

void LightBehaviorAuto::bind(Binder<LightBehaviorAuto>& b) {
    using L = LightBehaviorAuto;
    b.field("LightCurve", &L::LightCurve).required = true;
    // Both scales divide: a zero or negative one is a content mistake.
    b.field("GraphScaleX", &L::GraphScaleX).range(0.01f, 1000.0f);
    b.field("GraphScaleY", &L::GraphScaleY).range(0.01f, 1000.0f);
    b.field("startTime", &L::startTime);
    b.field("lightSource", &L::lightSource);
}

}  // namespace game
