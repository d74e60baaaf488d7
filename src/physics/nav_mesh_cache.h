#pragma once
// Built navigation tiles kept on disk, keyed by what they were built from, so a level seen before
// loads in a blink. A file that is missing, foreign or damaged is simply not used.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace sf {

struct NavGeometry;
struct NavMeshSettings;

// A key that changes with any vertex, box, flag or setting (and with the file format).
uint64_t navCacheKey(const NavGeometry& geometry, const NavMeshSettings& settings);
// The tile kept under `key` in `folder`; false when there is none or it does not check out.
bool readNavTile(const std::filesystem::path& folder, uint64_t key, std::vector<unsigned char>& tile);
// Keeps `tile` under `key`; false, with the reason logged, when it could not be written.
bool writeNavTile(const std::filesystem::path& folder, uint64_t key, const std::vector<unsigned char>& tile);

}  // namespace sf
