/*
 * Joins a Game to the window loop through two adapters. GameWindowClient answers the loop's calls
 * for frames, content, warnings and the pause on focus loss, and ConsoleOverlay lets a
 * DeveloperConsole take the loop's text and keys. runWindowed owns both and hands them over by
 * reference or pointer, so they must live until runWindowLoop returns.
 */
#include "app/game_window.h"

#include <memory>

#include "app/developer_console.h"
#include "app/game.h"
#include "engine/registry.h"
#include "game/play/game_manager.h"

namespace sf {

namespace {

class GameWindowClient : public WindowClient {
public:
    GameWindowClient(Game& game, const WindowOptions& options) : game_(game), options_(options) {}

    Engine& engine() override { return game_.engine(); }
    const ContentLibrary& content() const override { return game_.content(); }
    std::filesystem::path screenshotDir() const override { return game_.options().dataDir / "screenshots"; }
    void frame(float realDelta) override { game_.frame(realDelta); }
    void shutdown() override { game_.shutdown(); }
    DeveloperOverlay* developerOverlay() override { return options_.developerOverlay; }
    bool playScreenOpen() override {
        // There may be no level manager, as instance can be null; that counts as no play screen.
        const game::GameManager* level = game::GameManager::instance.get();
        return level && level->playScreenOpen();
    }
    std::vector<std::string> warnings() const override {
        const std::string& problem = game_.store().problem();
        return problem.empty() ? std::vector<std::string>{} : std::vector<std::string>{"Progress is not being saved: " + problem};
    }

    // The game's own pause (its dialog, its time scale), unless time already stands still.
    void focusLost() override {
        Engine& engine = game_.engine();
        if (engine.time().timeScale <= 0) return;
        // The component is found by its registered name, so this file needs no header for it. An
        // unknown type, or one without a "Pause" method, leaves the game running.
        const TypeInfo* type = registry().find(options_.pauseComponent);
        const MethodInfo* pause = type ? type->method("Pause") : nullptr;
        if (!pause) return;
        for (Component* c : engine.liveComponents(*type))
            if (c->isActiveAndEnabled()) {
                // Only the first active component is called, so one loss of focus pauses once.
                pause->call(*c, Value{});
                return;
            }
    }

private:
    Game& game_;
    // A reference, not a copy: the options must outlive the client, as runWindowed's local copy
    // does.
    const WindowOptions& options_;
};

// The developer console as the window's overlay: the last lines it printed and the line being typed.
class ConsoleOverlay : public DeveloperOverlay {
public:
    explicit ConsoleOverlay(Game& game) : console_(game) {}

    bool isOpen() const override { return console_.isOpen(); }
    void toggle() override { console_.toggle(); }
    void text(std::string_view utf8) override { console_.feedText(utf8); }
    void key(Key key) override {
        switch (key) {
            case Key::Enter: return console_.feedKey(ConsoleKey::Enter);
            case Key::Backspace: return console_.feedKey(ConsoleKey::Backspace);
            case Key::Tab: return console_.feedKey(ConsoleKey::Tab);
            case Key::Up: return console_.feedKey(ConsoleKey::Up);
            case Key::Down: return console_.feedKey(ConsoleKey::Down);
            case Key::Escape: return console_.feedKey(ConsoleKey::Escape);
            default: return;  // the console edits at the end of its line only
        }
    }
    std::vector<std::string> lines() const override {
        const auto& shown = console_.lines();
        const size_t from = shown.size() > kShownLines ? shown.size() - kShownLines : 0;
        std::vector<std::string> out(shown.begin() + static_cast<std::ptrdiff_t>(from), shown.end());
        out.push_back("> " + console_.input() + "_");
        return out;
    }

private:
    static constexpr size_t kShownLines = 12;
    DeveloperConsole console_;
};

}  // namespace

int runWindowed(Game& game, const WindowOptions& options) {
    // The console opens on the backquote key where the build or --console turns it on.
    std::unique_ptr<ConsoleOverlay> console;
    // Copied because the caller's options are const and the overlay pointer may need filling in.
    // An overlay given by the caller is kept, and no console is built then.
    WindowOptions withConsole = options;
    if (!withConsole.developerOverlay && game.options().developerConsole) {
        console = std::make_unique<ConsoleOverlay>(game);
        withConsole.developerOverlay = console.get();
    }
    GameWindowClient client(game, withConsole);
    return runWindowLoop(client, withConsole);
}

}  // namespace sf
