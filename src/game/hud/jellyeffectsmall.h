#pragma once
// A button that wobbles for ever: an elastic scale tween out and back, then a second one.
#include "game/platform/engine.h"
#include "game/platform/tween.h"

namespace game {

class jellyeffectsmall : public Behaviour {
public:
    static constexpr float kDuration = 0.3f;

    void start() override;
    void scaleeffect();

    static void bind(Binder<jellyeffectsmall>& b);

private:
    void tween(float x, float y, const char* onComplete);
};

}  // namespace game
