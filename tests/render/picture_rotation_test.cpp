#include <gtest/gtest.h>

#include "render/picture_rotation.h"

namespace sf {
namespace {

// Each frame's end draws a picture ahead; each frame reads one. Which frame's end drew what frame
// F reads: F - lag, none before that, whatever the lag.
TEST(PictureRotation, AFrameReadsThePictureDrawnLagFramesBefore) {
    for (const int lag : {1, 2}) {
        SCOPED_TRACE(lag);
        PictureRotation turns(lag);
        int drawnAt[2] = {-1, -1};
        for (int frame = 0; frame < 8; ++frame) {
            const int read = turns.read();
            if (frame < lag) {
                EXPECT_EQ(read, -1) << "frame " << frame;
            } else {
                ASSERT_GE(read, 0) << "frame " << frame;
                EXPECT_EQ(drawnAt[read], frame - lag) << "frame " << frame;
            }
            const int target = turns.target();
            // What a later frame still waits for is never drawn over.
            if (lag == 2 && frame > 0) {
                EXPECT_NE(drawnAt[target], frame - 1);
            }
            turns.drawn(target, true);
            drawnAt[target] = frame;
            turns.endFrame();
        }
    }
}

TEST(PictureRotation, APictureDrawnAtOnceIsReadAtOnceAndTheReadyOneIsKept) {
    PictureRotation turns(2);
    const int now = turns.target();
    turns.drawn(now, false);
    EXPECT_EQ(turns.read(), now);
    // Drawn ahead at this frame's end: this picture stays the one read until the other is ready.
    const int ahead = turns.target();
    EXPECT_NE(ahead, now);
    turns.drawn(ahead, true);
    turns.endFrame();
    EXPECT_EQ(turns.read(), now);
    turns.endFrame();
    EXPECT_EQ(turns.read(), ahead);

    turns.reset();
    EXPECT_EQ(turns.read(), -1);
}

}  // namespace
}  // namespace sf
