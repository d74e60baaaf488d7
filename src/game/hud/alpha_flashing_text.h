#pragma once
// Texts whose alpha rises and falls between two limits for ever, each at its own pace; their
// colour is otherwise held at what it was when the effect began.
#include <vector>

#include "game/platform/engine.h"
#include "game/platform/ui.h"

namespace game {

// One flashing text and its limits; `timerAlpha` stretches its cycle (1: 0.1 to 0.9 and back in 1.6 s).
struct TextAlpha {
    Ref<Text> text;
    float minAlpha = 0.1f;
    float maxAlpha = 0.9f;
    float timerAlpha = 1.0f;

    static void bindRecord(RecordBinder<TextAlpha>& b);
};

class AlphaFlashingText : public Behaviour {
public:
    std::vector<TextAlpha> textList;

    void awake() override;
    void lateUpdate() override;

    // The alpha of `record` at game time `t`, before it is limited to 0..1.
    static float alphaAt(const TextAlpha& record, double t);

    static void bind(Binder<AlphaFlashingText>& b);

private:
    std::vector<Color> currentColor;
    std::vector<Ref<Text>> thisText;
    std::vector<float> chAlpha;
    int textCount = 0;
};

}  // namespace game
