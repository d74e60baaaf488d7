/*
 * Turns level triangles and upright boxes into one Detour navigation tile. recastNavTile validates
 * the input, takes the bounds, voxelizes everything into a height field, filters and erodes it,
 * then goes through regions, contours and polygons to the byte block Detour loads. gridFits guards
 * the conversions from float to int, and rasterizeBox writes boxes straight into the height field
 * without making triangles of them. Each stage needs the result of the one before, and a failure
 * at any of them returns false with a reason.
 */
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "physics/nav_mesh.h"

namespace sf {

namespace {

// One deleter with an overload per Recast type, so RcPtr picks the matching free function and
// early returns release what was built so far.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, RecastFree>;

// Recast indexes cells with ints and spans with 13 bits; a level past these is refused before
// any float reaches an int conversion (a far-off object or a huge collider would overflow it).
constexpr double kMaxGridCells = 64.0 * 1024 * 1024;
// Both limits apply: 8192 by 8192 cells is exactly kMaxGridCells and passes, while 16384 by 8192
// has legal sides but twice the cells.
constexpr double kMaxGridSide = 16384;

bool gridFits(const float* bmin, const float* bmax, float cs, float ch) {
    // Inverted bounds mean that nothing was added to them; they are refused together with NaN and
    // infinity.
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(bmin[k]) || !std::isfinite(bmax[k]) || bmin[k] > bmax[k]) return false;
    // Worked out in double so that large extents neither overflow nor lose cells. A side of 100
    // units with cells of 0.25 counts as 401.
    const double w = (double(bmax[0]) - bmin[0]) / cs + 1, h = (double(bmax[2]) - bmin[2]) / cs + 1;
    return w <= kMaxGridSide && h <= kMaxGridSide && w * h <= kMaxGridCells &&
           (double(bmax[1]) - bmin[1]) / ch < RC_SPAN_MAX_HEIGHT;
}

// Corners of an upright box's footprint, in the xz plane.
std::array<Vec2, 4> footprint(const NavGeometry::Box& b) {
    // The y of a Vec2 stands for world z here. u runs along the box's axis and v at a right angle
    // to it; the axis must have length 1 for the half sizes to come out right.
    const Vec2 c(b.centre.x, b.centre.z), u = b.axis * b.half.x, v = Vec2(-b.axis.y, b.axis.x) * b.half.z;
    return {c + u + v, c + u - v, c - u - v, c - u + v};
}

// Does the box's footprint overlap the cell square centred at `cell` (separating axes)?
bool overlapsCell(const NavGeometry::Box& b, Vec2 cell, float halfCell) {
    const Vec2 d = Vec2(b.centre.x, b.centre.z) - cell;
    const Vec2 u = b.axis, v(-b.axis.y, b.axis.x);
    // First the grid's axes: the centres may be no further apart than half a cell plus the box's
    // reach in that direction. Half sizes 2 and 1 turned by 45 degrees reach 1.414 + 0.707 =
    // 2.121.
    if (std::fabs(d.x) > halfCell + b.half.x * std::fabs(u.x) + b.half.z * std::fabs(v.x)) return false;
    if (std::fabs(d.y) > halfCell + b.half.x * std::fabs(u.y) + b.half.z * std::fabs(v.y)) return false;
    // Then the box's own axes, along which the cell square reaches halfCell times the sum of the
    // absolute components. Touching edges count as overlap, since only a strictly greater distance
    // separates.
    if (std::fabs(glm::dot(d, u)) > b.half.x + halfCell * (std::fabs(u.x) + std::fabs(u.y))) return false;
    if (std::fabs(glm::dot(d, v)) > b.half.z + halfCell * (std::fabs(v.x) + std::fabs(v.y))) return false;
    return true;
}

// Fills each grid column under the box's footprint with one span from bottom to top. One height
// range serves all columns because the box stands upright.
void rasterizeBox(rcContext& ctx, rcHeightfield& hf, const NavGeometry::Box& b, int flagMergeThreshold) {
    float minX = FLT_MAX, maxX = -FLT_MAX, minZ = FLT_MAX, maxZ = -FLT_MAX;
    for (const Vec2& p : footprint(b)) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.y), maxZ = std::max(maxZ, p.y);
    }
    const float cs = hf.cs, ch = hf.ch;
    // Clamped to the grid, since an edge lying on the upper bound can give a cell index one past
    // the last.
    const int x0 = std::max(0, static_cast<int>(std::floor((minX - hf.bmin[0]) / cs)));
    const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((maxX - hf.bmin[0]) / cs)));
    const int z0 = std::max(0, static_cast<int>(std::floor((minZ - hf.bmin[2]) / cs)));
    const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((maxZ - hf.bmin[2]) / cs)));
    // The bottom rounds down and the top up, with at least one step between them. With ch 0.2 and
    // a box from 0.35 to 0.95 above the grid's floor, lo is floor(1.75) = 1 and hi is ceil(4.75) =
    // 5. gridFits has kept lo below the maximum, so lo + 1 is still a valid limit.
    const int lo =
        std::clamp(static_cast<int>(std::floor((b.centre.y - b.half.y - hf.bmin[1]) / ch)), 0, RC_SPAN_MAX_HEIGHT);
    const int hi =
        std::clamp(static_cast<int>(std::ceil((b.centre.y + b.half.y - hf.bmin[1]) / ch)), lo + 1, RC_SPAN_MAX_HEIGHT);
    // A box in line with the grid fills its whole bounding rectangle, so only turned boxes need
    // the test per cell.
    const bool aligned = std::fabs(b.axis.x) > 0.99999f || std::fabs(b.axis.y) > 0.99999f;
    // A box that is not walkable is still added, because it blocks the space it fills.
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

