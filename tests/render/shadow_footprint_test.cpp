#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "render/scene_renderer.h"

namespace sf {
namespace {

// A map straight down over 20 m each way round the origin: its x and z are the world's.
TEST(ShadowFootprint, OnlyWhatACastersFootprintMeetsIsShadowed) {
    ShadowFootprint f;
    EXPECT_FALSE(f.covers({0, 0, 0}, 100)) << "no map yet: nothing is shadowed";
    const glm::mat4 lightViewProj = glm::ortho(-20.0f, 20.0f, -20.0f, 20.0f, -50.0f, 50.0f) *
                                    glm::lookAt(Vec3(0), Vec3(0, -1, 0), Vec3(0, 0, 1));
    f.clear(lightViewProj, 20);
    f.mark({5, 1, 5}, 1);  // a fighter
    f.mark({30, 1, 0}, 1);  // off the map: marks nothing
    struct Case {
        Vec3 centre;
        float radius;
        bool shadowed;
    } cases[] = {
        {{5, 0, 5}, 0.1f, true},     // the floor under it, whatever the height
        {{5, 8, 5}, 0.1f, true},     // above it too: the map cannot tell, so it looks
        {{0, 0, 0}, 10, true},       // a large tile reaching under it
        {{-10, 0, -10}, 1, false},   // open ground
        {{30, 0, 0}, 1, false},      // off the map
        {{5, 0, 11}, 1, false},      // clear of it by more than the cells' margins
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.covers(c.centre, c.radius), c.shadowed) << c.centre.x << ", " << c.centre.y << ", " << c.centre.z;
    f.clear(lightViewProj, 20);
    EXPECT_FALSE(f.covers({5, 0, 5}, 0.1f)) << "a new map forgets the last one's casters";
}

}  // namespace
}  // namespace sf
