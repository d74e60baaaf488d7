// The easing curves against values worked out by hand.
#include <gtest/gtest.h>

#include "services/tween.h"

namespace sf {
namespace {

TEST(Ease, CurvesAtKnownPoints) {
    const struct {
        Ease curve;
        float t, value;
    } cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        // The back curves overshoot by the usual 1.70158.
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        // Elastic ease-out: 2^(-10t) sin((10t - 0.75) 2pi/3) + 1.
        {Ease::OutElastic, 0.1f, 1.25f},
        {Ease::OutElastic, 0.2f, 1.125f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::OutElastic, 0.25f, 1 - 0.0883883f},  // below 1 after the first peak: 2^-2.5 sin(7pi/6)
    };
    for (const auto& c : cases) EXPECT_NEAR(ease(c.curve, c.t), c.value, 1e-4f) << static_cast<int>(c.curve) << " at " << c.t;
}

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndHoldsOutsideTheRange) {
    for (Ease curve : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InBack, Ease::OutBack,
                       Ease::OutElastic}) {
        EXPECT_FLOAT_EQ(ease(curve, 0), 0) << static_cast<int>(curve);
        EXPECT_FLOAT_EQ(ease(curve, 1), 1) << static_cast<int>(curve);
        EXPECT_FLOAT_EQ(ease(curve, -0.5f), 0) << static_cast<int>(curve);
        EXPECT_FLOAT_EQ(ease(curve, 2), 1) << static_cast<int>(curve);
    }
}

}  // namespace
}  // namespace sf
