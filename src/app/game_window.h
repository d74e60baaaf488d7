#pragma once
// The game as the window runs it: the window loop lives below the game and takes it through
// WindowClient; this side supplies the game's frame, its content and its own focus-loss pause.
#include <string>

#include "render/window_app.h"

namespace sf {

class Game;

struct WindowOptions : WindowLoopOptions {
    // The component whose "Pause" operation pauses the game when the window loses focus; empty: none.
    std::string pauseComponent = "UIManager";
    // Shown on the backquote key; nullptr: no overlay.
    DeveloperOverlay* developerOverlay = nullptr;
};

// Opens the window and runs `game` (already launched) until the player quits; returns the exit
// status. Shuts the game down at the end, as the headless loop does.
int runWindowed(Game& game, const WindowOptions& options);

}  // namespace sf
