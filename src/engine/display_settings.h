#pragma once
// What the player chose for the screen, asked for by the game and carried out by the window and
// the renderer: the graphics quality and, on desktops, full screen or a window.
#include <optional>

namespace sf {

// Phones have no window to leave: the full-screen choice exists on desktops only.
#if defined(__ANDROID__) || defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
inline constexpr bool kDesktop = false;
#else
inline constexpr bool kDesktop = true;
#endif

struct DisplaySettings {
    static constexpr int kAuto = 4;
    int quality = 3;                  // 1 low, 2 medium, 3 high, kAuto: picked from measured frame times
    int autoLevel = 3;                // where "auto" stands now (1 to 3)
    std::optional<bool> fullscreen;   // a change the window has still to make

    // The level drawn: the chosen one, or auto's.
    int level() const { return quality == kAuto ? autoLevel : quality; }
    // The share of each effect's particles drawn at this quality.
    float particleDensity() const { return level() <= 1 ? 0.35f : level() == 2 ? 0.65f : 1.0f; }
};

DisplaySettings& displaySettings();

}  // namespace sf
