#include "physics/nav_mesh.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <chrono>
#include <cmath>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "physics/nav_mesh_cache.h"
#include "physics/physics_world.h"

namespace sf {

namespace {

// dtQueryFilter passes only polygons with one of its include flags: every built polygon gets this.
constexpr unsigned short kWalkFlag = 1;
constexpr int kMaxPathPolys = 512;

std::unique_ptr<NavMesh> gNav;

struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, RecastFree>;

bool fail(const char* stage) {
    log().write(std::string("navigation mesh: ") + stage + " failed");
    return false;
}

// Recast indexes cells with ints and spans with 13 bits; a level past these is refused before
// any float reaches an int conversion (a far-off object or a huge collider would overflow it).
constexpr double kMaxGridCells = 64.0 * 1024 * 1024;
constexpr double kMaxGridSide = 16384;

bool gridFits(const float* bmin, const float* bmax, float cs, float ch) {
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(bmin[k]) || !std::isfinite(bmax[k]) || bmin[k] > bmax[k]) return false;
    const double w = (double(bmax[0]) - bmin[0]) / cs + 1, h = (double(bmax[2]) - bmin[2]) / cs + 1;
    return w <= kMaxGridSide && h <= kMaxGridSide && w * h <= kMaxGridCells &&
           (double(bmax[1]) - bmin[1]) / ch < RC_SPAN_MAX_HEIGHT;
}

}  // namespace

void NavMesh::MeshDeleter::operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;

void NavMesh::clear() {
    followsLevel_ = false;
    query_.reset();
    mesh_.reset();
    filter_.reset();
    polygons_ = 0;
    // Unique across meshes too, so an agent never mistakes a new mesh for the one it knew.
    static uint32_t generations = 0;
    generation_ = ++generations;
}

bool NavMesh::ready() {
    refresh();
    return query_ != nullptr;
}

void NavMesh::refresh() {
    if (!followsLevel_ || !hasPhysics()) return;
    PhysicsWorld& world = physics();
    world.flush();
    if (world.levelRevision() != builtRevision_) build(world);
}

bool NavMesh::build(PhysicsWorld& world) {
    world.sync();
    followsLevel_ = true;
    builtRevision_ = world.levelRevision();
    NavGeometry g;
    for (const Collider* c : world.colliders()) {
        // Level geometry only: what moves or only detects is not ground.
        if (c->isTrigger() || c->attachedRigidbody() || !c->inWorld()) continue;
        const int layer = c->gameObject().layer();
        const bool walk = c->walkableGeometry() && layer >= 0 && layer < 32 && ((settings_.walkableMask >> layer) & 1u);
        const Pose pose = worldPose(c->gameObject());
        if (const auto* box = dynamic_cast<const BoxCollider*>(c)) {
            const Pose f = box->frame(pose);
            const Vec3 x = f.rotation * kRight;
            if (std::fabs((f.rotation * kUp).y) > 0.9999f && glm::length(Vec2(x.x, x.z)) > 0.5f) {
                g.boxes.push_back(
                    {f.position, glm::normalize(Vec2(x.x, x.z)), glm::abs(box->size() * pose.scale) * 0.5f, walk});
                continue;
            }
        }
        const size_t before = g.tris.size();
        c->navTriangles(pose, g.verts, g.tris);
        g.walkable.insert(g.walkable.end(), (g.tris.size() - before) / 3, walk ? 1 : 0);
    }
    if (g.tris.empty() && g.boxes.empty()) {
        clear();
        followsLevel_ = true;
        return false;
    }
    return buildGeometry(g, world.engine().scene().name());
}

bool NavMesh::build(const NavGeometry& g) {
    followsLevel_ = false;
    return buildGeometry(g, {});
}

