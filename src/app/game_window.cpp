#include "app/game_window.h"

#include "app/game.h"
#include "engine/registry.h"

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

    // The game's own pause (its dialog, its time scale), unless time already stands still.
    void focusLost() override {
        Engine& engine = game_.engine();
        if (engine.time().timeScale <= 0) return;
        const TypeInfo* type = registry().find(options_.pauseComponent);
        const MethodInfo* pause = type ? type->method("Pause") : nullptr;
        if (!pause) return;
        for (Component* c : engine.liveComponents(*type))
            if (c->isActiveAndEnabled()) {
                pause->call(*c, Value{});
                return;
            }
    }

private:
    Game& game_;
    const WindowOptions& options_;
};

}  // namespace

int runWindowed(Game& game, const WindowOptions& options) {
    GameWindowClient client(game, options);
    return runWindowLoop(client, options);
}

}  // namespace sf
