#pragma once
// The navigation mesh of the level: taken from the mesh baked with the content when a scene loads
// (built with Recast from the static colliders when there is none for what the scene holds),
// queried with Detour for paths, nearest points and straight moves on the surface. A Recast build
// may run on a worker thread, the mesh it makes swapped in at the start of a frame.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace sf {

class Engine;
class PhysicsWorld;

// The data folder's subfolder where built meshes are kept.
inline constexpr const char* kNavigationFolderName = "navigation";

struct NavMeshSettings {
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float agentClimb = 0.4f;
    float maxSlope = 45;      // degrees
    float cellSize = 0.2f;    // horizontal voxel size, metres
    float cellHeight = 0.1f;  // vertical voxel size, metres: surfaces may come out this much high
    // Layers whose static boxes and meshes can be walked on; colliders on other layers only block.
    uint32_t walkableMask = 0xffffffffu;
};

// What the navigation mesh is built from, in world space.
struct NavGeometry {
    // Triangles: xyz per vertex, three indices per triangle; a 0 in `walkable` makes one only block.
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<uint8_t> walkable;
    // Upright boxes (turned about y only), written straight into the voxel columns: far cheaper
    // than their twelve triangles for a floor that covers the whole level.
    struct Box {
        Vec3 centre{0};
        Vec2 axis{1, 0};  // the box's local x in the xz plane, unit length
        Vec3 half{0.5f};
        bool walkable = true;
    };
    std::vector<Box> boxes;
};

// dtQueryFilter passes only polygons with one of its include flags: every built polygon gets this.
inline constexpr unsigned short kNavWalkableFlag = 1;

// Turns geometry into a Detour tile; false with `error` saying what failed. Runs on a worker
// thread for background builds, so it may touch nothing but its arguments; it should give up
// soon once `cancelled` is set.
using NavTileBuilder = std::function<bool(const NavGeometry& geometry, const NavMeshSettings& settings,
                                          const std::atomic<bool>& cancelled, std::vector<unsigned char>& tile,
                                          std::string& error)>;
// Recast's tile builder, the one every mesh uses unless told otherwise.
bool recastNavTile(const NavGeometry& geometry, const NavMeshSettings& settings, const std::atomic<bool>& cancelled,
                   std::vector<unsigned char>& tile, std::string& error);

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    NavMeshSettings& settings() { return settings_; }
    // Where built meshes are kept, one file per geometry and settings, so a level seen before
    // loads its mesh instead of building it; empty (the default) keeps nothing.
    void setCacheFolder(std::filesystem::path folder) { cacheFolder_ = std::move(folder); }
    // The content folders, first first, whose baked meshes a scene's build looks up before the
    // cache; none (the default) looks up nothing.
    void setBakedFolders(std::vector<std::filesystem::path> folders) { bakedFolders_ = std::move(folders); }
    // The baked file the scene `scene` would use: the first content folder's that has one; empty when none has.
    std::filesystem::path bakedFile(const std::string& scene) const;

    // Where the last mesh came from.
    enum class Source { None, Baked, Cached, Built };
    Source lastSource() const { return source_; }
    bool lastBuildCached() const { return source_ == Source::Cached; }
    // Recast builds since this mesh was installed (the costly kind, which baked meshes spare).
    int recastBuilds() const { return recastBuilds_; }
    // Told of every mesh made from a scene: the scene's name, the geometry's key and the tile (the bake tool keeps them).
    using BuildObserver = std::function<void(const std::string& scene, uint64_t key, const std::vector<unsigned char>& tile)>;
    void setBuildObserver(BuildObserver observer) { observer_ = std::move(observer); }

    // With background builds on, a mesh Recast must build is built on a worker thread: the
    // current mesh (or none, so agents stand and wait) is queried until the new one is swapped in
    // at the start of a frame. Off (the default) it is built in the call, so fixed-step and
    // headless runs see the new mesh at the same point every time.
    void setBackgroundBuilds(bool on) { backgroundBuilds_ = on; }
    bool backgroundBuilds() const { return backgroundBuilds_; }
    // A background build is under way.
    bool building() const { return pending_ != nullptr; }
    // Swaps in a finished background build (the engine calls it at the start of every frame).
    void adoptFinishedBuild();
    // What builds the tiles; Recast's unless set.
    void setTileBuilder(NavTileBuilder builder) { tileBuilder_ = std::move(builder); }

    // Builds from the static colliders of `world` (triggers and colliders on bodies are ignored).
    // False, with the reason logged, when nothing walkable comes out (for a background build the
    // reason comes when it ends, and the mesh is then dropped as it would have been at once).
    // From then on the mesh is rebuilt before the next query whenever level geometry has come or
    // gone (a level object activated after the scene loaded, say); moving geometry does not rebuild it.
    bool build(PhysicsWorld& world);
    // Builds from the given geometry alone (no rebuilds follow).
    bool build(const NavGeometry& geometry);
    // Drops the mesh, and any build under way, and stops following the level (a scene was unloaded).
    void clear();

    bool ready();
    int polygonCount() const { return current_.polygons; }
    double lastBuildMilliseconds() const { return buildMs_; }
    // Rises with every mesh installed and every clear, so agents know their positions on the old mesh are stale.
    uint32_t generation() const { return generation_; }

    // The straight path's corners from the nearest mesh point to `from` to the one nearest `to`.
    // False when no complete path exists; `corners` then leads as near to `to` as the mesh allows.
    bool findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners);
    // The nearest mesh point within searchRadius of p.
    std::optional<Vec3> closestPoint(Vec3 p, float searchRadius);
    // Walks the mesh from `from` straight toward `to`: true when an edge blocks the way, with the
    // blocking point in `hit`; false when `to` is reached.
    bool raycastOnMesh(Vec3 from, Vec3 to, Vec3* hit = nullptr);

    // A point on the mesh and the polygon it lies in, for agents that move step by step.
    struct Location {
        uint64_t polygon = 0;
        Vec3 point{0};
    };
    std::optional<Location> locate(Vec3 p, Vec3 searchExtents = {2, 4, 2});
    // Slides from `at` toward `target` along the surface, never through a wall; y follows the mesh.
    Location moveAlong(const Location& at, Vec3 target);

