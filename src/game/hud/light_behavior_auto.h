#pragma once
// A light that flickers by a curve: the curve's 0..1 range played once every GraphScaleX seconds,
// its values divided by GraphScaleY, as the light's intensity.
#include "game/platform/engine.h"
#include "game/platform/render.h"

namespace game {

class LightBehaviorAuto : public Behaviour {
public:
    FloatCurve LightCurve;
    float GraphScaleX = 1;
    float GraphScaleY = 1;

    void start() override;
    void onEnable() override;
    void update() override;

    static void bind(Binder<LightBehaviorAuto>& b);

private:
    float startTime = 0;
    Ref<Light> lightSource;
};

}  // namespace game
