#pragma once
// Every key the game keeps in the saved-state store, named once. A key is spelt exactly as it is
// stored (case and all); the families built from a stem or a number are the functions at the end.
// Absent keys read 0, 0.0 or "", so nothing here carries a default.
#include <string>
#include <string_view>

#include "game/profile/game_mode.h"

namespace game::savedKey {

// ---- the player profile's own keys (reached through playerPreferenceManagerScript) ------------
inline constexpr std::string_view timesPlayedString = "timesPlayedString";  // int
inline constexpr std::string_view pistolSelectIndex = "pistolSelectIndex";  // int
inline constexpr std::string_view heavySelectIndex = "heavySelectIndex";    // int
inline constexpr std::string_view exHeavySelectIndex = "exHeavySelectIndex";  // int
inline constexpr std::string_view totalCoins = "totalCoins";                // int
inline constexpr std::string_view totalGolds = "totalGolds";                // int: the coin balance
inline constexpr std::string_view totalHealth = "totalHealth";              // int: medkits
inline constexpr std::string_view totalDeaths = "totalDeaths";              // int
inline constexpr std::string_view totalScore = "totalScore";                // int
inline constexpr std::string_view totalPlatinum = "totalPlatinum";          // int
inline constexpr std::string_view totalLevel = "totalLevel";                // int
inline constexpr std::string_view slidevalue = "slidevalue";                // float
inline constexpr std::string_view bomb = "bomb";                            // int: grenades
inline constexpr std::string_view ModeSelection = "ModeSelection";          // int: a GameMode
inline constexpr std::string_view totalkills = "totalkills";                // int
inline constexpr std::string_view headshots = "headshots";                  // int
inline constexpr std::string_view TouchSensitivity = "TouchSensitivity";    // float
inline constexpr std::string_view GyroSensitivity = "GyroSensitivity";      // int
inline constexpr std::string_view MusicSensitivity = "MusicSensitivity";    // float: a volume 0..1
inline constexpr std::string_view SoundSensitivity = "SoundSensitivity";    // float

// ---- campaign progression -------------------------------------------------------------------
// Stems: each takes an environment and a mode suffix (see progressionKey).
inline constexpr std::string_view CurrentLevel = "CurrentLevel";      // int: level index to play
inline constexpr std::string_view UnlockedLevels = "UnlockedLevels";  // int: levels 0..n are open
inline constexpr std::string_view Environment = "Environment";        // int: 1..4, no suffix
inline constexpr std::string_view DezorudCurrentLevel = "DezorudCurrentLevel";      // int
inline constexpr std::string_view DezorudUnlockedLevels = "DezorudUnlockedLevels";  // int

// ---- armoury and settings -------------------------------------------------------------------
inline constexpr std::string_view GunIndex = "GunIndex";  // int: gun 0..9 last shown in the shop
inline constexpr std::string_view AutoShot = "AutoShot";  // int: 1 = on, anything else off
// The settings panel's own keys; absent means the default named here.
inline constexpr std::string_view InvertLook = "InvertLook";            // int: 1 = inverted (default off)
inline constexpr std::string_view FieldOfView = "FieldOfView";          // float: degrees (absent: 65)
inline constexpr std::string_view GraphicsQuality = "GraphicsQuality";  // int: 1 low, 2 medium, 3 high, 4 auto (absent: 3)
inline constexpr std::string_view AvatarIndex = "AvatarIndex";          // int: the face picked on the statistics panel
inline constexpr std::string_view Fullscreen = "Fullscreen";            // int: 1 full screen, 2 window (absent: as launched)
inline constexpr std::string_view TouchLayout = "TouchLayout";          // string: the touch controls' places, versioned JSON (absent: defaults)
inline constexpr std::string_view GyroAim = "GyroAim";                  // int: 1 on, 2 off (absent: on)

// ---- one-time flags and texts ---------------------------------------------------------------
inline constexpr std::string_view IsFirstTime_Start = "IsFirstTime_Start";  // int: 1 = statistics kept on disk
inline constexpr std::string_view UserNameSelected = "UserNameSelected";    // int
inline constexpr std::string_view PlayerName = "PlayerName";                // string
inline constexpr std::string_view welcomepanel = "welcomepanel";            // int
inline constexpr std::string_view Rateus = "Rateus";                        // int
inline constexpr std::string_view one = "one";                              // int: reward after level 1
inline constexpr std::string_view two = "two";                              // int: reward after level 2
inline constexpr std::string_view three = "three";                          // int: reward after level 3
inline constexpr std::string_view gunoffer = "gunoffer";                    // int

// ---- key families ---------------------------------------------------------------------------
// A progression stem for environment 1..4 and a game mode: environment 1 adds nothing, the others
// "_2".."_4"; every mode but classic adds "_zombie" (team deathmatch reads none of these).
std::string progressionKey(std::string_view stem, int environment, GameMode mode);
inline std::string currentLevelKey(int environment, GameMode mode) {
    return progressionKey(CurrentLevel, environment, mode);
}
inline std::string unlockedLevelsKey(int environment, GameMode mode) {
    return progressionKey(UnlockedLevels, environment, mode);
}

// "g0".."g9": 1 = that gun is owned (gun 0 counts as owned without its key).
std::string gunOwnedKey(int gun);

}  // namespace game::savedKey
