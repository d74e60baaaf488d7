#include "render/picture_rotation.h"

namespace sf {

int PictureRotation::read() const {
    int best = -1;
    for (int p = 0; p < 2; ++p)
        if (ready(p) && (best < 0 || stamp_[p] > stamp_[best])) best = p;
    return best;
}

int PictureRotation::target() const {
    int best = -1;
    for (int p = 0; p < 2; ++p) {
        const bool waitedFor = stamp_[p] > 0 && readyFrame_[p] > frame_;
        if (!waitedFor && (best < 0 || stamp_[p] < stamp_[best])) best = p;
    }
    // Both waited for cannot happen with one draw ahead a frame; the sooner ready gives way.
    if (best < 0) best = readyFrame_[0] <= readyFrame_[1] ? 0 : 1;
    return best;
}

void PictureRotation::drawn(int picture, bool ahead) {
    stamp_[picture] = ++drawnCount_;
    readyFrame_[picture] = ahead ? frame_ + lag_ : frame_;
}

void PictureRotation::reset() {
    readyFrame_[0] = readyFrame_[1] = 0;
    stamp_[0] = stamp_[1] = 0;
}

}  // namespace sf
