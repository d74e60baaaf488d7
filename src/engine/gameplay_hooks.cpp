/*
 * Holds the process's one hook table, created empty on first call.
 */
#include "engine/gameplay_hooks.h"

namespace sf {

GameplayHooks& gameplayHooks() {
    static GameplayHooks hooks;
    return hooks;
}

}  // namespace sf
