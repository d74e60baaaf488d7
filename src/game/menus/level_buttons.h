#pragma once
// The level buttons both kinds of level selection build from an unlocked count: every button
// closed and every marker hidden, then levels 0 to n opened with their markers and the levels
// before n shown as won.
#include <vector>

#include "game/platform/engine.h"
#include "game/platform/ui.h"

namespace game {

// A button on `o` made (non-)interactive; no object or no button: nothing.
void setInteractable(const Ref<GameObject>& o, bool on);

// Closes every button and hides every marker of one list.
void closeLevelButtons(const std::vector<Ref<GameObject>>& buttons, const std::vector<Ref<GameObject>>& markers);

// Opens buttons 0 to `count` in order with their markers, each one before the last shown with
// `completed`. A negative count opens nothing. A count at or past the last button (every level won,
// or a store that grew beyond the levels) opens every button and marks each one won, the last
// included.
void openLevelButtons(const std::vector<Ref<GameObject>>& buttons, const std::vector<Ref<GameObject>>& markers,
                      int count, const Sprite* completed);

}  // namespace game
