#include "physics/nav_mesh_cache.h"

#include <bit>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/log.h"
#include "physics/nav_mesh.h"

namespace sf {

namespace {

namespace fs = std::filesystem;

// Bumped whenever the build or the file layout changes, so older files stop matching.
constexpr uint64_t kFormat = 1;
constexpr char kMagic[8] = {'S', 'F', 'N', 'A', 'V', 'T', 'L', '1'};

struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    void value(float f) { word(std::bit_cast<uint32_t>(f)); }
    void word(uint64_t w) { bytes(&w, sizeof w); }
    template <class T>
    void all(const std::vector<T>& v) {
        word(v.size());
        bytes(v.data(), v.size() * sizeof(T));
    }
};

uint64_t checksum(const std::vector<unsigned char>& tile) {
    Fnv f;
    f.all(tile);
    return f.h;
}

fs::path tilePath(const fs::path& folder, uint64_t key) {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.navtile", static_cast<unsigned long long>(key));
    return folder / name;
}

// The file: magic, key, checksum and size (each 8 bytes), then the tile.
struct Header {
    char magic[8];
    uint64_t key, sum, size;
};

}  // namespace

uint64_t navCacheKey(const NavGeometry& g, const NavMeshSettings& s) {
    Fnv f;
    f.word(kFormat);
    for (float v : {s.agentRadius, s.agentHeight, s.agentClimb, s.maxSlope, s.cellSize, s.cellHeight}) f.value(v);
    f.word(s.walkableMask);
    f.all(g.verts);
    f.all(g.tris);
    f.all(g.walkable);
    f.word(g.boxes.size());
    for (const NavGeometry::Box& b : g.boxes) {
        for (float v : {b.centre.x, b.centre.y, b.centre.z, b.axis.x, b.axis.y, b.half.x, b.half.y, b.half.z})
            f.value(v);
        f.word(b.walkable);
    }
    return f.h;
}

bool readNavTile(const fs::path& folder, uint64_t key, std::vector<unsigned char>& tile) {
    if (folder.empty()) return false;
    std::ifstream in(tilePath(folder, key), std::ios::binary);
    Header h{};
    if (!in || !in.read(reinterpret_cast<char*>(&h), sizeof h)) return false;
    constexpr uint64_t kMaxTile = 256ull << 20;
    if (!std::equal(std::begin(kMagic), std::end(kMagic), h.magic) || h.key != key || h.size == 0 || h.size > kMaxTile)
        return false;
    tile.resize(h.size);
    if (!in.read(reinterpret_cast<char*>(tile.data()), static_cast<std::streamsize>(h.size)) || checksum(tile) != h.sum) {
        tile.clear();
        return false;
    }
    return true;
}

bool writeNavTile(const fs::path& folder, uint64_t key, const std::vector<unsigned char>& tile) {
    if (folder.empty()) return false;
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path path = tilePath(folder, key);
    // Written aside and renamed over, so a reader never sees half a file.
    const fs::path temp = fs::path(path.string() + ".tmp");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        Header h{};
        std::copy(std::begin(kMagic), std::end(kMagic), h.magic);
        h.key = key;
        h.sum = checksum(tile);
        h.size = tile.size();
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(tile.data()), static_cast<std::streamsize>(tile.size()));
        if (!out.flush()) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) fs::rename(temp, path, ec);
    if (ec) {
        const std::string why = ec.message();
        fs::remove(temp, ec);
        log().write("navigation mesh: could not keep the built mesh in " + folder.string() + ": " + why);
        return false;
    }
    return true;
}

}  // namespace sf
