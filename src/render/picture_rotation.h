#pragma once
// Two off-screen pictures drawn in turn (the canvases of the shadow map and the sky), and which
// of them a frame reads. A picture drawn ahead, for the frames after it, is read from `lag` frames
// later on: 1 on a GPU; 2 on the software renderer, which keeps a batch's render target marked as
// being drawn until a later batch takes over its place, and makes every draw that reads such a
// texture send what it has queued to be rasterised first. One frame on, that place is taken over.
// A picture drawn at once is read at once.

namespace sf {

class PictureRotation {
public:
    explicit PictureRotation(int lag = 1) : lag_(lag) {}
    // The picture this frame reads: the newest that is ready; -1 before the first is.
    int read() const;
    // The picture a draw now goes into: one that no later frame is waiting for, the older if both.
    int target() const;
    // `picture` has been drawn; `ahead`: for the frames after this one.
    void drawn(int picture, bool ahead);
    void endFrame() { ++frame_; }
    // Both pictures empty, as after their textures were made anew.
    void reset();

private:
    bool ready(int picture) const { return stamp_[picture] > 0 && readyFrame_[picture] <= frame_; }
    int lag_;
    long frame_ = 0;
    long readyFrame_[2] = {0, 0};
    long stamp_[2] = {0, 0};  // the order of drawing, 0 for never
    long drawnCount_ = 0;
};

}  // namespace sf
