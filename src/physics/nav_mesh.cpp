/*
 * Turns level geometry into a Detour mesh and answers queries on it. A build gathers colliders
 * into NavGeometry, then tries a baked tile, a cached tile and finally Recast, in the call or on a
 * worker; makeDetour() turns the tile into a mesh with its query and install() makes that pair
 * current. Queries that start from a free position go through locate(), whose refresh() first
 * rebuilds if the level's revision has moved on. Each install or drop takes a new generation
 * number, which tells holders of a Location that its polygon is stale. A worker's result waits in
 * pending_ until adoptFinishedBuild() takes it on the main thread.
 */
#include "physics/nav_mesh.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <system_error>
#include <thread>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "physics/nav_mesh_cache.h"
#include "physics/physics_world.h"

namespace sf {

namespace {

// Sizes the stack arrays of the path and ray queries; a route through more polygons is cut off
// there and reported as incomplete.
constexpr int kMaxPathPolys = 512;

std::unique_ptr<NavMesh> gNav;

// Unique across meshes too, so an agent never mistakes a new mesh for the one it knew.
uint32_t nextGeneration() {
    // Needs no lock: only install() and dropMesh() get here, and the worker runs neither.
    static uint32_t generations = 0;
    return ++generations;
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// One Recast build on a worker thread. It owns copies of all it reads and writes only its result,
// which the main thread reads once finished() says so; nothing the main thread uses is touched.
class NavMesh::BackgroundBuild {
public:
    struct Result {
        bool ok = false;
        std::vector<unsigned char> tile;
        Detour detour;
        std::string error;
        double milliseconds = 0;
    };
    // Throws std::system_error when no thread can be started.
    BackgroundBuild(const NavGeometry& geometry, const NavMeshSettings& settings, NavTileBuilder builder,
                    std::string scene, uint64_t key)
        : scene(std::move(scene)), key(key), geometry_(geometry), settings_(settings), builder_(std::move(builder)) {
        worker_ = std::thread([this] { run(); });
    }
    // Waits for the worker, after asking it to give up.
    ~BackgroundBuild() {
        // Blocks until the builder returns, so destroying a build that is still running can stall
        // the caller.
        cancel();
        worker_.join();
    }
    BackgroundBuild(const BackgroundBuild&) = delete;
    BackgroundBuild& operator=(const BackgroundBuild&) = delete;

    // Relaxed is enough, as the flag carries no other data with it.
    void cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    // Pairs with the release store in run(): once this reads true, everything written to result_
    // is visible. Call result() only after that.
    bool finished() const { return finished_.load(std::memory_order_acquire); }
    Result& result() { return result_; }

    const std::string scene;
    const uint64_t key;

private:
    void run() {
        const auto start = std::chrono::steady_clock::now();
        // An exception leaving a thread function would end the process, so it becomes a failed
        // result instead.
        try {
            result_.ok = builder_(geometry_, settings_, cancelled_, result_.tile, result_.error) &&
                         makeDetour(result_.tile, result_.detour, result_.error);
        } catch (const std::exception& e) {
            result_.ok = false;
            result_.error = std::string("build failed: ") + e.what();
        }
        result_.milliseconds = millisecondsSince(start);
        // Must stay the last step, since the main thread may move the result away as soon as it
        // sees this.
        finished_.store(true, std::memory_order_release);
    }

    const NavGeometry geometry_;
    const NavMeshSettings settings_;
    const NavTileBuilder builder_;
    Result result_;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> finished_{false};
    std::thread worker_;  // last, so it starts once everything it reads is there
};

// Detour allocates these objects with its own allocator, so plain delete would not match.
void NavMesh::MeshDeleter::operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }

NavMesh::NavMesh() = default;
// Defined here, where BackgroundBuild and dtQueryFilter are complete types. Destruction cancels
// and joins whatever builds are left in pending_ and discarded_.
NavMesh::~NavMesh() = default;

void NavMesh::clear() {
    followsLevel_ = false;
    discardBuild();
    dropMesh();
}

void NavMesh::dropMesh() {
    current_ = {};
    filter_.reset();
    generation_ = nextGeneration();
}

void NavMesh::discardBuild() {
    if (!pending_) return;
    pending_->cancel();
    // Parked rather than destroyed, because the destructor would wait for the worker in the middle
    // of a frame.
    discarded_.push_back(std::move(pending_));
}

void NavMesh::adoptFinishedBuild() {
    // Only finished builds are erased, so the joins in their destructors have next to nothing to
    // wait for.
    std::erase_if(discarded_, [](const std::unique_ptr<BackgroundBuild>& b) { return b->finished(); });
    if (!pending_ || !pending_->finished()) return;
    const std::unique_ptr<BackgroundBuild> done = std::move(pending_);
    BackgroundBuild::Result& r = done->result();
    buildMs_ = r.milliseconds;
    if (!r.ok) {
        log().write("navigation mesh: " + r.error);
        // The mesh still in use describes geometry that has since changed, so a failed build
        // removes it too.
        dropMesh();
        source_ = Source::None;
        return;
    }
    // Moves only the Detour pair out; the tile bytes stay in r for recordBuilt().
    install(std::move(r.detour), Source::Built);
    recordBuilt(done->scene, done->key, r.tile);
}

bool NavMesh::ready() {
    refresh();
    return current_.query != nullptr;
}

void NavMesh::refresh() {
    if (!followsLevel_ || !hasPhysics()) return;
    PhysicsWorld& world = physics();
    world.flush();
    // build() stores the revision before it gathers anything, so a failed build is not retried on
    // each query, only after the next level change.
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
        // The range test comes before the shift, which is undefined for negative counts or 32 and
        // up. With a mask of 5, layers 0 and 2 are walkable and layer 1 only blocks.
        const bool walk = c->walkableGeometry() && layer >= 0 && layer < 32 && ((settings_.walkableMask >> layer) & 1u);
        const Pose pose = worldPose(c->gameObject());
        if (const auto* box = dynamic_cast<const BoxCollider*>(c)) {
            const Pose f = box->frame(pose);
            const Vec3 x = f.rotation * kRight;
            // Up to about 0.8 degrees of tilt counts as upright, and fabs lets an upside-down box
            // through as well. The length test keeps normalize away from a near-zero vector. Other
            // boxes go in as triangles below.
            if (std::fabs((f.rotation * kUp).y) > 0.9999f && glm::length(Vec2(x.x, x.z)) > 0.5f) {
                // abs() keeps the half extents positive under a mirrored scale: size 2 at scale -3
                // gives 3.
                g.boxes.push_back(
                    {f.position, glm::normalize(Vec2(x.x, x.z)), glm::abs(box->size() * pose.scale) * 0.5f, walk});
                continue;
            }
        }
        const size_t before = g.tris.size();
        c->navTriangles(pose, g.verts, g.tris);
        // One flag for each triangle just added: 36 new indices make 12 flags.
        g.walkable.insert(g.walkable.end(), (g.tris.size() - before) / 3, walk ? 1 : 0);
    }
    if (g.tris.empty() && g.boxes.empty()) {
        clear();
        // clear() has just switched following off; turned on again, so geometry that appears later
        // still triggers a build.
        followsLevel_ = true;
        return false;
    }
    return buildGeometry(g, world.engine().scene().name());
}

bool NavMesh::build(const NavGeometry& g) {
    followsLevel_ = false;
    return buildGeometry(g, {});
}


bool NavMesh::buildGeometry(const NavGeometry& g, const std::string& scene) {
    const auto start = std::chrono::steady_clock::now();
    discardBuild();  // built from geometry that is gone now
    // The key is computed only if a cache folder, a baked lookup or an observer could use it;
    // otherwise it stays 0.
    const bool keyed = !cacheFolder_.empty() || (!scene.empty() && !bakedFolders_.empty()) || observer_;
    const uint64_t key = keyed ? navCacheKey(g, settings_) : 0;
    std::vector<unsigned char> tile;
    // A stored tile that Detour rejects is logged and counts as not found, so the next source gets
    // its turn.
    const auto take = [&](Source from) {
        Detour detour;
        std::string error;
        if (!makeDetour(tile, detour, error)) {
            log().write("navigation mesh: " + error);
            return false;
        }
        install(std::move(detour), from);
        return true;
    };
    // Order matters: baked before cached, and Recast only when neither gives a usable mesh.
    const bool stored = (!scene.empty() && !bakedFolders_.empty() && readBaked(scene, key, tile) && take(Source::Baked)) ||
                        (readNavTile(cacheFolder_, key, tile) && take(Source::Cached));
    if (!stored) return buildWithRecast(g, scene, key, start);
    if (observer_ && !scene.empty()) observer_(scene, key, tile);
    buildMs_ = millisecondsSince(start);
    return true;
}

// `start` comes from the caller so that a build in the call is timed with its key and lookups
// included; a background build reports the worker's time alone.
bool NavMesh::buildWithRecast(const NavGeometry& g, const std::string& scene, uint64_t key,
                              std::chrono::steady_clock::time_point start) {
    ++recastBuilds_;
    if (backgroundBuilds_) {
        try {
            pending_ = std::make_unique<BackgroundBuild>(g, settings_, tileBuilder_, scene, key);
            // True here means only that the build has started; the current mesh stays in use until
            // the swap, and a failure shows up in adoptFinishedBuild().
            return true;
        } catch (const std::system_error& e) {
            log().write(std::string("navigation mesh: no worker thread (") + e.what() + "); building it in the frame");
        }
    }
    std::vector<unsigned char> tile;
    Detour detour;
    std::string error;
    // Never set, so a build in the call always runs to its end.
    const std::atomic<bool> wanted{false};
    if (!tileBuilder_(g, settings_, wanted, tile, error) || !makeDetour(tile, detour, error)) {
        log().write("navigation mesh: " + error);
        dropMesh();
        source_ = Source::None;
        return false;
    }
    install(std::move(detour), Source::Built);
    recordBuilt(scene, key, tile);
    buildMs_ = millisecondsSince(start);
    return true;
}

void NavMesh::recordBuilt(const std::string& scene, uint64_t key, const std::vector<unsigned char>& tile) {
    writeNavTile(cacheFolder_, key, tile);
    if (observer_ && !scene.empty()) observer_(scene, key, tile);
}

std::filesystem::path NavMesh::bakedFile(const std::string& scene) const {
    std::error_code ec;
    for (const std::filesystem::path& folder : bakedFolders_) {
        const auto file = folder / kBakedNavigationFolderName / (scene + kBakedNavigationExtension);
        // The first folder with a file wins, even if its tiles turn out not to match the key. With
        // `ec`, a folder that can't be read counts as having none instead of throwing.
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
    // One file may hold several tiles for a scene, told apart by the key of the geometry and
    // settings they were baked from.
    for (BakedNavTile& b : baked)
        if (b.key == key) {
            tile = std::move(b.tile);
            return true;
        }
    log().write("navigation mesh: " + file.string() + " was baked from other geometry than scene \"" + scene +
                "\" holds now; building the mesh instead");
    return false;
}


// Static and limited to its arguments, because the worker thread calls it too. `out` is filled
// only after every step has succeeded.
bool NavMesh::makeDetour(const std::vector<unsigned char>& tile, Detour& out, std::string& error) {
    const auto fail = [&](const char* what) {
        error = std::string(what) + " failed";
        return false;
    };
    // Detour keeps (and frees) its own copy.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
    if (!data) return fail("Detour mesh");
    std::copy(tile.begin(), tile.end(), data);
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA))) {
        // A failed init has not taken ownership of the data, so it is freed here. After a
        // successful one the mesh frees it, also on the failures below.
        dtFree(data);
        return fail("Detour mesh");
    }
    // The const cast selects the public getTile overload; the non-const one is private.
    const dtMeshTile* built = static_cast<const dtNavMesh*>(mesh.get())->getTile(0);
    // A tile without polygons is a failure, so ready() never reports true for an empty mesh.
    if (!built || !built->header || built->header->polyCount <= 0) return fail("Detour mesh");
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    // 2048 limits the nodes one search can use. The query keeps a raw pointer to the mesh, which
    // is why the two are handed over together.
    if (!query || dtStatusFailed(query->init(mesh.get(), 2048))) return fail("Detour query");
    out.polygons = built->header->polyCount;
    out.mesh = std::move(mesh);
    out.query = std::move(query);
    return true;
}

