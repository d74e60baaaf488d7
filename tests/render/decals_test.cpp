/*
 * Tests a ring of surface marks that is filled by place, thinned by age and read by collect. Time
 * is passed in as plain numbers, so long waits cost nothing and each opacity can be worked out
 * exactly. All the tests share one look, and their expected values depend on its numbers.
 */
#include <gtest/gtest.h>

#include "render/decals.h"
#include "support/test_world.h"

namespace sf {
namespace {

// Three marks fill a ring; a mark holds for 10, then fades over 4.
constexpr DecalLook kLook{"decal_bullet", {1, 1, 1, 1}, 3, 10, 4};

std::vector<PlacedDecal> shown(const DecalRing& ring, double now) {
    std::vector<PlacedDecal> out;
    ring.collect(now, kLook, out);
    return out;
}

void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(DecalRing, AFullRingReusesItsOldestMark) {
    test::TestWorld w;
    GameObject& wall = w.box("Wall", {0, 1, 5}, {10, 2, 0.5f});
    DecalRing ring(kLook.capacity);
    // The counter is both x and placing time, so the mark at x = 0 is the oldest. The wall's near
    // face is at z = 5 - 0.25 = 4.75.
    for (int i = 0; i < 4; ++i) ring.place(wall, {static_cast<float>(i), 1, 4.75f}, {0, 0, -1}, 0.1f, i);
    EXPECT_TRUE(ring.full());
    const std::vector<PlacedDecal> marks = shown(ring, 4);
    ASSERT_EQ(marks.size(), 3u);
    for (const PlacedDecal& m : marks) EXPECT_GE(m.centre.x, 1.0f);  // the first went to the fourth
}

TEST(DecalRing, MarksSitOnTheirObjectWhateverItsScaleAndTurnAndMoveWithIt) {
    test::TestWorld w;
    GameObject& crate = w.box("Crate", {2, 1, 3}, {1, 1, 1});
    crate.transform().setLocalScale({3, 1, 0.5f});
    crate.transform().setEulerAngles({0, 40, 0});
    // Local x = 0.5 is the unit box's side face, 1.5 m from the centre once scaled by 3. The
    // normal takes the rotation alone, so it stays unit length.
    const Vec3 point = crate.transform().transformPoint({0.5f, 0.1f, 0.2f});
    const Vec3 normal = crate.transform().rotation() * Vec3(1, 0, 0);
    DecalRing ring(kLook.capacity);
    ring.place(crate, point, normal, 0.2f, 0);
    std::vector<PlacedDecal> marks = shown(ring, 0);
    ASSERT_EQ(marks.size(), 1u);
    expectNear(marks[0].centre, point);
    expectNear(marks[0].normal, normal);
    EXPECT_NEAR(glm::dot(marks[0].tangent, marks[0].normal), 0, 1e-4f);
    EXPECT_FLOAT_EQ(marks[0].size, 0.2f);  // metres, not the crate's scale

    crate.transform().setPosition(crate.transform().position() + Vec3(0, 2, 0));
    expectNear(shown(ring, 0)[0].centre, point + Vec3(0, 2, 0));
    crate.setActive(false);
    EXPECT_TRUE(shown(ring, 0).empty());
    EXPECT_EQ(ring.count(), 1);  // hidden, still kept
    crate.setActive(true);
    // Unlike hiding, destroying the object gives up its mark, with no call on the ring in between.
    w.engine().destroy(crate);
    w.frame();
    EXPECT_EQ(ring.count(), 0);
}

TEST(DecalRing, OnlyAFullRingFadesItsHeldOutMarksOnGameTime) {
    test::TestWorld w;
    GameObject& floor = w.box("Floor", {0, -0.05f, 0}, {20, 0.1f, 20});
    DecalRing ring(kLook.capacity);
    ring.place(floor, {0, 0, 0}, {0, 1, 0}, 1, 0);
    ring.place(floor, {1, 0, 0}, {0, 1, 0}, 1, 0);
    ring.age(100, kLook);
    EXPECT_FLOAT_EQ(shown(ring, 100)[0].opacity, 1.0f);  // room to spare: marks stay

    ring.place(floor, {2, 0, 0}, {0, 1, 0}, 1, 95);
    ring.age(100, kLook);  // full: the two past their hold fade from now, the new one holds
    // The fade runs from the age call at 100, not from the end of the hold at 10: at 102 it is 1 -
    // 2/4 = 0.5. The third mark is only 5 old at that call.
    std::vector<PlacedDecal> marks = shown(ring, 102);
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_FLOAT_EQ(marks[0].opacity, 0.5f);
    EXPECT_FLOAT_EQ(marks[1].opacity, 0.5f);
    EXPECT_FLOAT_EQ(marks[2].opacity, 1.0f);
    // At 104 the fade of 4 is over and both marks go, which leaves two places free.
    ring.age(104, kLook);
    EXPECT_EQ(ring.count(), 1);
    ring.age(200, kLook);  // no longer full: the last one keeps
    EXPECT_EQ(ring.count(), 1);
    EXPECT_FLOAT_EQ(shown(ring, 200)[0].opacity, 1.0f);
}

TEST(DecalRing, AnExclusiveAnchorKeepsOneMark) {
    test::TestWorld w;
    GameObject& holder = w.make("Holder", {0, 1, 0});
    DecalRing ring(kLook.capacity);
    ring.place(holder, {0, 1, 0}, {0, 0, -1}, 0.1f, 0, true);
    holder.transform().setPosition({4, 1, 0});
    // The first mark has moved with the holder to this same point, so the count, not the position,
    // shows that it was replaced.
    ring.place(holder, {4, 1, 0}, {0, 0, -1}, 0.1f, 1, true);
    const std::vector<PlacedDecal> marks = shown(ring, 1);
    ASSERT_EQ(marks.size(), 1u);
    expectNear(marks[0].centre, {4, 1, 0});
}

TEST(DecalRing, ADegenerateNormalPlacesNothing) {
    test::TestWorld w;
    GameObject& wall = w.box("Wall", {0, 1, 5}, {10, 2, 0.5f});
    DecalRing ring(kLook.capacity);
    ring.place(wall, {0, 1, 4.75f}, {0, 0, 0}, 0.1f, 0);
    EXPECT_EQ(ring.count(), 0);
}

}  // namespace
}  // namespace sf
