#pragma once
// The navigation mesh of the level: built with Recast from the static colliders when a scene
// loads, queried with Detour for paths, nearest points and straight moves on the surface.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace sf {

class Engine;
class PhysicsWorld;

struct NavMeshSettings {
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float agentClimb = 0.4f;
    float maxSlope = 45;      // degrees
    float cellSize = 0.2f;    // horizontal voxel size, metres
    float cellHeight = 0.2f;  // vertical voxel size, metres
    // Layers whose static boxes and meshes can be walked on; colliders on other layers only block.
    uint32_t walkableMask = 0xffffffffu;
};

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    NavMeshSettings& settings() { return settings_; }

    // Builds from the static colliders of `world` (triggers and colliders on bodies are ignored).
    // False, with the reason logged, when nothing walkable comes out.
    bool build(PhysicsWorld& world);
    // Builds from world-space triangles (xyz per vertex, three indices per triangle); triangles whose
    // `walkable` entry is 0 only block.
    bool build(const std::vector<float>& verts, const std::vector<int>& tris, const std::vector<uint8_t>& walkable);
    void clear();

    bool ready() const { return query_ != nullptr; }
    int polygonCount() const { return polygons_; }
    double lastBuildMilliseconds() const { return buildMs_; }
    // Rises with every build and clear, so agents know their positions on the old mesh are stale.
    uint32_t generation() const { return generation_; }

    // The straight path's corners from the nearest mesh point to `from` to the one nearest `to`.
    // False when no complete path exists; `corners` then leads as near to `to` as the mesh allows.
    bool findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const;
    // The nearest mesh point within searchRadius of p.
    std::optional<Vec3> closestPoint(Vec3 p, float searchRadius) const;
    // Walks the mesh from `from` straight toward `to`: true when an edge blocks the way, with the
    // blocking point in `hit`; false when `to` is reached.
    bool raycastOnMesh(Vec3 from, Vec3 to, Vec3* hit = nullptr) const;

    // A point on the mesh and the polygon it lies in, for agents that move step by step.
    struct Location {
        uint64_t polygon = 0;
        Vec3 point{0};
    };
    std::optional<Location> locate(Vec3 p, Vec3 searchExtents = {2, 4, 2}) const;
    // Slides from `at` toward `target` along the surface, never through a wall; y follows the mesh.
    Location moveAlong(const Location& at, Vec3 target) const;

private:
    struct MeshDeleter {
        void operator()(dtNavMesh* m) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const;
    };
    NavMeshSettings settings_;
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<dtQueryFilter> filter_;
    int polygons_ = 0;
    double buildMs_ = 0;
    uint32_t generation_ = 0;
};

// The process's navigation mesh.
NavMesh& navigation();
// Starts a fresh navigation mesh for `engine` (installPhysics calls it).
void installNavigation(Engine& engine);

}  // namespace sf
