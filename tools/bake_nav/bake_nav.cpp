// Bakes the navigation mesh of every scene, from the scene as the game loads it in each mode,
// into the content folder's navigation/<scene>.navmesh: one mesh for each geometry the scene
// takes (the team match's cover in place, an explosive barrel burnt), so no shipped scene builds
// one at run time. With --check it writes nothing and fails when a committed file is missing,
// broken or differs from a fresh bake (CTest: content/baked_nav).
//
//   steelfall_bake_nav [--check] [--content DIR]   (DIR: the built-in content folder by default)
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "bake_common/bake_game.h"
#include "engine/registry.h"
#include "game/combat/explosive_object_edited.h"
#include "game/profile/saved_keys.h"
#include "physics/nav_mesh.h"
#include "physics/nav_mesh_cache.h"

namespace {

namespace fs = std::filesystem;
using game::GameMode;

// Long enough for a scene's start-up to have put its mode's objects in place.
constexpr int kSettleFrames = 120;
// Each subset of a scene's barrels may lie burnt: past this many the variants would swamp the file.
constexpr size_t kMaxBarrels = 3;

// Every burnt/unburnt combination of the scene's barrels, each made, built and put back.
void bakeBarrelVariants(sf::Game& game) {
    std::vector<game::ExplosiveObjectEdited*> barrels;
    for (sf::Component* c : game.engine().liveComponents(*sf::registry().find("ExplosiveObjectEdited")))
        if (auto* e = static_cast<game::ExplosiveObjectEdited*>(c); e->burnObject) barrels.push_back(e);
    if (barrels.size() > kMaxBarrels) {
        std::cerr << game.engine().scene().name() << ": " << barrels.size() << " barrels; only the first "
                  << kMaxBarrels << " are baked burnt\n";
        barrels.resize(kMaxBarrels);
    }
    const auto burn = [&](unsigned mask, bool burnt) {
        for (size_t i = 0; i < barrels.size(); ++i)
            if (mask >> i & 1u) {
                barrels[i]->burnObject->setActive(burnt);
                barrels[i]->gameObject().setActive(!burnt);
            }
    };
    for (unsigned mask = 1; mask < (1u << barrels.size()); ++mask) {
        burn(mask, true);
        sf::navigation().ready();
        burn(mask, false);
    }
    sf::navigation().ready();
}

// What a fresh bake and the committed file disagree on; empty when they agree.
std::string compare(const std::vector<sf::BakedNavTile>& fresh, const std::vector<sf::BakedNavTile>& committed) {
    if (fresh.size() != committed.size())
        return "holds " + std::to_string(committed.size()) + " meshes, the scene takes " + std::to_string(fresh.size());
    for (const sf::BakedNavTile& f : fresh) {
        const auto same = std::find_if(committed.begin(), committed.end(), [&](const auto& c) { return c.key == f.key; });
        if (same == committed.end()) return "was baked from other geometry than the scene holds";
        if (same->tile != f.tile) return "differs from a fresh build of the same geometry";
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    bake::BakeGame bake;
    if (!bake.open(argc, argv, "steelfall_bake_nav")) return 1;
    sf::Game& game = *bake.game;
    const bool check = bake.check;
    const std::filesystem::path& content = bake.content;
    // Every mesh from Recast, never from what is being checked.
    sf::navigation().setBakedFolders({});
    std::string baking;
    std::vector<sf::BakedNavTile> fresh;
    sf::navigation().setBuildObserver([&](const std::string& scene, uint64_t key, const std::vector<unsigned char>& tile) {
        const bool known = std::any_of(fresh.begin(), fresh.end(), [&](const auto& t) { return t.key == key; });
        if (scene == baking && !known) fresh.push_back({key, tile});
    });
    int failures = 0;
    for (const std::string& scene : game.content().buildList()) {
        baking = scene;
        fresh.clear();
        for (GameMode mode : {GameMode::Classic, GameMode::Zombie, GameMode::TeamDeathmatch}) {
            game.store().setInt(game::savedKey::ModeSelection, static_cast<int>(mode));
            game.engine().loadScene(scene);
            for (int f = 0; f < kSettleFrames; ++f) game.frame(1.0f / 60.0f);
            sf::navigation().ready();
            bakeBarrelVariants(game);
        }
        const fs::path file = content / sf::kBakedNavigationFolderName / (scene + sf::kBakedNavigationExtension);
        std::error_code ec;
        if (fresh.empty()) {
            if (fs::exists(file, ec)) {
                std::cerr << file.string() << ": " << scene << " has no walkable geometry; remove the file\n";
                ++failures;
            }
            continue;
        }
        std::string error;
        if (check) {
            std::vector<sf::BakedNavTile> committed;
            if (!sf::readBakedNavigation(file, committed, error) || !(error = compare(fresh, committed)).empty()) {
                std::cerr << (error.rfind(file.string(), 0) == 0 ? error : file.string() + ": " + error)
                          << "; run steelfall_bake_nav after changing " << scene << "\n";
                ++failures;
            }
        } else if (!sf::writeBakedNavigation(file, fresh, error)) {
            std::cerr << error << "\n";
            ++failures;
        } else {
            size_t bytes = 0;
            for (const sf::BakedNavTile& t : fresh) bytes += t.tile.size();
            std::cout << "wrote " << file.string() << " (" << fresh.size() << " meshes, " << bytes << " bytes)\n";
        }
    }
    return failures ? 1 : 0;
}