namespace {

// Corners of an upright box's footprint, in the xz plane.
std::array<Vec2, 4> footprint(const NavGeometry::Box& b) {
    const Vec2 c(b.centre.x, b.centre.z), u = b.axis * b.half.x, v = Vec2(-b.axis.y, b.axis.x) * b.half.z;
    return {c + u + v, c + u - v, c - u - v, c - u + v};
}

// Does the box's footprint overlap the cell square centred at `cell` (separating axes)?
bool overlapsCell(const NavGeometry::Box& b, Vec2 cell, float halfCell) {
    const Vec2 d = Vec2(b.centre.x, b.centre.z) - cell;
    const Vec2 u = b.axis, v(-b.axis.y, b.axis.x);
    if (std::fabs(d.x) > halfCell + b.half.x * std::fabs(u.x) + b.half.z * std::fabs(v.x)) return false;
    if (std::fabs(d.y) > halfCell + b.half.x * std::fabs(u.y) + b.half.z * std::fabs(v.y)) return false;
    if (std::fabs(glm::dot(d, u)) > b.half.x + halfCell * (std::fabs(u.x) + std::fabs(u.y))) return false;
    if (std::fabs(glm::dot(d, v)) > b.half.z + halfCell * (std::fabs(v.x) + std::fabs(v.y))) return false;
    return true;
}

void rasterizeBox(rcContext& ctx, rcHeightfield& hf, const NavGeometry::Box& b, int flagMergeThreshold) {
    float minX = FLT_MAX, maxX = -FLT_MAX, minZ = FLT_MAX, maxZ = -FLT_MAX;
    for (const Vec2& p : footprint(b)) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.y), maxZ = std::max(maxZ, p.y);
    }
    const float cs = hf.cs, ch = hf.ch;
    const int x0 = std::max(0, static_cast<int>(std::floor((minX - hf.bmin[0]) / cs)));
    const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((maxX - hf.bmin[0]) / cs)));
    const int z0 = std::max(0, static_cast<int>(std::floor((minZ - hf.bmin[2]) / cs)));
    const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((maxZ - hf.bmin[2]) / cs)));
    const int lo =
        std::clamp(static_cast<int>(std::floor((b.centre.y - b.half.y - hf.bmin[1]) / ch)), 0, RC_SPAN_MAX_HEIGHT);
    const int hi =
        std::clamp(static_cast<int>(std::ceil((b.centre.y + b.half.y - hf.bmin[1]) / ch)), lo + 1, RC_SPAN_MAX_HEIGHT);
    const bool aligned = std::fabs(b.axis.x) > 0.99999f || std::fabs(b.axis.y) > 0.99999f;
    const unsigned char area = b.walkable ? RC_WALKABLE_AREA : RC_NULL_AREA;
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            const Vec2 cell(hf.bmin[0] + (x + 0.5f) * cs, hf.bmin[2] + (z + 0.5f) * cs);
            if (!aligned && !overlapsCell(b, cell, cs * 0.5f)) continue;
            rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(lo), static_cast<unsigned short>(hi), area,
                      flagMergeThreshold);
        }
}

}  // namespace

bool NavMesh::buildGeometry(const NavGeometry& g, const std::string& scene) {
    const auto start = std::chrono::steady_clock::now();
    const bool follow = followsLevel_;
    clear();
    followsLevel_ = follow;
    source_ = Source::None;
    const bool keyed = !cacheFolder_.empty() || (!scene.empty() && !bakedFolders_.empty()) || observer_;
    const uint64_t key = keyed ? navCacheKey(g, settings_) : 0;
    std::vector<unsigned char> tile;
    if (!scene.empty() && !bakedFolders_.empty() && readBaked(scene, key, tile) && useTile(tile)) {
        source_ = Source::Baked;
    } else if (readNavTile(cacheFolder_, key, tile) && useTile(tile)) {
        source_ = Source::Cached;
    } else {
        ++recastBuilds_;
        if (!bakeTile(g, tile) || !useTile(tile)) return false;
        source_ = Source::Built;
        writeNavTile(cacheFolder_, key, tile);
    }
    if (observer_ && !scene.empty()) observer_(scene, key, tile);
    buildMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return true;
}

std::filesystem::path NavMesh::bakedFile(const std::string& scene) const {
    std::error_code ec;
    for (const std::filesystem::path& folder : bakedFolders_) {
        const auto file = folder / kBakedNavigationFolderName / (scene + kBakedNavigationExtension);
        if (std::filesystem::exists(file, ec)) return file;
    }
    return {};
}

bool NavMesh::readBaked(const std::string& scene, uint64_t key, std::vector<unsigned char>& tile) const {
    const std::filesystem::path file = bakedFile(scene);
    if (file.empty()) {
        log().write("navigation mesh: no baked mesh for scene \"" + scene + "\"; building it");
        return false;
    }
    std::vector<BakedNavTile> baked;
    std::string error;
    if (!readBakedNavigation(file, baked, error)) {
        log().write("navigation mesh: " + error + "; building the mesh instead");
        return false;
    }
    for (BakedNavTile& b : baked)
        if (b.key == key) {
            tile = std::move(b.tile);
            return true;
        }
    log().write("navigation mesh: " + file.string() + " was baked from other geometry than scene \"" + scene +
                "\" holds now; building the mesh instead");
    return false;
}