private:
    struct MeshDeleter {
        void operator()(dtNavMesh* m) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const;
    };
    // A Detour mesh with its query, made together (on a worker for a background build) and handed over whole.
    struct Detour {
        std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
        std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
        int polygons = 0;
    };
    class BackgroundBuild;

    // Rebuilds when the level geometry changed since the last build from the world.
    void refresh();
    // `scene` names the scene the geometry is from (empty: none, so no baked mesh is looked up).
    bool buildGeometry(const NavGeometry& geometry, const std::string& scene);
    // Builds with Recast and installs what comes out (in the call or, with background builds, later).
    bool buildWithRecast(const NavGeometry& geometry, const std::string& scene, uint64_t key,
                         std::chrono::steady_clock::time_point start);
    // The baked tile of `scene` for `key`; false, with the reason logged, when there is none.
    bool readBaked(const std::string& scene, uint64_t key, std::vector<unsigned char>& tile) const;
    // Detour's part: the mesh and query for `tile`, or false with `error` saying what failed.
    static bool makeDetour(const std::vector<unsigned char>& tile, Detour& out, std::string& error);
    // Makes `detour` the mesh queried from now on.
    void install(Detour detour, Source source);
    // Keeps a built tile in the cache and tells the observer, as every build from a scene does.
    void recordBuilt(const std::string& scene, uint64_t key, const std::vector<unsigned char>& tile);
    // Drops the mesh (agents see a new generation).
    void dropMesh();
    // Lets a background build under way finish on its own, its result unused.
    void discardBuild();

    NavMeshSettings settings_;
    Detour current_;
    std::unique_ptr<dtQueryFilter> filter_;
    double buildMs_ = 0;
    uint32_t generation_ = 0;
    bool followsLevel_ = false;
    Source source_ = Source::None;
    int recastBuilds_ = 0;
    std::filesystem::path cacheFolder_;
    std::vector<std::filesystem::path> bakedFolders_;
    BuildObserver observer_;
    uint64_t builtRevision_ = 0;
    NavTileBuilder tileBuilder_ = recastNavTile;
    bool backgroundBuilds_ = false;
    std::unique_ptr<BackgroundBuild> pending_;
    // Discarded builds still running; each is joined once it ends (or when the mesh goes).
    std::vector<std::unique_ptr<BackgroundBuild>> discarded_;
};

// The process's navigation mesh.
NavMesh& navigation();
// Starts a fresh navigation mesh for `engine` (installPhysics calls it).
void installNavigation(Engine& engine);

}  // namespace sf