void NavMesh::install(Detour detour, Source source) {
    filter_ = std::make_unique<dtQueryFilter>();
    filter_->setIncludeFlags(kNavWalkableFlag);
    filter_->setExcludeFlags(0);
    current_ = std::move(detour);
    source_ = source;
    // Last step of the swap: agents compare this number and locate themselves again before using a
    // polygon of the old mesh.
    generation_ = nextGeneration();
}

std::optional<NavMesh::Location> NavMesh::locate(Vec3 p, Vec3 extents) {
    refresh();
    if (!current_.query) return std::nullopt;
    dtPolyRef ref = 0;
    Location out;
    // Detour reports success with a zero ref when nothing lies in the search box, so both are
    // checked. The extents reach to each side of p: the default {2, 4, 2} looks 4 m up and 4 m
    // down.
    if (dtStatusFailed(current_.query->findNearestPoly(&p.x, &extents.x, filter_.get(), &ref, &out.point.x)) || !ref)
        return std::nullopt;
    out.polygon = ref;
    return out;
}

NavMesh::Location NavMesh::moveAlong(const Location& at, Vec3 target) {
    // Does not call refresh(), so the mesh can't change between the steps of one agent update.
    // `at` must come from the current generation.
    if (!current_.query || !at.polygon) return at;
    Location out = at;
    dtPolyRef visited[16];
    int count = 0;
    if (dtStatusFailed(current_.query->moveAlongSurface(static_cast<dtPolyRef>(at.polygon), &at.point.x, &target.x,
                                                filter_.get(), &out.point.x, visited, &count, 16)))
        return at;
    // The visited polygons are in walking order, so the last one is where the point ended up.
    if (count > 0) out.polygon = visited[count - 1];
    float h = 0;
    // moveAlongSurface does not put its result on the surface height, so y is looked up
    // separately; if that fails, y stays as it was.
    if (dtStatusSucceed(current_.query->getPolyHeight(static_cast<dtPolyRef>(out.polygon), &out.point.x, &h))) out.point.y = h;
    return out;
}

