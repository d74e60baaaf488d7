// The navigation mesh built from level colliders: paths around walls, points on the mesh, and an
// agent that walks a path without passing through a wall.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

#include "physics/nav_agent.h"
#include "support/temp_folder.h"
#include "physics_fixture.h"

namespace sf::test {
namespace {

class Navigation : public PhysicsTest {
protected:
    // A 30 x 30 m floor (top at y = 0), a wall across the middle from x = -6 to 6, and a closed
    // 4 x 4 m room in one corner.
    void SetUp() override {
        PhysicsTest::SetUp();
        box("floor", {0, -0.5f, 0}, {30, 1, 30});
        box("wall", {0, 1.5f, 0}, {12, 3, 0.5f});
        box("room north", {11, 1.5f, 13.25f}, {4.5f, 3, 0.5f});
        box("room south", {11, 1.5f, 8.75f}, {4.5f, 3, 0.5f});
        box("room east", {13.25f, 1.5f, 11}, {0.5f, 3, 4.5f});
        box("room west", {8.75f, 1.5f, 11}, {0.5f, 3, 4.5f});
        ASSERT_TRUE(navigation().build(physics()));
    }
    // Recast quantises heights to the cell height, surfaces may come out up to one cell high.
    static constexpr float kHeightError = 0.11f;
    // Paths keep about the agent radius (0.4) from walls, less what Recast's contour simplification
    // cuts off corners (up to 1.3 cells of 0.2 m).
    static constexpr float kClearance = 0.12f;
    // Inside the wall's footprint grown by `margin`.
    static bool inWall(Vec3 p, float margin) { return std::fabs(p.x) < 6 + margin && std::fabs(p.z) < 0.25f + margin; }
};

TEST_F(Navigation, APathGoesAroundTheWallNeverThroughIt) {
    std::vector<Vec3> corners;
    ASSERT_TRUE(navigation().findPath({0, 0, -5}, {0, 0, 5}, corners));
    ASSERT_GE(corners.size(), 3u);
    EXPECT_NEAR(corners.front().z, -5, 0.1f);
    EXPECT_NEAR(corners.back().z, 5, 0.1f);
    float length = 0;
    for (size_t i = 1; i < corners.size(); ++i) {
        const Vec3 a = corners[i - 1], b = corners[i];
        length += glm::length(b - a);
        for (int k = 0; k <= 100; ++k) EXPECT_FALSE(inWall(a + (b - a) * (k / 100.0f), kClearance)) << "segment " << i;
    }
    EXPECT_GT(length, 2 * std::sqrt(6.3f * 6.3f + 5 * 5) - 0.5f);  // at least around the nearer end
}

TEST_F(Navigation, GeometryThatArrivesLaterRebuildsTheMeshBeforeTheNextQuery) {
    std::vector<Vec3> corners;
    ASSERT_TRUE(navigation().findPath({-1, 0, -5}, {-1, 0, 5}, corners));
    const float leftX = corners[1].x;
    EXPECT_LT(leftX, -6);  // around the nearer, left end
    const uint32_t before = navigation().generation();

    box("barrier", {-10.5f, 1.5f, 0}, {9, 3, 0.5f});  // closes the left way round
    ASSERT_TRUE(navigation().findPath({-1, 0, -5}, {-1, 0, 5}, corners));
    EXPECT_NE(navigation().generation(), before);
    EXPECT_GT(corners[1].x, 6);
    for (const Vec3& c : corners) EXPECT_FALSE(inWall(c, kClearance));
}

TEST_F(Navigation, PointsOnTheMeshAndWallsAlongAStraightWalk) {
    const auto onFloor = navigation().closestPoint({2, 1, -5}, 2);
    ASSERT_TRUE(onFloor);
    EXPECT_NEAR(onFloor->y, 0, kHeightError);
    EXPECT_NEAR(onFloor->x, 2, 1e-3f);
    EXPECT_FALSE(navigation().closestPoint({0, 0, -50}, 2));

    Vec3 hit;
    EXPECT_TRUE(navigation().raycastOnMesh({0, 0, -5}, {0, 0, 5}, &hit));
    EXPECT_NEAR(hit.z, -0.65f, 0.25f);  // the wall's face less the agent radius
    EXPECT_FALSE(navigation().raycastOnMesh({-10, 0, -5}, {-10, 0, 5}));

    std::vector<Vec3> corners;
    EXPECT_FALSE(navigation().findPath({0, 0, -5}, {11, 0, 11}, corners));  // the closed room
}

TEST_F(Navigation, AnAgentWalksToItsDestinationOnTheMesh) {
    GameObject& walker = engine().createObject("walker");
    walker.transform().setPosition({1, 0.3f, -5});
    auto& agent = walker.addComponent<NavAgent>();
    agent.speed = 5;
    ASSERT_TRUE(agent.setDestination({1, 0, 5}));
    const float planned = agent.remainingDistance();
    EXPECT_GT(planned, 14);
    int frame = 0;
    for (; frame < 600 && agent.remainingDistance() > 0.01f; ++frame) {
        frames(1);
        const Vec3 p = walker.transform().position();
        ASSERT_FALSE(inWall(p, kClearance)) << "frame " << frame << " at " << p.x << "," << p.z;
        ASSERT_NEAR(p.y, 0, kHeightError);
        if (frame == 10) {
            EXPECT_NEAR(glm::length(agent.velocity()), 5, 0.01f);
        }
    }
    EXPECT_LT(frame, 600);
    const Vec3 end = walker.transform().position();
    EXPECT_NEAR(glm::length(Vec2(end.x - 1, end.z - 5)), 0, 0.02f);
    frames(1);
    EXPECT_EQ(agent.velocity(), Vec3(0));
    EXPECT_EQ(walker.transform().position(), end);

    // Stopped agents keep their path but stand still; the stopping distance ends a path early.
    ASSERT_TRUE(agent.setDestination({1, 0, -5}));
    agent.isStopped = true;
    const Vec3 at = walker.transform().position();
    frames(10);
    EXPECT_EQ(walker.transform().position(), at);
    agent.isStopped = false;
    agent.stoppingDistance = 2;
    for (int i = 0; i < 600 && agent.remainingDistance() > 2.01f; ++i) frames(1);
    frames(5);
    EXPECT_NEAR(agent.remainingDistance(), 2, 0.05f);
}

TEST_F(Navigation, LayersOutsideTheWalkableMaskOnlyBlock) {
    GameObject& crate = box("crate", {-5, 0.5f, -10}, {3, 1, 3});  // low enough to stand on...
    EXPECT_TRUE(navigation().build(physics()));
    const auto top = navigation().closestPoint({-5, 1.2f, -10}, 0.5f);
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->y, 1, kHeightError);

