// The navigation meshes baked with the content: a shipped play scene needs no Recast build in any
// mode, and a baked file that is broken or from other geometry is named in the log and built over.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "app/game.h"
#include "engine/log.h"
#include "game/profile/saved_keys.h"
#include "physics/nav_mesh.h"
#include "physics/nav_mesh_cache.h"
#include "support/temp_folder.h"

namespace sf::test {
namespace {

namespace fs = std::filesystem;
using game::GameMode;

// The real game, headless, in a fresh data folder, with `contentDirs` searched before the built-in content.
struct RealGame {
    TempFolder data{"steelfall-baked-nav"};
    std::unique_ptr<Game> game;
    explicit RealGame(std::vector<fs::path> contentDirs = {}) {
        GameOptions opts;
        opts.contentDirs = std::move(contentDirs);
        opts.dataDir = data.path();
        opts.echoLog = false;
        std::vector<std::string> errors;
        game = std::make_unique<Game>(opts, errors);
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
    // Loads `scene` in `mode` and plays long enough for the mode's objects to be in place.
    void play(const std::string& scene, GameMode mode) {
        game->store().setInt(game::savedKey::ModeSelection, static_cast<int>(mode));
        ASSERT_TRUE(game->engine().loadScene(scene));
        for (int i = 0; i < 120; ++i) game->frame(1.0f / 60.0f);
        ASSERT_TRUE(navigation().ready()) << scene;
    }
    bool logged(const std::string& a, const std::string& b) const {
        return std::any_of(log().lines().begin(), log().lines().end(), [&](const std::string& line) {
            return line.find(a) != std::string::npos && line.find(b) != std::string::npos;
        });
    }
};

// The team match adds its cover after the scene has loaded: that geometry is baked too.
TEST(BakedNavigation, EveryPlaySceneInEveryModeUsesItsBakedMesh) {
    RealGame g;
    for (const char* scene : {"GamePlay", "GamePlay2", "GamePlay3", "GamePlay4", "GamePlay_2"})
        for (GameMode mode : {GameMode::Classic, GameMode::Zombie, GameMode::TeamDeathmatch}) {
            const int before = navigation().recastBuilds();
            g.play(scene, mode);
            EXPECT_EQ(navigation().recastBuilds(), before) << scene << " in mode " << static_cast<int>(mode);
            EXPECT_EQ(navigation().lastSource(), NavMesh::Source::Baked) << scene << " in mode " << static_cast<int>(mode);
        }
}

TEST(BakedNavigation, ABrokenOrForeignBakedFileIsNamedInTheLogAndTheMeshBuilt) {
    const fs::path shipped = builtInContentDir() / kBakedNavigationFolderName / "GamePlay3.navmesh";
    std::vector<BakedNavTile> tiles;
    std::string error;
    ASSERT_TRUE(readBakedNavigation(shipped, tiles, error)) << error;
    const std::string bytes = readFile(shipped);
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"cut short", [&](const fs::path& f) { writeFile(f, bytes.substr(0, bytes.size() / 2)); }, "is cut short"},
        {"not baked", [&](const fs::path& f) { writeFile(f, "{\"scene\": \"GamePlay3\"}"); }, "not a baked navigation file"},
        {"other format", [&](const fs::path& f) { writeFile(f, bytes.substr(0, 8) + '\x07' + bytes.substr(9)); },
         "format 7, this game reads 1"},
        {"damaged", [&](const fs::path& f) {
             std::string b = bytes;
             b[b.size() - 5] ^= 0x5a;
             writeFile(f, b);
         }, "damaged"},
        {"other geometry", [&](const fs::path& f) {
             std::string why;
             ASSERT_TRUE(writeBakedNavigation(f, {{42, tiles.front().tile}}, why)) << why;
         }, "baked from other geometry"},
    };
    for (const Case& c : cases) {
        TempFolder mod("steelfall-mod");
        fs::create_directories(mod / kBakedNavigationFolderName);
        const fs::path file = mod / kBakedNavigationFolderName / "GamePlay3.navmesh";
        c.make(file);
        RealGame g({mod.path()});
        g.play("GamePlay3", GameMode::TeamDeathmatch);
        EXPECT_TRUE(g.logged(file.string(), c.logged)) << c.what;
        EXPECT_EQ(navigation().lastSource(), NavMesh::Source::Built) << c.what;
        EXPECT_GT(navigation().polygonCount(), 0) << c.what;
    }
}

}  // namespace
}  // namespace sf::test