// tile is written only at the very end, so a failed or dropped build leaves the caller's old
// content in place. Each index in the triangle list must refer to an existing vertex.
bool recastNavTile(const NavGeometry& g, const NavMeshSettings& s, const std::atomic<bool>& cancelled,
                   std::vector<unsigned char>& tile, std::string& error) {
    const auto fail = [&](const char* stage) {
        error = std::string(stage) + " failed";
        return false;
    };
    // Checked between the stages, so a build nobody wants any more ends soon.
    const auto dropped = [&] {
        // Relaxed order is enough: only the flag's own value matters, and no other data is read on
        // the strength of it.
        if (!cancelled.load(std::memory_order_relaxed)) return false;
        error = "build dropped";
        return true;
    };
    const auto& verts = g.verts;
    const auto& tris = g.tris;
    const auto& walkable = g.walkable;
    const int nv = static_cast<int>(verts.size() / 3);
    const int nt = static_cast<int>(tris.size() / 3);
    if (nt == 0 && g.boxes.empty()) return fail("geometry check (nothing to build from)");

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Height and radius round up and climb rounds down, so the grid does not grant the agent more
    // than it can do. With ch 0.2 and cs 0.3, a height of 1.7 becomes 9 cells, a climb of 0.5
    // becomes 2 and a radius of 0.5 becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // Measured in cells: with cs 0.25 the limit of 12 units is 48.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas are counted in cells: an isolated patch below 64 is dropped, and a region below 400 is
    // merged into a neighbour where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Detour accepts at most 6 vertices per polygon.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = 1.0f * cfg.ch;
    const auto finite = [](const auto& v) {
        return std::all_of(&v[0], &v[0] + v.length(), [](float f) { return std::isfinite(f); });
    };
    // Tested before the bounds are taken: comparisons with NaN are false, so a minimum or maximum
    // could pass over a bad value and still look right.
    const bool allFinite = std::all_of(verts.begin(), verts.end(), [](float f) { return std::isfinite(f); }) &&
                           std::all_of(g.boxes.begin(), g.boxes.end(), [&](const NavGeometry::Box& b) {
                               return finite(b.centre) && finite(b.half) && finite(b.axis);
                           });
    if (!allFinite) return fail("bounds check (a position or size is not finite)");
    if (nv > 0) {
        rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
    } else {
        // Inverted on purpose, so the first box corner replaces both ends.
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
    // Triangles start as unwalkable, and those skipped below stay so; they are still rasterized
    // and act as obstacles.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), RC_NULL_AREA);
    for (int i = 0; i < nt; ++i) {
        // A triangle past the end of the walkable list counts as allowed.
        if (static_cast<size_t>(i) < walkable.size() && !walkable[static_cast<size_t>(i)]) continue;
        const float* a = &verts[static_cast<size_t>(tris[3 * i]) * 3];
        const float* b = &verts[static_cast<size_t>(tris[3 * i + 1]) * 3];
        const float* c = &verts[static_cast<size_t>(tris[3 * i + 2]) * 3];
        const Vec3 n =
            glm::cross(Vec3(b[0] - a[0], b[1] - a[1], b[2] - a[2]), Vec3(c[0] - a[0], c[1] - a[1], c[2] - a[2]));
        const float len = glm::length(n);
        // The ratio is the cosine of the slope. With maxSlope 45, minUp is 0.707, so a normal of
        // (0.6, 0.8, 0) passes with 0.8. Testing len first keeps triangles without area from
        // dividing by zero.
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
    // This one makes low obstacles such as kerbs walkable and has to run before the ledge filter,
    // whose result it would otherwise override.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    if (dropped()) return false;

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("compact height field");
    // The compact field holds what the later stages need, so the voxel grid is freed early to
    // lower the memory peak.
    solid.reset();
    // Pulls the walkable area back from walls and edges by the agent's radius, so that paths can
    // treat the agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("erosion");
    if (dropped()) return false;
    // Monotone partitioning: several times faster than watershed on a level-sized grid, and its
    // long thin polygons make no difference to straight paths.
    if (!rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("regions");
    if (dropped()) return false;

    RcPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return fail("contours");
    if (dropped()) return false;
    RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return fail("polygon mesh");
    RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return fail("detail mesh");
    // Caught here to give a clear message, since Detour would refuse an empty mesh without saying
    // why.
    if (pmesh->npolys == 0) {
        error = "no walkable surface in the level";
        return false;
    }
    // Detour's standard query filter passes a polygon only when their flags share a bit, so 0
    // shuts a polygon out.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kNavWalkableFlag : 0;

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
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    // The polygon vertices are whole cell steps from bmin, and these sizes turn them back into
    // world positions.
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return fail("Detour data");
    // Detour allocated the block, so it is copied out and returned through dtFree.
    tile.assign(data, data + size);
    dtFree(data);
    return true;
}

}  // namespace sf