    crate.setLayer(8);  // ...until its layer is not walkable
    navigation().settings().walkableMask = ~layerMask({8});
    EXPECT_TRUE(navigation().build(physics()));
    EXPECT_FALSE(navigation().closestPoint({-5, 1.2f, -10}, 0.5f));
    std::vector<Vec3> corners;
    ASSERT_TRUE(navigation().findPath({-5, 0, -13}, {-5, 0, -7}, corners));
    for (const Vec3& c : corners) EXPECT_FALSE(std::fabs(c.x + 5) < 1.5f && std::fabs(c.z + 10) < 1.5f);
    navigation().settings().walkableMask = kAllLayers;
}

// Values the grid cannot hold are refused, not overflowed into Recast (once a crash or an assertion).
TEST_F(Navigation, ALevelTooLargeOrNotFiniteIsRefusedAndTheGameGoesOn) {
    for (const auto& [name, centre, size] : {std::tuple{"far", Vec3{-100000, 0, 0}, Vec3{1, 1, 1}},
                                             std::tuple{"huge", Vec3{0, 0, 0}, Vec3{1e10f, 1, 1e10f}},
                                             std::tuple{"tall", Vec3{0, 0, 0}, Vec3{1, 5000, 1}}}) {
        GameObject& odd = box(name, centre, size);
        EXPECT_FALSE(navigation().build(physics())) << name;
        std::vector<Vec3> corners;
        EXPECT_FALSE(navigation().findPath({0, 0, -5}, {0, 0, 5}, corners)) << name;
        odd.setActive(false);
    }
    NavGeometry g;
    g.boxes.push_back({{std::nanf(""), 0, 0}, {1, 0}, {1, 1, 1}, true});
    EXPECT_FALSE(navigation().build(g));
}

// A mesh kept in the cache folder is used the next time the same level is built, gives the same
// paths, and a damaged file is built over instead of used.
TEST_F(Navigation, ABuiltMeshIsKeptAndUsedAgainUntilItsFileIsDamaged) {
    TempFolder cache("steelfall-nav");
    navigation().setCacheFolder(cache.path());
    ASSERT_TRUE(navigation().build(physics()));
    EXPECT_FALSE(navigation().lastBuildCached());
    const int polygons = navigation().polygonCount();
    std::vector<Vec3> built, loaded;
    ASSERT_TRUE(navigation().findPath({0, 0, -5}, {0, 0, 5}, built));

    ASSERT_TRUE(navigation().build(physics()));
    EXPECT_TRUE(navigation().lastBuildCached());
    EXPECT_EQ(navigation().polygonCount(), polygons);
    ASSERT_TRUE(navigation().findPath({0, 0, -5}, {0, 0, 5}, loaded));
    EXPECT_EQ(loaded, built);

    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(cache.path())) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    {
        std::fstream f(files[0], std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(100);
        f.put('\x5a').put('\xa5');
    }
    ASSERT_TRUE(navigation().build(physics()));
    EXPECT_FALSE(navigation().lastBuildCached());
    EXPECT_EQ(navigation().polygonCount(), polygons);

    box("barrier", {-10.5f, 1.5f, 0}, {9, 3, 0.5f});  // other geometry, another key
    ASSERT_TRUE(navigation().build(physics()));
    EXPECT_FALSE(navigation().lastBuildCached());
}

// Holds background builds at their start until opened, so a test decides when one may finish.
// Shared with the builder it makes: a discarded build may still be running after the test ends.
struct BuildGate {
    std::mutex m;
    std::condition_variable changed;
    bool open = false;
    bool built = false;  // the tile is made (Detour's part and the swap are still to come)

