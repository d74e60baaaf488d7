#pragma once
// The windowed main loop (SDL2 + OpenGL): reads the devices, runs the game's frame, draws the
// world and the UI, swaps. F11 switches full screen, F3 shows frame times, F12 saves a screenshot.
#include <filesystem>
#include <functional>
#include <string>

namespace sf {

class Game;

struct WindowOptions {
    bool fullscreen = false;       // false: a resizable window
    int width = 0, height = 0;     // 0: 1280 x 720
    std::string screenshotFile;    // with frames > 0: write it after that many frames, then quit
    int frames = 0;                // 0: run until quit; > 0: run that many frames at a fixed 1/60 s step
    bool vsync = true;
    std::filesystem::path screenshotDir;  // F12 screenshots; empty: "screenshots" in the data folder
    // The component whose "Pause" operation pauses the game when the window loses focus.
    std::string pauseComponent = "UIManager";
    // Called at the start of every frame with its number (from 1), before the events are read:
    // tests push SDL events here.
    std::function<void(int frame)> beforeFrame;
};

// Opens the window and runs `game` (already launched) until the player quits; returns the exit
// status. Shuts the game down at the end, as the headless loop does.
int runWindowed(Game& game, const WindowOptions& options);

}  // namespace sf