bool NavMesh::findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) {
    corners.clear();
    const auto start = locate(from), end = locate(to);
    if (!start || !end) return false;
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    const dtStatus st = current_.query->findPath(static_cast<dtPolyRef>(start->polygon), static_cast<dtPolyRef>(end->polygon),
                                         &start->point.x, &end->point.x, filter_.get(), polys, &count, kMaxPathPolys);
    if (dtStatusFailed(st) || count == 0) return false;
    Vec3 goal = end->point;
    // Both tests are needed: a route cut off at the array's size ends in another polygon, and a
    // search that never reached the goal is flagged partial.
    const bool complete =
        polys[count - 1] == static_cast<dtPolyRef>(end->polygon) && !dtStatusDetail(st, DT_PARTIAL_RESULT);
    // Aim for the point of the last reached polygon that is nearest the goal, so the corners still
    // lead somewhere useful.
    if (!complete) current_.query->closestPointOnPoly(polys[count - 1], &end->point.x, &goal.x, nullptr);
    float points[kMaxPathPolys * 3];
    dtPolyRef refs[kMaxPathPolys];
    int n = 0;
    current_.query->findStraightPath(&start->point.x, &goal.x, polys, count, points, nullptr, refs, &n, kMaxPathPolys);
    corners.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Vec3 c(points[3 * i], points[3 * i + 1], points[3 * i + 2]);
        // Portal corners carry the coarse polygon height; put them on the detailed surface.
        float h = 0;
        // The final corner has a zero ref and keeps the height `goal` already has.
        if (refs[i] && dtStatusSucceed(current_.query->getPolyHeight(refs[i], &c.x, &h))) c.y = h;
        corners.push_back(c);
    }
    // A partial path returns false with corners filled in; callers that accept one check `corners`
    // instead.
    return complete && n > 0;
}

