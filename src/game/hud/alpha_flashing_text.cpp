/*
 * Records each text and its colour in awake, then rewrites the alpha every frame in lateUpdate
 * from the game time alone, so no step adds up errors.
 */
#include "game/hud/alpha_flashing_text.h"

#include <algorithm>

namespace game {

void TextAlpha::bindRecord(RecordBinder<TextAlpha>& b) {
    b.member("text", &TextAlpha::text);
    b.member("minAlpha", &TextAlpha::minAlpha);
    b.member("maxAlpha", &TextAlpha::maxAlpha);
    b.member("timerAlpha", &TextAlpha::timerAlpha);
}

void AlphaFlashingText::awake() {
    textCount = static_cast<int>(textList.size());
    thisText.assign(textList.size(), nullptr);
    currentColor.assign(textList.size(), Color{});
    chAlpha.assign(textList.size(), 0.0f);
    for (int i = 0; i < textCount; ++i) {
        thisText[i] = textList[i].text;
        if (thisText[i]) currentColor[i] = thisText[i]->color;
    }
}

float AlphaFlashingText::alphaAt(const TextAlpha& record, double t) {
    // A pace of 0 would stand the wave still at its start.
    const double phase = record.timerAlpha != 0 ? t / record.timerAlpha : 0.0;
    // With limits 0.1 and 0.9 the wave runs over 0.8: at phase 1.0 it has turned back to 0.6,
    // giving alpha 0.7.
    return record.minAlpha + sf::pingPong(static_cast<float>(phase), record.maxAlpha - record.minAlpha);
}

void AlphaFlashingText::lateUpdate() {
    // The count and the parallel lists are sized once in awake, so textList has to keep its length
    // afterwards.
    for (int i = 0; i < textCount; ++i) {
        chAlpha[i] = alphaAt(textList[i], time().time);
        if (!thisText[i]) continue;
        const Color& start = currentColor[i];
        // Only the colour written is limited to 0..1; chAlpha keeps the raw value.
        thisText[i]->color = {start.r, start.g, start.b, std::clamp(chAlpha[i], 0.0f, 1.0f)};
    }
}

void AlphaFlashingText::bind(Binder<AlphaFlashingText>& b) {
    using A = AlphaFlashingText;
    b.field("textList", &A::textList).required = true;
    b.field("currentColor", &A::currentColor);
    b.field("thisText", &A::thisText);
    b.field("chAlpha", &A::chAlpha);
    b.field("textCount", &A::textCount);
}

}  // namespace game