    void release() { set(true); }
    void close() { set(false); }
    void set(bool opened) {
        std::lock_guard lock(m);
        open = opened;
        built = false;
        changed.notify_all();
    }
    bool waitBuilt() {
        std::unique_lock lock(m);
        return changed.wait_for(lock, std::chrono::seconds(20), [this] { return built; });
    }
    static NavTileBuilder builder(std::shared_ptr<BuildGate> gate) {
        return [gate](const NavGeometry& g, const NavMeshSettings& s, const std::atomic<bool>& cancelled,
                      std::vector<unsigned char>& tile, std::string& error) {
            {
                // Bounded, so a build wrongly run in the frame fails the test instead of hanging it.
                const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(3);
                std::unique_lock lock(gate->m);
                while (!gate->open && !cancelled && std::chrono::steady_clock::now() < giveUp)
                    gate->changed.wait_for(lock, std::chrono::milliseconds(1));
            }
            const bool ok = recastNavTile(g, s, cancelled, tile, error);
            std::lock_guard lock(gate->m);
            gate->built = true;
            gate->changed.notify_all();
            return ok;
        };
    }
};

class BackgroundNavigation : public Navigation {
protected:
    void SetUp() override {
        Navigation::SetUp();
        navigation().setBackgroundBuilds(true);
        navigation().setTileBuilder(BuildGate::builder(gate));
    }
    // Frames until the build under way is swapped in; false when it never is.
    bool framesUntilBuilt() {
        for (int i = 0; i < 2000 && navigation().building(); ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return !navigation().building();
    }
    // The x of the path's first turn from south of the wall to north of it: < -6 round the left end.
    static float firstTurnX() {
        std::vector<Vec3> corners;
        return navigation().findPath({-1, 0, -5}, {-1, 0, 5}, corners) ? corners.at(1).x : 0;
    }
    std::shared_ptr<BuildGate> gate = std::make_shared<BuildGate>();
};

// A level change mid-play: frames go on while the mesh is built, queries and agents use the old
// mesh until the new one is swapped in at the start of a frame, and then they all use the new one.
TEST_F(BackgroundNavigation, ARebuildRunsOffTheFrameAndTheOldMeshServesUntilTheSwap) {
    GameObject& walker = make("walker", {-1, 0, -5});
    auto& agent = walker.addComponent<NavAgent>();
    agent.speed = 1;
    ASSERT_TRUE(agent.setDestination({-1, 0, 5}));
    ASSERT_LT(agent.remainingCorners().front().x, -6);
    const uint32_t before = navigation().generation();
    const int builds = navigation().recastBuilds();

    box("barrier", {-10.5f, 1.5f, 0}, {9, 3, 0.5f});  // closes the left way round
    frames(10);  // would never return if a frame waited for the held build
    EXPECT_TRUE(navigation().building());
    EXPECT_EQ(navigation().recastBuilds(), builds + 1);
    EXPECT_EQ(navigation().generation(), before);
    EXPECT_LT(firstTurnX(), -6);
    EXPECT_LT(agent.remainingCorners().front().x, -6);
    EXPECT_GT(glm::length(agent.velocity()), 0.9f);  // still walking its old path

    gate->release();
    ASSERT_TRUE(gate->waitBuilt());
    EXPECT_LT(firstTurnX(), -6) << "swapped in outside a frame boundary";
    EXPECT_TRUE(navigation().building());
    ASSERT_TRUE(framesUntilBuilt());
    EXPECT_NE(navigation().generation(), before);
    EXPECT_EQ(navigation().lastSource(), NavMesh::Source::Built);
    EXPECT_GT(firstTurnX(), 6);
    EXPECT_GT(agent.remainingCorners().front().x, 6);  // replanned on the new mesh
    EXPECT_EQ(navigation().recastBuilds(), builds + 1);  // no build started twice
}

// With no mesh yet (a scene just loaded), agents stand as they would with no path, then walk.
TEST_F(BackgroundNavigation, WithNoMeshYetAgentsWaitStandingUntilTheBuildIsIn) {
    navigation().clear();
    ASSERT_TRUE(navigation().build(physics()));
    EXPECT_TRUE(navigation().building());
    EXPECT_FALSE(navigation().ready());
    GameObject& walker = make("walker", {1, 0, -5});
    auto& agent = walker.addComponent<NavAgent>();
    EXPECT_FALSE(agent.setDestination({1, 0, 5}));
    frames(5);
    EXPECT_EQ(walker.transform().position(), Vec3(1, 0, -5));
    EXPECT_EQ(agent.velocity(), Vec3(0));

    gate->release();
    ASSERT_TRUE(framesUntilBuilt());
    ASSERT_TRUE(agent.setDestination({1, 0, 5}));
    frames(5);
    EXPECT_GT(glm::length(agent.velocity()), 1);
}

// A build whose scene goes, or whose mesh is replaced, or that a newer build overtakes, is dropped:
// nothing of it is swapped in, and the worker never touches what was freed (run under the sanitizers).
TEST_F(BackgroundNavigation, ABuildOverTakenByASceneChangeIsDroppedSafely) {
    box("barrier", {-10.5f, 1.5f, 0}, {9, 3, 0.5f});
    EXPECT_TRUE(navigation().ready());  // the rebuild starts, the old mesh answers
    ASSERT_TRUE(navigation().building());
    engine().reset();  // the scene goes: its objects, colliders and mesh with it
    EXPECT_FALSE(navigation().building());
    const uint32_t cleared = navigation().generation();
    gate->release();
    ASSERT_TRUE(gate->waitBuilt());
    frames(3);
    EXPECT_FALSE(navigation().ready());
    EXPECT_EQ(navigation().generation(), cleared);

    // Replaced by a newer build: only the newer one comes in.
    gate->close();
    box("floor", {0, -0.5f, 0}, {30, 1, 30});
    ASSERT_TRUE(navigation().build(physics()));
    box("wall", {0, 1.5f, 0}, {12, 3, 0.5f});
    EXPECT_FALSE(navigation().ready());
    gate->release();
    ASSERT_TRUE(framesUntilBuilt());
    EXPECT_GT(std::fabs(firstTurnX()), 6);  // the wall is in it

    // The mesh itself goes (a new engine's) while a build is held: its worker is stopped and joined.
    box("barrier", {-10.5f, 1.5f, 0}, {9, 3, 0.5f});
    gate->close();
    EXPECT_TRUE(navigation().ready());
    ASSERT_TRUE(navigation().building());
    installNavigation(engine());
    EXPECT_FALSE(navigation().building());
}

// A background build that fails ends as the same build in the frame would: no mesh, the reason logged.
TEST_F(BackgroundNavigation, AFailedBuildDropsTheMeshAndSaysWhy) {
    gate->release();
    log().clear();
    box("far", {-100000, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(navigation().ready());
    ASSERT_TRUE(framesUntilBuilt());
    EXPECT_FALSE(navigation().ready());
    EXPECT_EQ(navigation().lastSource(), NavMesh::Source::None);
    const auto& lines = log().lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("navigation mesh: bounds check") != std::string::npos;
    }));
}

}  // namespace
}  // namespace sf::test