std::optional<Vec3> NavMesh::closestPoint(Vec3 p, float searchRadius) {
    // Written as a negation so that NaN is turned away along with zero and negative radii.
    if (!(searchRadius > 0)) return std::nullopt;
    const auto at = locate(p, Vec3(searchRadius));
    // The search covers a box, which reaches past the radius at its corners: with radius 2, a
    // point offset by 1.5 in both x and z is found but lies 2.12 away and is dropped.
    if (!at || glm::length(at->point - p) > searchRadius) return std::nullopt;
    return at->point;
}

bool NavMesh::raycastOnMesh(Vec3 from, Vec3 to, Vec3* hit) {
    const auto start = locate(from);
    // False also covers having no mesh point near `from`; `hit` is written only when the result is
    // true.
    if (!start) return false;
    float t = 0;
    float normal[3];
    dtPolyRef path[kMaxPathPolys];
    int count = 0;
    if (dtStatusFailed(current_.query->raycast(static_cast<dtPolyRef>(start->polygon), &start->point.x, &to.x, filter_.get(),
                                       &t, normal, path, &count, kMaxPathPolys)))
        return false;
    // t is the fraction of the way to the blocking edge: 0.3 on a 10 m ray puts the hit 3 m out.
    // FLT_MAX means no edge was met.
    if (t == FLT_MAX) return false;  // reached `to`
    if (hit) {
        *hit = start->point + (to - start->point) * t;
        float h = 0;
        if (count > 0 && dtStatusSucceed(current_.query->getPolyHeight(path[count - 1], &hit->x, &h))) hit->y = h;
    }
    return true;
}

NavMesh& navigation() {
    if (!gNav) gNav = std::make_unique<NavMesh>();
    return *gNav;
}

void installNavigation(Engine& engine) {
    // Replacing the old mesh destroys it, which waits for its workers and leaves earlier
    // references from navigation() dangling.
    gNav = std::make_unique<NavMesh>();
    // The frame boundary where background builds are swapped in: before anything of the frame asks for a path.
    engine.addHook(Engine::HookPoint::FrameStart, [] {
        // Looks gNav up on each call instead of capturing a mesh, so the hook serves whichever one
        // is installed at that moment.
        if (gNav) gNav->adoptFinishedBuild();
    });
}

}  // namespace sf
