#pragma once
// Built navigation tiles kept on disk, keyed by what they were built from, so a level seen before
// loads in a blink. Two kinds of file: the data folder's cache (one tile a file; one that is
// missing, foreign or damaged is simply not used) and the meshes baked with the content (one file
// a scene, holding a mesh for each geometry the scene takes, e.g. with and without a mode's cover).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sf {

struct NavGeometry;
struct NavMeshSettings;

// The content folder's subfolder holding the baked meshes, one "<scene>.navmesh" a scene.
inline constexpr const char* kBakedNavigationFolderName = "navigation";
inline constexpr const char* kBakedNavigationExtension = ".navmesh";

// A key that changes with any vertex, box, flag or setting (and with the build's format).
uint64_t navCacheKey(const NavGeometry& geometry, const NavMeshSettings& settings);
// The tile kept under `key` in `folder`; false when there is none or it does not check out.
bool readNavTile(const std::filesystem::path& folder, uint64_t key, std::vector<unsigned char>& tile);
// Keeps `tile` under `key`; false, with the reason logged, when it could not be written.
bool writeNavTile(const std::filesystem::path& folder, uint64_t key, const std::vector<unsigned char>& tile);

// One baked mesh: the Detour tile and the key of the geometry it was built from.
struct BakedNavTile {
    uint64_t key = 0;
    std::vector<unsigned char> tile;
};
// Reads every mesh of a baked file; false with `error` saying what is wrong with it.
bool readBakedNavigation(const std::filesystem::path& file, std::vector<BakedNavTile>& tiles, std::string& error);
// Writes a baked file (aside, then renamed over); false with `error` saying why not.
bool writeBakedNavigation(const std::filesystem::path& file, const std::vector<BakedNavTile>& tiles,
                          std::string& error);

}  // namespace sf
