/*
 * Stores built navigation tiles on disk in two layouts and reads them back only when they check
 * out. navCacheKey hashes geometry and settings into one number; it names the single-tile cache
 * file and is stored inside it too, so changed input simply looks for another file. The baked
 * layout holds several tiles, each with its own key and checksum. Both writers go through one
 * temp-and-rename helper, and both readers test magic, sizes and checksum before they report
 * success.
 */
#include "physics/nav_mesh_cache.h"

#include <bit>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/log.h"
#include "physics/nav_mesh.h"

namespace sf {

namespace {

namespace fs = std::filesystem;

// Bumped whenever the build or the file layout changes, so older files stop matching.
constexpr uint64_t kFormat = 1;
constexpr char kMagic[8] = {'S', 'F', 'N', 'A', 'V', 'T', 'L', '1'};

// Running 64-bit hash behind both the cache keys and the tile checksums. It xors in one byte and
// multiplies, so the order of the input counts as well as its content. Numbers go in as raw
// memory, so the result depends on the machine's byte order.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    // Hashes the bit pattern, so 0.0 and -0.0 give different results although they compare equal.
    void value(float f) { word(std::bit_cast<uint32_t>(f)); }
    void word(uint64_t w) { bytes(&w, sizeof w); }
    template <class T>
    void all(const std::vector<T>& v) {
        // The count goes in first to keep neighbouring lists apart: {1, 2}, {3} and {1}, {2, 3}
        // hold the same bytes but hash differently. T must have no padding, since its raw bytes
        // are hashed.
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
    // Sixteen zero-padded hex digits: key 255 becomes 00000000000000ff.navtile, 24 characters,
    // which fits the buffer.
    std::snprintf(name, sizeof name, "%016llx.navtile", static_cast<unsigned long long>(key));
    return folder / name;
}

// The file: magic, key, checksum and size (each 8 bytes), then the tile.
struct Header {
    char magic[8];
    uint64_t key, sum, size;
};

// Writes `path` aside and renames it over, so a reader never sees half a file.
template <class WriteBody>
bool writeWhole(const fs::path& path, WriteBody body, std::string& error) {
    std::error_code ec;
    // A failure here stays in ec and prevents the rename below; a folder that already exists is no
    // error.
    fs::create_directories(path.parent_path(), ec);
    const fs::path temp = fs::path(path.string() + ".tmp");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        body(out);
        // The stream remembers an earlier failed open or write, so one test after the body covers
        // them all. The scope then closes the file before it is renamed.
        if (!out.flush()) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) fs::rename(temp, path, ec);
    if (!ec) return true;
    error = ec.message();
    // The message is taken before this call, which overwrites ec.
    fs::remove(temp, ec);
    return false;
}

template <class T>
void put(std::ostream& out, const T& v) {
    out.write(reinterpret_cast<const char*>(&v), sizeof v);
}
template <class T>
bool get(std::istream& in, T& v) {
    return static_cast<bool>(in.read(reinterpret_cast<char*>(&v), sizeof v));
}

// A baked file: magic, format version and mesh count, then per mesh its key, checksum and size
// (8 bytes each) and the tile.
constexpr char kBakedMagic[8] = {'S', 'F', 'N', 'A', 'V', 'B', 'K', 'D'};
constexpr uint32_t kBakedFormat = 1;
constexpr uint32_t kMaxBakedTiles = 16;
// Checked before a buffer is sized, so a damaged size field cannot ask for a huge allocation; the
// limit is 268,435,456 bytes.
constexpr uint64_t kMaxTile = 256ull << 20;

}  // namespace

