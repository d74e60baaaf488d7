#pragma once
// The whole game in one object: content, engine, saved state and services, set up the same way
// for the window, headless runs, scenarios and tests.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/register_all.h"
#include "audio/audio_clip.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/store.h"

namespace sf {

struct GameOptions {
    std::vector<std::filesystem::path> contentDirs;  // searched first, before the built-in folder
    std::filesystem::path dataDir;                   // resolved data folder
    uint64_t seed = 1;
    bool headless = true;
    bool echoLog = true;
    // The window may open the developer console; release builds need --console for it.
    bool developerConsole = STEELFALL_CONSOLE_BY_DEFAULT;
};

// The built-in content folder: next to the executable's share folder, or the source tree's.
std::filesystem::path builtInContentDir();


class Game {
public:
    // Loads and checks all content; on problems `errors` lists them and the game must not start.
    Game(GameOptions options, std::vector<std::string>& errors);
    ~Game();

    // The asset kinds every content library knows: clips, pictures, fonts. `clips` says whether the
    // clips' samples are kept (they are only read by an output device).
    static void registerAssetKinds(ContentLibrary& content, ClipData clips);

    const ContentLibrary& content() const { return content_; }
    Engine& engine() { return *engine_; }
    Store& store() { return *store_; }
    const GameOptions& options() const { return options_; }

    // Launch as a player does: build index 0, or the named scene.
    bool launch(const std::string& sceneName = {});
    void frame(float realDelta) { engine_->runFrame(realDelta); }
    // Commits the store and tears the scene down (quit).
    void shutdown();

    // Fresh start for another scenario file: new data folder, statics cleared, generator seeded.
    // With `emptyDataDir` the game's own files in that folder (saved state, log, analytics) go first.
    void restart(const std::filesystem::path& dataDir, uint64_t seed, bool emptyDataDir = false);
    // The files the game keeps in a data folder.
    static std::vector<std::filesystem::path> ownFiles(const std::filesystem::path& dataDir);

private:
    void openServices();
    GameOptions options_;
    std::vector<std::filesystem::path> contentFolders_;  // the options' folders, then the built-in one
    ContentLibrary content_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Store> store_;
};

}  // namespace sf
