#pragma once
// The debug view: shapes that development aids mark in the world, drawn over the scene only while
// a developer has the view on (F3 where the developer console is available). In normal play it is
// off, nothing is kept and nothing is drawn.
#include <utility>
#include <vector>

#include "engine/math.h"

namespace sf {

struct DebugSphere {
    Vec3 center{0};
    float radius = 1;
    Color color{0, 1, 0, 1};
};

class DebugView {
public:
    bool enabled() const { return enabled_; }
    void setEnabled(bool on) {
        enabled_ = on;
        spheres_.clear();
    }
    // A solid sphere for this frame; ignored while the view is off.
    void sphere(Vec3 center, float radius, Color color) {
        if (enabled_) spheres_.push_back({center, radius, color});
    }
    // The frame's shapes, handed over once: the renderer draws them and the next frame marks anew.
    std::vector<DebugSphere> takeSpheres() { return std::exchange(spheres_, {}); }

private:
    bool enabled_ = false;
    std::vector<DebugSphere> spheres_;
};

inline DebugView& debugView() {
    static DebugView view;
    return view;
}

}  // namespace sf