uint64_t navCacheKey(const NavGeometry& g, const NavMeshSettings& s) {
    Fnv f;
    // The order of these calls is part of the key: moving one changes the result, and files kept
    // so far are no longer found.
    f.word(kFormat);
    for (float v : {s.agentRadius, s.agentHeight, s.agentClimb, s.maxSlope, s.cellSize, s.cellHeight}) f.value(v);
    f.word(s.walkableMask);
    f.all(g.verts);
    f.all(g.tris);
    f.all(g.walkable);
    f.word(g.boxes.size());
    for (const NavGeometry::Box& b : g.boxes) {
        // Boxes go in field by field, so a new Box field that affects the build has to be added
        // here to count.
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
    // The key inside the file must match as well, so a renamed or copied file is not taken for
    // another geometry's tile.
    if (!std::equal(std::begin(kMagic), std::end(kMagic), h.magic) || h.key != key || h.size == 0 || h.size > kMaxTile)
        return false;
    tile.resize(h.size);
    // The caller's buffer has been resized by now, so a short read or wrong checksum empties it;
    // the earlier failures leave it as it was.
    if (!in.read(reinterpret_cast<char*>(tile.data()), static_cast<std::streamsize>(h.size)) || checksum(tile) != h.sum) {
        tile.clear();
        return false;
    }
    return true;
}

bool writeNavTile(const fs::path& folder, uint64_t key, const std::vector<unsigned char>& tile) {
    if (folder.empty()) return false;
    std::string why;
    const bool written = writeWhole(
        tilePath(folder, key),
        [&](std::ofstream& out) {
            Header h{};
            std::copy(std::begin(kMagic), std::end(kMagic), h.magic);
            h.key = key;
            h.sum = checksum(tile);
            h.size = tile.size();
            put(out, h);
            out.write(reinterpret_cast<const char*>(tile.data()), static_cast<std::streamsize>(tile.size()));
        },
        why);
    if (!written) log().write("navigation mesh: could not keep the built mesh in " + folder.string() + ": " + why);
    return written;
}

bool readBakedNavigation(const fs::path& file, std::vector<BakedNavTile>& tiles, std::string& error) {
    tiles.clear();
    // The failures below all go through here. Meshes already read are dropped, so the caller gets
    // either the whole file or nothing.
    const auto broken = [&](const std::string& why) {
        tiles.clear();
        error = file.string() + ": " + why;
        return false;
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) return broken("cannot be read");
    char magic[8];
    uint32_t format = 0, count = 0;
    if (!get(in, magic) || !std::equal(std::begin(kBakedMagic), std::end(kBakedMagic), magic))
        return broken("not a baked navigation file");
    if (!get(in, format) || format != kBakedFormat)
        return broken("baked navigation format " + std::to_string(format) + ", this game reads " +
                      std::to_string(kBakedFormat) + "; bake it again");
    if (!get(in, count) || count == 0 || count > kMaxBakedTiles)
        return broken("holds " + std::to_string(count) + " meshes (1 to " + std::to_string(kMaxBakedTiles) + " expected)");
    for (uint32_t i = 0; i < count; ++i) {
        const std::string which = "mesh " + std::to_string(i + 1) + " of " + std::to_string(count);
        BakedNavTile t;
        uint64_t sum = 0, size = 0;
        if (!get(in, t.key) || !get(in, sum) || !get(in, size)) return broken(which + " is cut short");
        if (size == 0 || size > kMaxTile) return broken(which + " has a size of " + std::to_string(size) + " bytes");
        t.tile.resize(size);
        if (!in.read(reinterpret_cast<char*>(t.tile.data()), static_cast<std::streamsize>(size)))
            return broken(which + " is cut short");
        if (checksum(t.tile) != sum) return broken(which + " is damaged (its checksum does not match)");
        tiles.push_back(std::move(t));
    }
    // Reaching the end exactly after the last tile confirms that the count and the sizes agree
    // with the content.
    if (in.peek() != std::char_traits<char>::eof()) return broken("has bytes after its last mesh");
    return true;
}

bool writeBakedNavigation(const fs::path& file, const std::vector<BakedNavTile>& tiles, std::string& error) {
    // The same count limits the reader enforces, so a file it would refuse for its count is not
    // written. They also make the cast to 32 bits below lossless.
    if (tiles.empty() || tiles.size() > kMaxBakedTiles) {
        error = file.string() + ": " + std::to_string(tiles.size()) + " meshes cannot be baked into one file";
        return false;
    }
    std::string why;
    const bool written = writeWhole(
        file,
        [&](std::ofstream& out) {
            out.write(kBakedMagic, sizeof kBakedMagic);
            put(out, kBakedFormat);
            put(out, static_cast<uint32_t>(tiles.size()));
            for (const BakedNavTile& t : tiles) {
                put(out, t.key);
                put(out, checksum(t.tile));
                put(out, static_cast<uint64_t>(t.tile.size()));
                out.write(reinterpret_cast<const char*>(t.tile.data()), static_cast<std::streamsize>(t.tile.size()));
            }
        },
        why);
    if (!written) error = file.string() + ": cannot be written: " + why;
    return written;
}

}  // namespace sf
