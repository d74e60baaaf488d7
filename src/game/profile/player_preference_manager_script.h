#pragma once
// The player profile: the one way the game reads and changes the player's totals, the game mode
// and the sensitivities. Every copy works straight on the saved state and caches nothing, so all
// copies agree; the first live one is published as `instance`.
//
// The key-name fields and the operations are each listed once below; the class declares, defines
// and binds them from these lists, so an operation cannot drift from its key or its binding.
#include <string>

#include "game/platform/engine.h"
#include "game/profile/saved_keys.h"

// The key-name fields, in declaration order; each holds the key spelt as its own name.
#define STEELFALL_PROFILE_KEYS(X) \
    X(timesPlayedString)          \
    X(pistolSelectIndex)          \
    X(heavySelectIndex)           \
    X(exHeavySelectIndex)         \
    X(totalCoins)                 \
    X(totalGolds)                 \
    X(totalHealth)                \
    X(totalDeaths)                \
    X(totalScore)                 \
    X(totalPlatinum)              \
    X(totalLevel)                 \
    X(slidevalue)                 \
    X(bomb)                       \
    X(ModeSelection)              \
    X(totalkills)                 \
    X(headshots)                  \
    X(TouchSensitivity)           \
    X(GyroSensitivity)            \
    X(MusicSensitivity)           \
    X(SoundSensitivity)

// The operations, in declaration order: name, kind, the key field(s) it works on. Kinds:
//   AddInt    void(int a): read, add `a`, write back, on each key in turn (no clamping)
//   SetInt    void(int a): write `a`
//   GetInt    int(): the stored value, 0 when absent
//   AddOne    void(): add 1
//   AddFloat, SetFloat (float argument), GetFloat (0.0 when absent): the same on a float key
#define STEELFALL_PROFILE_OPERATIONS(X)                  \
    X(SetTotalKills, AddInt, totalkills)                 \
    X(GetTotalKills, GetInt, totalkills)                 \
    X(SetHeadShot, AddInt, headshots)                    \
    X(GetHeadShot, GetInt, headshots)                    \
    X(SetModeSelection, SetInt, ModeSelection)           \
    X(GetModeSelection, GetInt, ModeSelection)           \
    X(SetTotalCoins, AddInt, totalCoins, totalScore)     \
    X(GetTotalCoins, GetInt, totalCoins)                 \
    X(SetTotalGolds, AddInt, totalGolds)                 \
    X(GetTotalGolds, GetInt, totalGolds)                 \
    X(SetTotalPlatinum, AddInt, totalPlatinum)           \
    X(GetTotalPlatinum, GetInt, totalPlatinum)           \
    X(SetTotalLevels, AddInt, totalLevel)                \
    X(GetTotalLevels, GetInt, totalLevel)                \
    X(SettotalHealth, AddInt, totalHealth)               \
    X(GettotalHealth, GetInt, totalHealth)               \
    X(SetTotalBomb, AddInt, bomb)                        \
    X(GetTotalBomb, GetInt, bomb)                        \
    X(SetTotalDeaths, AddInt, totalDeaths)               \
    X(GetTotalDeaths, GetInt, totalDeaths)               \
    X(SetSlideValue, AddFloat, slidevalue)               \
    X(GetSlideValue, GetFloat, slidevalue)               \
    X(SetTotalScore, AddInt, totalScore)                 \
    X(GetTotalScore, GetInt, totalScore)                 \
    X(SetTimesPlayed, AddOne, timesPlayedString)         \
    X(GetTimesPLayed, GetInt, timesPlayedString)         \
    X(SetpistolSelectIndex, SetInt, pistolSelectIndex)   \
    X(SetheavySelectIndex, SetInt, heavySelectIndex)     \
    X(SetexHeavySelectIndex, SetInt, exHeavySelectIndex) \
    X(GetpistolSelectIndex, GetInt, pistolSelectIndex)   \
    X(GetheavySelectIndex, GetInt, heavySelectIndex)     \
    X(GetexHeavySelectIndex, GetInt, exHeavySelectIndex) \
    X(setTouchSensitivity, SetFloat, TouchSensitivity)   \
    X(getTouchSensitivity, GetFloat, TouchSensitivity)   \
    X(setGyroSensitivity, SetInt, GyroSensitivity)       \
    X(getGyroSensitivity, GetInt, GyroSensitivity)       \
    X(setMusicSensitivity, SetFloat, MusicSensitivity)   \
    X(getMusicSensitivity, GetFloat, MusicSensitivity)   \
    X(setSoundSensitivity, SetFloat, SoundSensitivity)   \
    X(getSoundSensitivity, GetFloat, SoundSensitivity)

// One operation's definition by its kind.
#define STEELFALL_PROFILE_AddInt(name, ...) \
    void name(int a) { addEach(a, __VA_ARGS__); }
#define STEELFALL_PROFILE_SetInt(name, key) \
    void name(int a) { store().setInt(key, a); }
#define STEELFALL_PROFILE_GetInt(name, key) \
    int name() { return store().getInt(key); }
#define STEELFALL_PROFILE_AddOne(name, key) \
    void name() { addEach(1, key); }
#define STEELFALL_PROFILE_AddFloat(name, key) \
    void name(float a) { store().setFloat(key, store().getFloat(key) + a); }
#define STEELFALL_PROFILE_SetFloat(name, key) \
    void name(float input) { store().setFloat(key, input); }
#define STEELFALL_PROFILE_GetFloat(name, key) \
    float name() { return store().getFloat(key); }
#define STEELFALL_PROFILE_DEFINE(name, kind, ...) STEELFALL_PROFILE_##kind(name, __VA_ARGS__)

#define STEELFALL_PROFILE_KEY_FIELD(name) std::string name{savedKey::name};

namespace game {

class playerPreferenceManagerScript : public Behaviour {
public:
    static inline Ref<playerPreferenceManagerScript> instance;

    // The published profile, or a detached copy working on the same keys when the scene holds none
    // (logged), so a missing profile costs a log line instead of a crash.
    static playerPreferenceManagerScript& get();

    void awake() override;

    STEELFALL_PROFILE_OPERATIONS(STEELFALL_PROFILE_DEFINE)

    // The key names, each equal to its own field name.
    STEELFALL_PROFILE_KEYS(STEELFALL_PROFILE_KEY_FIELD)

    // What a fresh profile starts with.
    static constexpr int kStartCoins = 200;
    static constexpr int kStartGrenades = 2;
    static constexpr int kStartMedkits = 3;
    static constexpr float kStartTouchSensitivity = 3.5f;

    static void bind(Binder<playerPreferenceManagerScript>& b);

private:
    // Read-add-write; a counter wraps like the stored 32-bit value instead of overflowing.
    static void add(const std::string& key, int a);
    template <class... Keys>
    static void addEach(int a, const Keys&... keys) {
        (add(keys, a), ...);
    }
};

}  // namespace game

#undef STEELFALL_PROFILE_AddInt
#undef STEELFALL_PROFILE_SetInt
#undef STEELFALL_PROFILE_GetInt
#undef STEELFALL_PROFILE_AddOne
#undef STEELFALL_PROFILE_AddFloat
#undef STEELFALL_PROFILE_SetFloat
#undef STEELFALL_PROFILE_GetFloat
#undef STEELFALL_PROFILE_DEFINE
#undef STEELFALL_PROFILE_KEY_FIELD
