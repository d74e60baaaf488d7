#include <gtest/gtest.h>

#include "render/picture_rotation.h"

namespace sf {
namespace {

// Each frame first draws a picture ahead, then reads one. Which frame drew what frame F reads:
// F - lag, none before that, whatever the lag; nothing being read or waited for is drawn over.
TEST(PictureRotation, AFrameReadsThePictureDrawnLagFramesBefore) {
    for (const int lag : {1, 2}) {
        SCOPED_TRACE(lag);
        PictureRotation turns(lag);
        ASSERT_EQ(turns.pictures(), lag + 1);
        int drawnAt[PictureRotation::kMaxLag + 1] = {-1, -1, -1};
        for (int frame = 0; frame < 9; ++frame) {
            const int reading = turns.read();
            const int target = turns.target();
            ASSERT_GE(target, 0);
            ASSERT_LT(target, turns.pictures());
            EXPECT_NE(target, reading) << "frame " << frame;
            for (int back = 1; back < lag && back <= frame; ++back)
                EXPECT_NE(drawnAt[target], frame - back) << "frame " << frame;
            turns.drawn(target, true);
            drawnAt[target] = frame;
            const int read = turns.read();
            EXPECT_EQ(read, reading) << "what is drawn now is not read now";
            if (frame < lag) {
                EXPECT_EQ(read, -1) << "frame " << frame;
            } else {
                ASSERT_GE(read, 0) << "frame " << frame;
                EXPECT_EQ(drawnAt[read], frame - lag) << "frame " << frame;
            }
            turns.endFrame();
        }
    }
}

TEST(PictureRotation, APictureDrawnAtOnceIsReadAtOnceAndTheReadyOneIsKept) {
    PictureRotation turns(2);
    const int now = turns.target();
    turns.drawn(now, false);
    EXPECT_EQ(turns.read(), now);
    // Drawn ahead: this picture stays the one read until the other is ready.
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
