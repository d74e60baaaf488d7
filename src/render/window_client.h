#pragma once
// What the window loop needs of whatever it runs: the window is below the game and never names
// it, so the app hands it one of these.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sf {

class ContentLibrary;
class Engine;

// A developer overlay the window shows on top of everything: while it is open, the keyboard's
// text and editing keys go to it instead of the game.
class DeveloperOverlay {
public:
    enum class Key { Enter, Backspace, Delete, Tab, Up, Down, Left, Right, Home, End, Escape };

    virtual ~DeveloperOverlay() = default;
    virtual bool isOpen() const = 0;
    // The overlay key was pressed (the window owns which key that is).
    virtual void toggle() = 0;
    virtual void text(std::string_view utf8) = 0;
    virtual void key(Key key) = 0;
    // What to draw, top to bottom.
    virtual std::vector<std::string> lines() const = 0;
};

class WindowClient {
public:
    virtual ~WindowClient() = default;
    // The engine whose scene, cursor and time the window draws and follows.
    virtual Engine& engine() = 0;
    virtual const ContentLibrary& content() const = 0;
    // Where F12 screenshots go unless the options name a folder.
    virtual std::filesystem::path screenshotDir() const = 0;
    // Runs one frame of `realDelta` seconds of real time.
    virtual void frame(float realDelta) = 0;
    // The window lost focus or the app went to the background; called as frame code.
    virtual void focusLost() = 0;
    // The play screen is up with no dialog, pause or panel over it. The window then captures the
    // mouse for look and fire (while it has focus), and the touch controls and controllers play.
    // The engine's locked cursor asks for the same.
    virtual bool playScreenOpen() { return false; }
    // The window closes: commit and tear down, as a headless run ends.
    virtual void shutdown() = 0;
    // nullptr: no overlay key.
    virtual DeveloperOverlay* developerOverlay() { return nullptr; }
    // What the player must know at once (progress not being saved), drawn over everything.
    virtual std::vector<std::string> warnings() const { return {}; }
};

}  // namespace sf
