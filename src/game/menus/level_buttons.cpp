/*
 * Turns an unlocked count into button states in two steps: closeLevelButtons resets a list, then
 * openLevelButtons switches on what the count allows.
 */
#include "game/menus/level_buttons.h"

#include <algorithm>

namespace game {

void setInteractable(const Ref<GameObject>& o, bool on) {
    if (Button* b = o ? o->getComponent<Button>() : nullptr) b->interactable = on;
}

void closeLevelButtons(const std::vector<Ref<GameObject>>& buttons, const std::vector<Ref<GameObject>>& markers) {
    for (const Ref<GameObject>& b : buttons) setInteractable(b, false);
    setAllActive(markers, false);
}

void openLevelButtons(const std::vector<Ref<GameObject>>& buttons, const std::vector<Ref<GameObject>>& markers,
                      int count, const Sprite* completed) {
    const int size = static_cast<int>(buttons.size());
    // With 5 buttons, count 2 opens 0 to 2 and marks 0 and 1. Count 5 or more gives last = 5,
    // whose final pass opens no button but marks button 4.
    const int last = std::min(count, size);
    for (int i = 0; i <= last; ++i) {
        if (i < size) setInteractable(buttons[i], true);
        if (i < static_cast<int>(markers.size())) setActive(markers[i], true);
        if (i > 0 && buttons[i - 1])
            if (Image* picture = buttons[i - 1]->getComponent<Image>()) picture->sprite = completed;
    }
}

}  // namespace game
