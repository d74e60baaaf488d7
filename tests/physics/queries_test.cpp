// Ray and overlap queries: nearest against all hits, masks and triggers, narrow phase, and
// queries that see objects moved since the last step.
#include <glm/gtc/quaternion.hpp>

#include "engine/log.h"
#include "physics_fixture.h"

namespace sf::test {
namespace {

class Queries : public PhysicsTest {
protected:
    // Three walls across the +z axis, made out of order so that creation order is not distance order.
    void SetUp() override {
        PhysicsTest::SetUp();
        far_ = &box("far", {0, 0, 15}, {4, 4, 1});
        near_ = &box("near", {0, 0, 5}, {4, 4, 1});
        mid_ = &box("mid", {0, 0, 10}, {4, 4, 1});
        mid_->setLayer(13);
    }
    GameObject *near_ = nullptr, *mid_ = nullptr, *far_ = nullptr;
};

std::vector<std::string> names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const RaycastHit& h : hits) out.push_back(h.gameObject().name());
    return out;
}

TEST_F(Queries, FirstHitIsTheNearestAndAllHitsComeSortedByDistance) {
    const auto hit = world().raycast({0, 0, 0}, {0, 0, 2}, 100);  // direction need not be unit length
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject().name(), "near");
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit->rigidbody, nullptr);

    const auto all = world().raycastAll({0, 0, 0}, {0, 0, 1}, 100);
    EXPECT_EQ(names(all), (std::vector<std::string>{"near", "mid", "far"}));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_NEAR(all[1].distance, 9.5f, 1e-3f);
    EXPECT_NEAR(all[2].distance, 14.5f, 1e-3f);

    EXPECT_EQ(names(world().raycastAll({0, 0, 0}, {0, 0, 1}, 12)), (std::vector<std::string>{"near", "mid"}));
    EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, 1}, 4));
    EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, -1}, 100));
    EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, 0}, 100));
}

TEST_F(Queries, MasksSelectLayersAndIgnoreRaycastIsSkippedByDefault) {
    struct Case {
        uint32_t mask;
        std::vector<std::string> all;
    };
    const Case cases[] = {
        {kDefaultLayers, {"near", "mid", "far"}},
        {layerMask({13}), {"mid"}},
        {layerMask({0, 23}), {"near", "far"}},
        {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(names(world().raycastAll({0, 0, 0}, {0, 0, 1}, 100, c.mask)), c.all);
        const auto first = world().raycast({0, 0, 0}, {0, 0, 1}, 100, c.mask);
        ASSERT_EQ(first.has_value(), !c.all.empty());
        if (first) {
            EXPECT_EQ(first->gameObject().name(), c.all.front());
        }
    }
    near_->setLayer(kIgnoreRaycastLayer);
    EXPECT_EQ(world().raycast({0, 0, 0}, {0, 0, 1}, 100)->gameObject().name(), "mid");
    EXPECT_EQ(world().raycast({0, 0, 0}, {0, 0, 1}, 100, kAllLayers)->gameObject().name(), "near");
}

TEST_F(Queries, TriggersAreHitOnlyWhenAsked) {
    box("zone", {0, 0, 2}, {4, 4, 1}).getComponent<BoxCollider>()->setIsTrigger(true);
    EXPECT_EQ(world().raycast({0, 0, 0}, {0, 0, 1}, 100)->gameObject().name(), "near");
    EXPECT_EQ(world().raycast({0, 0, 0}, {0, 0, 1}, 100, kDefaultLayers, true)->gameObject().name(), "zone");
    EXPECT_EQ(names(world().raycastAll({0, 0, 0}, {0, 0, 1}, 100, kDefaultLayers, true)),
              (std::vector<std::string>{"zone", "near", "mid", "far"}));
    EXPECT_TRUE(world().overlapSphere({0, 0, 2}, 0.1f).empty());
    EXPECT_EQ(world().overlapSphere({0, 0, 2}, 0.1f, kDefaultLayers, true).size(), 1u);
}

TEST_F(Queries, HitsOnABodyNameTheChildColliderThatWasHit) {
    // A body whose shape is two boxes on child objects of different layers.
    GameObject& robot = engine().createObject("robot");
    robot.transform().setPosition({10, 0, 0});
    body(robot, true);
    box("legs", {10, -1, 0}, {1, 1, 1}, 0, &robot);
    GameObject& head = box("head", {10, 1, 0}, {1, 1, 1}, 0, &robot);
    head.setLayer(9);

    const auto legs = world().raycast({10, -1, -5}, {0, 0, 1}, 100);
    ASSERT_TRUE(legs);
    EXPECT_EQ(legs->gameObject().name(), "legs");
    EXPECT_EQ(legs->rigidbody, robot.getComponent<Rigidbody>());
    const auto top = world().raycast({10, 1, -5}, {0, 0, 1}, 100);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->gameObject().name(), "head");
    EXPECT_NEAR(top->distance, 4.5f, 1e-3f);
    // Only the head is on layer 9: the legs are skipped inside the same body.
    EXPECT_FALSE(world().raycast({10, -1, -5}, {0, 0, 1}, 100, layerMask({9})));
    EXPECT_EQ(names(world().raycastAll({10, -5, 0}, {0, 1, 0}, 100)), (std::vector<std::string>{"legs", "head"}));
}

