#include "app/game.h"

#include <unistd.h>

#include "audio/audio_system.h"
#include "engine/assets.h"
#include "engine/data_dir.h"
#include "engine/display_settings.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/register_types.h"
#include "game/profile/saved_keys.h"
#include "physics/nav_mesh.h"
#include "services/analytics.h"
#include "services/url_opener.h"
#include "app/register_all.h"
#include "game/menus/store_links.h"

namespace sf {

namespace fs = std::filesystem;

fs::path builtInContentDir() {
    // An installed game keeps its content beside the executable; a build tree uses the sources'.
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (const fs::path& p : {exe.parent_path() / "content", exe.parent_path().parent_path() / "share/steelfall/content"})
            if (fs::exists(p / "build.json", ec)) return p;
    }
    return STEELFALL_SOURCE_CONTENT;
}

void Game::registerAssetKinds(ContentLibrary& content, ClipData clips) {
    registerPictureAndFontAssets(content);
    registerAudioAssets(content, clips);
    game::registerSettingsAssets(content);
}

Game::Game(GameOptions options, std::vector<std::string>& errors) : options_(std::move(options)) {
    // The engine and its services are the process's: a second game would run on the first one's
    // services, and closing the first would pull them from under it.
    if (hasEngine()) {
        errors.push_back("a game is already open in this process: close it before building the next");
        return;
    }
    registerAllTypes();
    // Nothing carries over from an earlier game in the process (its damage indicators, say).
    resetStatics();
    // Headless runs open no sound device, so nothing would ever read the clips' samples.
    registerAssetKinds(content_, options_.headless ? ClipData::ShapeOnly : ClipData::Samples);
    contentFolders_ = options_.contentDirs;
    contentFolders_.push_back(builtInContentDir());
    errors = content_.load(contentFolders_);
    if (!errors.empty()) return;
    log().setEcho(options_.echoLog);
    engine_ = std::make_unique<Engine>(content_);
    installLayers(*engine_, options_.headless);
    openServices();
}

Game::~Game() {
    if (engine_) shutdown();
}

void Game::openServices() {
    log().setEcho(options_.echoLog);
    log().openFile(options_.dataDir);
    urlOpener().setLaunchForReal(!options_.headless);
    std::string notice;
    try {
        store_ = Store::open(options_.dataDir / kStoreFileName, &notice);
    } catch (const StoreError& e) {
        // The save could not even be read: play on with nothing saved rather than touch it.
        store_ = Store::inMemory(std::string(e.what()) + "; nothing is saved this session");
        notice = store_->problem();
    }
    if (!notice.empty()) log().write(notice);
    // Statistics reach the disk only with the player's yes to the start-up question.
    analytics().keepOnDisk(false);
    analytics().setFilePath(options_.dataDir);
    navigation().setCacheFolder(options_.dataDir / kNavigationFolderName);
    navigation().setBakedFolders(contentFolders_);
    // Headless runs build in the frame, so a run sees the same mesh at the same frame every time.
    navigation().setBackgroundBuilds(!options_.headless);
    if (store_->getInt(game::savedKey::IsFirstTime_Start) == 1) analytics().keepOnDisk(true);
    engine_->setStore(store_.get());
    random().seed(options_.seed);
}

bool Game::launch(const std::string& sceneName) {
    audio().setGlobalVolume(1);
    const bool ok = sceneName.empty() ? engine_->loadScene(0) : engine_->loadScene(sceneName);
    if (ok) engine_->runFrame(0);
    return ok;
}

void Game::shutdown() {
    engine_->reset();
    if (store_) store_->commit();
}

std::vector<fs::path> Game::ownFiles(const fs::path& dataDir) {
    const fs::path store = dataDir / kStoreFileName;
    return {store, fs::path(store.string() + "-wal"), fs::path(store.string() + "-shm"), dataDir / kLogFileName,
            Log::rotatedPath(dataDir / kLogFileName),
            dataDir / kAnalyticsFileName};
}

void Game::restart(const fs::path& dataDir, uint64_t seed, bool emptyDataDir) {
    engine_->reset();
    resetStatics();
    store_.reset();
    if (emptyDataDir) {
        std::error_code ec;
        for (const fs::path& f : ownFiles(dataDir)) fs::remove(f, ec);
    }
    options_.dataDir = dataDir;
    options_.seed = seed;
    log().clear();
    analytics().clear();
    urlOpener().clear();
    audio().clearRecord();
    audio().setGlobalVolume(1);
    audio().setEffectsVolume(1);
    displaySettings() = DisplaySettings{};
    input() = InputState{};
    openServices();
}

}  // namespace sf
