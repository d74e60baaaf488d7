#pragma once
// Off-screen pictures drawn in turn (the canvases of the shadow map and the sky), and which of
// them a frame reads. A picture drawn ahead, for the frames after this one, is read from `lag`
// frames later on. A frame draws its picture before it reads one, so lag + 1 pictures take turns:
// the one it reads, those later frames wait for, and the one drawn now. The renderer draws its
// canvas first in a frame and reads it the next (lag 1): Mesa's software renderer keeps a batch's
// render target marked as being drawn until a later batch takes over its place, and makes every
// draw that reads such a texture send what it has queued to be rasterised first; by the next
// frame's world two batches have come after the canvas's, and its place is taken over.
// A picture drawn at once is read at once.

namespace sf {

class PictureRotation {
public:
    static constexpr int kMaxLag = 2;
    // `lag` from 1 to kMaxLag.
    explicit PictureRotation(int lag = 1);
    int pictures() const { return lag_ + 1; }
    // The picture this frame reads: the newest that is ready; -1 before the first is.
    int read() const;
    // The picture a draw now goes into: the oldest that neither this frame reads nor a later one
    // waits for.
    int target() const;
    // `picture` has been drawn; `ahead`: for the frames after this one.
    void drawn(int picture, bool ahead);
    void endFrame() { ++frame_; }
    // Every picture empty, as after their textures were made anew.
    void reset();

private:
    bool ready(int picture) const { return stamp_[picture] > 0 && readyFrame_[picture] <= frame_; }
    int lag_;
    long frame_ = 0;
    long readyFrame_[kMaxLag + 1] = {};
    long stamp_[kMaxLag + 1] = {};  // the order of drawing, 0 for never
    long drawnCount_ = 0;
};

}  // namespace sf
