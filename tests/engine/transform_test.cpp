// Transforms: the Euler convention, parenting that keeps the world pose, finding objects.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace sf::test {
namespace {

// Checks the rotation convention, the pose arithmetic of parenting and the lookup of objects by
// path and tag. The rotation tests need no engine: they turn Euler angles into a quaternion, apply
// it to the axis vectors and compare componentwise through this helper. The others build small
// hierarchies and compare local and world values before and after each change of parent. A failure
// is reported at the helper's own lines, which is why the table and loop tests add a trace naming
// the angles.
void expectNear(Vec3 a, Vec3 b, float tol = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

struct EulerCase {
    Vec3 euler;
    Vec3 forward, up, right;  // where the rotation takes +z, +y and +x
};

// Prints the angles for GoogleTest, which would otherwise dump the struct's bytes.
void PrintTo(const EulerCase& c, std::ostream* os) { *os << c.euler.x << " " << c.euler.y << " " << c.euler.z; }

class EulerAngles : public ::testing::TestWithParam<EulerCase> {};

// Order shows only when two angles are set. For (90, 90, 0), +y is first pitched to +z and then
// yawed to +x, which is the expected up; yaw before pitch would leave it at +z.
TEST_P(EulerAngles, RotateZThenXThenY) {
    const EulerCase c = GetParam();
    const Quat q = eulerToQuat(c.euler);
    SCOPED_TRACE(testing::Message() << c.euler.x << " " << c.euler.y << " " << c.euler.z);
    expectNear(q * kForward, c.forward);
    expectNear(q * kUp, c.up);
    expectNear(q * kRight, c.right);

    // Read back, the angles name the same rotation.
    const Quat back = eulerToQuat(quatToEuler(q));
    // Forward and up are enough here, since two perpendicular axes fix the third. The tolerance is
    // wider because the angles have gone through an extra conversion each way.
    expectNear(back * kForward, c.forward, 1e-4f);
    expectNear(back * kUp, c.up, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Transform, EulerAngles,
    ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
                      EulerCase{{0, 90, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},     // yaw right
                      EulerCase{{90, 0, 0}, {0, -1, 0}, {0, 0, 1}, {1, 0, 0}},     // pitch down
                      EulerCase{{-90, 0, 0}, {0, 1, 0}, {0, 0, -1}, {1, 0, 0}},    // looking straight up
                      EulerCase{{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},     // roll
                      EulerCase{{0, -180, 180}, {0, 0, -1}, {0, -1, 0}, {1, 0, 0}},  // = 180 about x
                      EulerCase{{90, 90, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}},   // x before y
                      EulerCase{{0, 90, 90}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},     // z before y
                      EulerCase{{90, 0, 90}, {0, -1, 0}, {-1, 0, 0}, {0, 0, 1}}));  // z before x

TEST(Transform, EulerReadBackNearTheVerticalKeepsTheRotation) {
    // Near a pitch of 90 degrees yaw and roll turn about almost the same axis, so the angles read
    // back may differ from those put in. The loop therefore compares rotated axes and not angles.
    for (const Vec3 e : {Vec3{89.5f, 10, 30}, Vec3{-89.9f, 200, 45}, Vec3{45, 30, 60}, Vec3{-30, 300, 10}}) {
        SCOPED_TRACE(testing::Message() << e.x << " " << e.y << " " << e.z);
        const Quat q = eulerToQuat(e);
        const Quat back = eulerToQuat(quatToEuler(q));
        expectNear(back * kForward, q * kForward, 1e-3f);
        expectNear(back * kUp, q * kUp, 1e-3f);
    }
    // Angles read back lie between 0 and 360: -90 returns as 270, -180 as 180, and (-30, -90, 370)
    // as (330, 270, 10).
    expectNear(quatToEuler(eulerToQuat({-90, 0, 0})), {270, 0, 0}, 1e-3f);
    expectNear(quatToEuler(eulerToQuat({0, -180, 180})), {0, 180, 180}, 1e-3f);
    expectNear(quatToEuler(eulerToQuat({-30, -90, 370})), {330, 270, 10}, 1e-3f);
}

class Transforms : public EngineTest {};

TEST_F(Transforms, ParentingKeepsTheWorldPoseUnlessAskedNotTo) {
    open();
    GameObject& parent = engine().createObject("Parent");
    parent.transform().setPosition({1, 2, 3});
    parent.transform().setEulerAngles({0, 90, 0});
    // A scale other than 1 makes the parent's scale show up in the local position, along with its
    // offset and turn.
    parent.transform().setLocalScale({2, 2, 2});
    GameObject& child = engine().createObject("Child");
    child.transform().setPosition({5, 0, 0});
    child.transform().setEulerAngles({0, 0, 30});

    child.setParent(&parent);
    EXPECT_EQ(child.parent(), &parent);
    EXPECT_EQ(parent.find("Child"), &child);
    expectNear(child.transform().position(), {5, 0, 0});
    expectNear(child.transform().forward(), eulerToQuat({0, 0, 30}) * kForward);
    expectNear(child.transform().up(), eulerToQuat({0, 0, 30}) * kUp);
    expectNear(child.transform().localPosition(), {1.5f, -1, 2});  // (4,-2,-3) turned back and halved

    // Moving the parent by (-1, -2, -3) carries the child along by the same amount, from (5, 0, 0)
    // to (4, -2, -3).
    parent.transform().setPosition({0, 0, 0});
    expectNear(child.transform().position(), {4, -2, -3});

    child.setParent(nullptr);
    EXPECT_EQ(child.parent(), nullptr);
    expectNear(child.transform().position(), {4, -2, -3});
    expectNear(child.transform().up(), eulerToQuat({0, 0, 30}) * kUp);

    // With false the local values are kept and the world pose changes. Doubled, the position is
    // (8, -4, -6); the yaw of 90 takes x to -z and z to x, giving (-6, -4, -8).
    child.setParent(&parent, false);
    expectNear(child.transform().localPosition(), {4, -2, -3});
    expectNear(child.transform().position(), {-6, -4, -8});  // local (4,-2,-3) scaled, turned 90 about y

    // Accepting this would close a loop in the hierarchy, so the call leaves the parent where it
    // was, at the root.
    parent.setParent(&child);  // never under its own descendant
    EXPECT_EQ(parent.parent(), nullptr);
}

TEST_F(Transforms, ReparentingUnderAnInactiveObjectDeactivates) {
    openScene("Lifecycle");
    // The object's own switch is not touched: it goes inactive through its new parent and gets its
    // disable call, the last entry in its journal.
    at("/A").setParent(&at("/Sleeper"));
    EXPECT_FALSE(at("/Sleeper/A").activeInHierarchy());
    EXPECT_EQ(journalOf("A:").back(), "A:disable");
}

TEST_F(Transforms, FindByPathTakesTheFirstMatchInChildOrder) {
    open();
    GameObject& root = engine().createObject("Root");
    GameObject& first = engine().createObject("Twin", &root);
    GameObject& second = engine().createObject("Twin", &root);
    GameObject& leaf = engine().createObject("Leaf", &second);
    EXPECT_EQ(engine().scene().find("/Root/Twin"), &first);
    EXPECT_EQ(engine().scene().find("Root/Twin"), &first);
    // The search does not back up to try the second twin, so a leaf under it cannot be reached by
    // path from the root.
    EXPECT_EQ(engine().scene().find("/Root/Twin/Leaf"), nullptr) << "the path follows the first twin";
    EXPECT_EQ(second.find("Leaf"), &leaf);
    EXPECT_EQ(engine().scene().find("/Root"), &root);
    EXPECT_EQ(engine().scene().find("/Nope"), nullptr);
    EXPECT_EQ(engine().scene().find("/Root/Nope"), nullptr);
    // The same text that find() failed on above: a path describes where an object is, but with
    // twins it does not identify it.
    EXPECT_EQ(leaf.path(), "/Root/Twin/Leaf");
    EXPECT_EQ(second.siblingIndex(), 1);
    EXPECT_EQ(root.child(1), &second);
    EXPECT_EQ(root.child(2), nullptr);
}

TEST_F(Transforms, FindByTagSeesOnlyActiveObjectsInOrder) {
    open();
    GameObject& a = engine().createObject("A");
    GameObject& b = engine().createObject("B", &a);
    GameObject& c = engine().createObject("C");
    for (GameObject* o : {&a, &b, &c}) o->setTag("Enemy");
    EXPECT_EQ(engine().scene().findWithTag("Enemy"), &a);
    // Turning A off hides B too, as its child, so the first active match is C.
    a.setActive(false);
    EXPECT_EQ(engine().scene().findWithTag("Enemy"), &c);
    a.setActive(true);
    // Parent, then its child, then the next root, which is the order of the hierarchy.
    EXPECT_EQ(engine().scene().findAllWithTag("Enemy"), (std::vector<GameObject*>{&a, &b, &c}));
    EXPECT_EQ(engine().scene().findWithTag("Player"), nullptr);
    EXPECT_TRUE(c.compareTag("Enemy"));
}

}  // namespace
}  // namespace sf::test
