#pragma once
// The level clock of the classic and zombie levels: counts up until the level's kill target is met.
#include "game/platform/engine.h"
#include "game/platform/ui.h"

namespace game {

class CalculateTime : public Behaviour {
public:
    static inline Ref<CalculateTime> instance;

    float myTime = 0;
    Ref<Text> timertxt;
    bool starttime = false;

    void awake() override;
    void update() override;

    static void bind(Binder<CalculateTime>& b);
};

}  // namespace game
