#include "render/picture_rotation.h"

#include <algorithm>
#include <iterator>

namespace sf {

PictureRotation::PictureRotation(int lag) : lag_(std::clamp(lag, 1, kMaxLag)) {}

int PictureRotation::read() const {
    int best = -1;
    for (int p = 0; p < pictures(); ++p)
        if (ready(p) && (best < 0 || stamp_[p] > stamp_[best])) best = p;
    return best;
}

int PictureRotation::target() const {
    const int reading = read();
    int best = -1;
    for (int p = 0; p < pictures(); ++p) {
        const bool waitedFor = stamp_[p] > 0 && readyFrame_[p] > frame_;
        if (p != reading && !waitedFor && (best < 0 || stamp_[p] < stamp_[best])) best = p;
    }
    // With one picture drawn ahead a frame, one is always free; should more be drawn, the one
    // ready soonest gives way.
    if (best < 0) {
        for (int p = 0; p < pictures(); ++p)
            if (p != reading && (best < 0 || readyFrame_[p] < readyFrame_[best])) best = p;
    }
    return best;
}

void PictureRotation::drawn(int picture, bool ahead) {
    stamp_[picture] = ++drawnCount_;
    readyFrame_[picture] = ahead ? frame_ + lag_ : frame_;
}

void PictureRotation::reset() {
    std::fill(std::begin(readyFrame_), std::end(readyFrame_), 0);
    std::fill(std::begin(stamp_), std::end(stamp_), 0);
}

}  // namespace sf
