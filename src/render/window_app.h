#pragma once
// The windowed main loop (SDL2 + OpenGL). Placeholder API agreed with the app; the window layer fills it in.
#include <string>

namespace sf {

class Game;

struct WindowOptions {
    bool fullscreen = false;
    int width = 0, height = 0;     // 0: a default size
    std::string screenshotFile;    // with frames > 0: write it after that many frames, then quit
    int frames = 0;                // 0: run until quit
    bool vsync = true;
};

// Opens the window and runs `game` (already launched) until the player quits; returns the exit status.
int runWindowed(Game& game, const WindowOptions& options);

}  // namespace sf
