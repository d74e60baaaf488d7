/*
 * Publishes the scene's player profile, tops up an empty one and adds to saved counters. Callers
 * go through get(), which falls back to a shared detached object on the same saved state.
 */
#include "game/profile/player_preference_manager_script.h"

#include <cstdint>

namespace game {

playerPreferenceManagerScript& playerPreferenceManagerScript::get() {
    if (instance) return *instance;
    static playerPreferenceManagerScript detached;
    static std::string warnedScene = "\x01";
    // Logs on a change of scene, not on each call: calls from scenes A, A, B, A log three times.
    if (warnedScene != activeSceneName()) {
        warnedScene = activeSceneName();
        log().write("playerPreferenceManagerScript: scene \"" + warnedScene +
                    "\" holds no player profile; using the saved state directly");
    }
    return detached;
}

void playerPreferenceManagerScript::awake() {
    // The copy of an unloaded scene reads as empty, so the new scene's first profile takes over.
    if (!instance) instance = this;
    // First-run grant; a balance spent down to exactly 0 counts as fresh too.
    if (GetTotalGolds() == 0) {
        // The first three calls add, despite their names: a player with 0 coins and 1 grenade ends
        // with 200 and 3. The touch sensitivity is overwritten.
        SetTotalGolds(kStartCoins);
        SetTotalBomb(kStartGrenades);
        SettotalHealth(kStartMedkits);
        setTouchSensitivity(kStartTouchSensitivity);
    }
}

void playerPreferenceManagerScript::add(const std::string& key, int a) {
    // Unsigned arithmetic makes the wrap defined: 2147483647 plus 1 is stored as -2147483648, and
    // negative amounts still subtract.
    const uint32_t sum = static_cast<uint32_t>(store().getInt(key)) + static_cast<uint32_t>(a);
    store().setInt(key, static_cast<int32_t>(sum));
}

void playerPreferenceManagerScript::bind(Binder<playerPreferenceManagerScript>& b) {
    using P = playerPreferenceManagerScript;
#define STEELFALL_PROFILE_BIND_FIELD(name) b.field(#name, &P::name);
#define STEELFALL_PROFILE_BIND_OPERATION(name, ...) b.method(#name, &P::name);
    STEELFALL_PROFILE_KEYS(STEELFALL_PROFILE_BIND_FIELD)
    STEELFALL_PROFILE_OPERATIONS(STEELFALL_PROFILE_BIND_OPERATION)
#undef STEELFALL_PROFILE_BIND_FIELD
#undef STEELFALL_PROFILE_BIND_OPERATION
}

}  // namespace game