bool NavMesh::bakeTile(const NavGeometry& g, std::vector<unsigned char>& tile) {
    const auto& verts = g.verts;
    const auto& tris = g.tris;
    const auto& walkable = g.walkable;
    const int nv = static_cast<int>(verts.size() / 3);
    const int nt = static_cast<int>(tris.size() / 3);
    if (nt == 0 && g.boxes.empty()) return false;

    const NavMeshSettings& s = settings_;
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = 1.0f * cfg.ch;
    const auto finite = [](const auto& v) {
        return std::all_of(&v[0], &v[0] + v.length(), [](float f) { return std::isfinite(f); });
    };
    const bool allFinite = std::all_of(verts.begin(), verts.end(), [](float f) { return std::isfinite(f); }) &&
                           std::all_of(g.boxes.begin(), g.boxes.end(), [&](const NavGeometry::Box& b) {
                               return finite(b.centre) && finite(b.half) && finite(b.axis);
                           });
    if (!allFinite) return fail("bounds check (a position or size is not finite)");
    if (nv > 0) {
        rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
    } else {
        for (int k = 0; k < 3; ++k) cfg.bmin[k] = FLT_MAX, cfg.bmax[k] = -FLT_MAX;
    }
    for (const NavGeometry::Box& b : g.boxes)
        for (const Vec2& p : footprint(b)) {
            const float lo[3] = {p.x, b.centre.y - b.half.y, p.y}, hi[3] = {p.x, b.centre.y + b.half.y, p.y};
            rcVmin(cfg.bmin, lo);
            rcVmax(cfg.bmax, hi);
        }
    if (!gridFits(cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("bounds check (the level is too large or not finite)");
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    // Walkable where the input allows and the slope is gentle enough, whichever way the triangle is wound.
    const float minUp = std::cos(s.maxSlope / 180.0f * float(M_PI));
    std::vector<unsigned char> areas(static_cast<size_t>(nt), RC_NULL_AREA);
    for (int i = 0; i < nt; ++i) {
        if (static_cast<size_t>(i) < walkable.size() && !walkable[static_cast<size_t>(i)]) continue;
        const float* a = &verts[static_cast<size_t>(tris[3 * i]) * 3];
        const float* b = &verts[static_cast<size_t>(tris[3 * i + 1]) * 3];
        const float* c = &verts[static_cast<size_t>(tris[3 * i + 2]) * 3];
        const Vec3 n =
            glm::cross(Vec3(b[0] - a[0], b[1] - a[1], b[2] - a[2]), Vec3(c[0] - a[0], c[1] - a[1], c[2] - a[2]));
        const float len = glm::length(n);
        if (len > 0 && std::fabs(n.y) / len >= minUp) areas[static_cast<size_t>(i)] = RC_WALKABLE_AREA;
    }

    rcContext ctx(false);
    RcPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("height field");
    if (nt > 0 &&
        !rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *solid, cfg.walkableClimb))
        return fail("rasterization");
    for (const NavGeometry::Box& b : g.boxes) rasterizeBox(ctx, *solid, b, cfg.walkableClimb);
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("compact height field");
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("erosion");
    // Monotone partitioning: several times faster than watershed on a level-sized grid, and its
    // long thin polygons make no difference to straight paths.
    if (!rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("regions");

    RcPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return fail("contours");
    RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return fail("polygon mesh");
    RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return fail("detail mesh");
    if (pmesh->npolys == 0) {
        log().write("navigation mesh: no walkable surface in the level");
        return false;
    }
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return fail("Detour data");
    tile.assign(data, data + size);
    dtFree(data);
    return true;
}

bool NavMesh::useTile(const std::vector<unsigned char>& tile) {
    // Detour keeps (and frees) its own copy.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
    if (!data) return fail("Detour mesh");
    std::copy(tile.begin(), tile.end(), data);
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA))) {
        dtFree(data);
        return fail("Detour mesh");
    }
    const dtMeshTile* built = static_cast<const dtNavMesh*>(mesh.get())->getTile(0);
    if (!built || !built->header || built->header->polyCount <= 0) return fail("Detour mesh");
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), 2048))) return fail("Detour query");
    filter_ = std::make_unique<dtQueryFilter>();
    filter_->setIncludeFlags(kWalkFlag);
    filter_->setExcludeFlags(0);
    mesh_ = std::move(mesh);
    query_ = std::move(query);
    polygons_ = built->header->polyCount;
    return true;
}

