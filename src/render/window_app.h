#pragma once
// The windowed main loop (SDL2 + OpenGL): reads the devices, runs the client's frame, draws the
// world and the UI, swaps. F11 switches full screen, F3 shows frame times, F12 saves a screenshot,
// the backquote key opens the client's developer overlay.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "render/scene_renderer.h"
#include "render/window_client.h"

namespace sf {

struct WindowLoopOptions {
    bool fullscreen = false;       // false: a resizable window
    int width = 0, height = 0;     // 0: 1280 x 720
    std::string screenshotFile;    // with frames > 0: write it after that many frames, then quit
    int frames = 0;                // 0: run until quit; > 0: run that many frames at a fixed 1/60 s step
    // How much light the world is drawn with; unset: the player's setting (see DisplaySettings),
    // "auto" measuring the frames of play when not at a fixed step.
    std::optional<RenderQuality> quality;
    std::filesystem::path screenshotDir;  // F12 screenshots; empty: "screenshots" in the data folder
    // Called at the start of every frame with its number (from 1), before the events are read:
    // tests push SDL events here.
    std::function<void(int frame)> beforeFrame;
};

// Opens the window and runs `client` (already launched) until the player quits or the engine asks
// to; returns the exit status. Shuts the client down at the end, as the headless loop does.
int runWindowLoop(WindowClient& client, const WindowLoopOptions& options);

}  // namespace sf