TEST_F(Queries, QueriesSeeObjectsMovedAndResizedSinceTheLastStep) {
    frames(2);
    near_->transform().setPosition({0, 0, 3});
    EXPECT_NEAR(world().raycast({0, 0, 0}, {0, 0, 1}, 100)->distance, 2.5f, 1e-3f);
    near_->getComponent<BoxCollider>()->setSize({4, 4, 3});
    EXPECT_NEAR(world().raycast({0, 0, 0}, {0, 0, 1}, 100)->distance, 1.5f, 1e-3f);
    near_->transform().setLocalScale({1, 1, 0.5f});  // the object's scale scales the shape
    EXPECT_NEAR(world().raycast({0, 0, 0}, {0, 0, 1}, 100)->distance, 2.25f, 1e-3f);

    // A kinematic body and a static child under a moving parent follow their transforms too.
    GameObject& door = box("door", {0, 0, 50}, {4, 4, 1});
    body(door, true);
    GameObject& rig = engine().createObject("rig");
    box("panel", {0, 0, 60}, {4, 4, 1}, 0, &rig);
    near_->setActive(false);
    mid_->setActive(false);
    far_->setActive(false);
    EXPECT_EQ(world().raycast({0, 0, 0}, {0, 0, 1}, 100)->gameObject().name(), "door");
    door.transform().setPosition({0, 0, 70});
    EXPECT_EQ(world().raycast({0, 0, 0}, {0, 0, 1}, 100)->gameObject().name(), "panel");
    rig.transform().setPosition({0, 0, -20});
    const auto panel = world().raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->gameObject().name(), "panel");
    EXPECT_NEAR(panel->distance, 39.5f, 1e-3f);
}

TEST_F(Queries, OverlapSphereTestsShapesNotBoundingBoxes) {
    // A 2x2 box turned 45 degrees about y is a diamond reaching 1.41 along x and z; its bounding
    // box covers the corner (1, 1) that the box itself misses by 0.41.
    GameObject& diamond = box("diamond", {30, 0, 0}, {2, 2, 2});
    diamond.transform().setRotation(glm::angleAxis(glm::radians(45.0f), Vec3(0, 1, 0)));
    EXPECT_TRUE(world().overlapSphere({31, 0, 1}, 0.3f).empty());
    EXPECT_EQ(world().overlapSphere({31, 0, 1}, 0.5f).size(), 1u);
    EXPECT_EQ(world().overlapSphere({30, 0, 0}, 0.1f).size(), 1u);  // wholly inside counts
    EXPECT_TRUE(world().raycast({31, 0, 1}, {0, 0, -1}, 0.3f) == std::nullopt);

    // Touching the two nearest walls (faces at z = 4.5..5.5 and 9.5..10.5), not the far one.
    auto found = world().overlapSphere({0, 0, 7.5f}, 2.01f);
    std::vector<std::string> got;
    for (Collider* c : found) got.push_back(c->gameObject().name());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"mid", "near"}));
    EXPECT_EQ(world().overlapSphere({0, 0, 7.5f}, 2.01f, layerMask({13})).size(), 1u);
}

TEST_F(Queries, ASphereCastStopsWhereTheSphereFirstTouches) {
    // A sphere of radius 1 passes a ray that misses: it clips the near wall's edge at x = 2.
    EXPECT_FALSE(world().raycast({2.5f, 0, 0}, {0, 0, 1}, 100, layerMask({0})));
    const auto hit = world().sphereCast({2.5f, 0, 0}, 1, {0, 0, 1}, 100, layerMask({0}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject().name(), "near");
    // Bullet's sweep stops within a few centimetres of an edge contact.
    EXPECT_NEAR(hit->point.x, 2, 0.03f);
    EXPECT_NEAR(hit->distance, 4.5f - std::sqrt(1 - 0.25f), 0.03f);
    EXPECT_NEAR(world().sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 100)->distance, 4.0f, 0.01f);
    EXPECT_FALSE(world().sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 3.9f));
    // Starting inside the near wall, the sphere reports what lies beyond it.
    EXPECT_EQ(world().sphereCast({0, 0, 5}, 0.2f, {0, 0, 1}, 100)->gameObject().name(), "mid");
}

TEST_F(Queries, MeshCollidersAreHitAndBrokenMeshesAreReportedWithTheirObject) {
    GameObject& ground = engine().createObject("ground");
    ground.transform().setPosition({0, -10, 0});
    ground.addComponent<MeshCollider>().setMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 1, 2, 0, 2, 3});
    const auto hit = world().raycast({1, -5, 1}, {0, -1, 0}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject().name(), "ground");
    EXPECT_NEAR(hit->distance, 5.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);  // facing the ray whichever way it is wound
    const auto under = world().raycast({1, -15, 1}, {0, 1, 0}, 100);
    ASSERT_TRUE(under);
    EXPECT_NEAR(under->normal.y, -1.0f, 1e-3f);

    GameObject& bad = engine().createObject("bad");
    auto& mesh = bad.addComponent<MeshCollider>();
    mesh.setMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7});
    EXPECT_EQ(world().raycast({1, -5, 1}, {0, -1, 0}, 100)->gameObject().name(), "ground");
    EXPECT_FALSE(mesh.inWorld());
    const auto& lines = log().lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("/bad: MeshCollider: triangles[2] is 7, outside the 3 vertices"), std::string::npos)
        << lines.back();
    mesh.setMesh({{0, -20, 0}, {1, -20, 0}, {0, -20, 1}}, {0, 1, 2});  // fixed data is taken up
    EXPECT_TRUE(world().raycast({0.2f, -19, 0.2f}, {0, -1, 0}, 100).has_value());
    EXPECT_TRUE(mesh.inWorld());
}

}  // namespace
}  // namespace sf::test