std::optional<NavMesh::Location> NavMesh::locate(Vec3 p, Vec3 extents) {
    refresh();
    if (!query_) return std::nullopt;
    dtPolyRef ref = 0;
    Location out;
    if (dtStatusFailed(query_->findNearestPoly(&p.x, &extents.x, filter_.get(), &ref, &out.point.x)) || !ref)
        return std::nullopt;
    out.polygon = ref;
    return out;
}

NavMesh::Location NavMesh::moveAlong(const Location& at, Vec3 target) {
    if (!query_ || !at.polygon) return at;
    Location out = at;
    dtPolyRef visited[16];
    int count = 0;
    if (dtStatusFailed(query_->moveAlongSurface(static_cast<dtPolyRef>(at.polygon), &at.point.x, &target.x,
                                                filter_.get(), &out.point.x, visited, &count, 16)))
        return at;
    if (count > 0) out.polygon = visited[count - 1];
    float h = 0;
    if (dtStatusSucceed(query_->getPolyHeight(static_cast<dtPolyRef>(out.polygon), &out.point.x, &h))) out.point.y = h;
    return out;
}

bool NavMesh::findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) {
    corners.clear();
    const auto start = locate(from), end = locate(to);
    if (!start || !end) return false;
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    const dtStatus st = query_->findPath(static_cast<dtPolyRef>(start->polygon), static_cast<dtPolyRef>(end->polygon),
                                         &start->point.x, &end->point.x, filter_.get(), polys, &count, kMaxPathPolys);
    if (dtStatusFailed(st) || count == 0) return false;
    Vec3 goal = end->point;
    const bool complete =
        polys[count - 1] == static_cast<dtPolyRef>(end->polygon) && !dtStatusDetail(st, DT_PARTIAL_RESULT);
    if (!complete) query_->closestPointOnPoly(polys[count - 1], &end->point.x, &goal.x, nullptr);
    float points[kMaxPathPolys * 3];
    dtPolyRef refs[kMaxPathPolys];
    int n = 0;
    query_->findStraightPath(&start->point.x, &goal.x, polys, count, points, nullptr, refs, &n, kMaxPathPolys);
    corners.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Vec3 c(points[3 * i], points[3 * i + 1], points[3 * i + 2]);
        // Portal corners carry the coarse polygon height; put them on the detailed surface.
        float h = 0;
        if (refs[i] && dtStatusSucceed(query_->getPolyHeight(refs[i], &c.x, &h))) c.y = h;
        corners.push_back(c);
    }
    return complete && n > 0;
}

std::optional<Vec3> NavMesh::closestPoint(Vec3 p, float searchRadius) {
    if (!(searchRadius > 0)) return std::nullopt;
    const auto at = locate(p, Vec3(searchRadius));
    if (!at || glm::length(at->point - p) > searchRadius) return std::nullopt;
    return at->point;
}

bool NavMesh::raycastOnMesh(Vec3 from, Vec3 to, Vec3* hit) {
    const auto start = locate(from);
    if (!start) return false;
    float t = 0;
    float normal[3];
    dtPolyRef path[kMaxPathPolys];
    int count = 0;
    if (dtStatusFailed(query_->raycast(static_cast<dtPolyRef>(start->polygon), &start->point.x, &to.x, filter_.get(),
                                       &t, normal, path, &count, kMaxPathPolys)))
        return false;
    if (t == FLT_MAX) return false;  // reached `to`
    if (hit) {
        *hit = start->point + (to - start->point) * t;
        float h = 0;
        if (count > 0 && dtStatusSucceed(query_->getPolyHeight(path[count - 1], &hit->x, &h))) hit->y = h;
    }
    return true;
}

NavMesh& navigation() {
    if (!gNav) gNav = std::make_unique<NavMesh>();
    return *gNav;
}

void installNavigation(Engine&) { gNav = std::make_unique<NavMesh>(); }

}  // namespace sf
