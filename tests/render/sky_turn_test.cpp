#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "render/sky_pass.h"

namespace sf {
namespace {

// A view turned by a yaw, then a pitch, without translation (as the sky is drawn).
glm::mat4 turnedView(float yawDegrees, float pitchDegrees = 0) {
    return glm::rotate(glm::mat4(1), glm::radians(pitchDegrees), Vec3(1, 0, 0)) *
           glm::rotate(glm::mat4(1), glm::radians(yawDegrees), Vec3(0, 1, 0));
}

Vec2 onPicture(const glm::mat4& turn, Vec2 screen) {
    const Vec4 q = turn * Vec4(screen, 1, 1);
    return Vec2(q.x, q.y) / q.w;
}

const glm::mat4 kProj = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 500.0f);

glm::mat4 widenedProj() {
    glm::mat4 p = kProj;
    p[0][0] /= SkyPass::kMargin;
    p[1][1] /= SkyPass::kMargin;
    return p;
}

TEST(SkyTurn, EachScreenPointReadsThePictureWhereItsDirectionWasDrawn) {
    const glm::mat4 picture = widenedProj() * turnedView(30);
    // Unturned: the screen is the picture's middle, shrunk by the margin.
    const glm::mat4 same = skyTurn(picture, kProj * turnedView(30));
    for (const Vec2 p : {Vec2(0, 0), Vec2(1, 1), Vec2(-1, 0.5f), Vec2(0.3f, -1)}) {
        const Vec2 at = onPicture(same, p);
        EXPECT_NEAR(at.x, p.x / SkyPass::kMargin, 1e-4f);
        EXPECT_NEAR(at.y, p.y / SkyPass::kMargin, 1e-4f);
    }

    // Turned a little since the picture was drawn.
    const glm::mat4 view = turnedView(33, 2);
    const glm::mat4 turn = skyTurn(picture, kProj * view);
    for (const Vec2 p : {Vec2(0, 0), Vec2(0.8f, -0.6f), Vec2(-1, 1)}) {
        const Vec4 far = glm::inverse(kProj * view) * Vec4(p, 1, 1);
        const Vec4 drawn = picture * Vec4(Vec3(far) / far.w, 0);
        const Vec2 at = onPicture(turn, p);
        EXPECT_NEAR(at.x, drawn.x / drawn.w, 1e-4f);
        EXPECT_NEAR(at.y, drawn.y / drawn.w, 1e-4f);
    }
    EXPECT_GT(std::abs(onPicture(turn, {0, 0}).x), 0.02f) << "the sky moves with the turn";
}

TEST(SkyTurn, OnlyATurnWithinTheMarginIsCovered) {
    const glm::mat4 picture = widenedProj() * turnedView(0);
    struct Case {
        float yaw, pitch;
        bool covered;
    } cases[] = {
        {0, 0, true}, {5, 0, true}, {-5, 3, true}, {12, 0, false}, {0, 9, false}, {90, 0, false}, {180, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(skyPictureCovers(skyTurn(picture, kProj * turnedView(c.yaw, c.pitch))), c.covered)
            << "yaw " << c.yaw << " pitch " << c.pitch;
    // Half the margin: the reach at which the next picture is drawn ahead.
    const float half = 1 + (SkyPass::kMargin - 1) / 2;
    EXPECT_TRUE(skyPictureCovers(skyTurn(picture, kProj * turnedView(1, 1)), half));
    EXPECT_FALSE(skyPictureCovers(skyTurn(picture, kProj * turnedView(5, 0)), half));
}

}  // namespace
}  // namespace sf
