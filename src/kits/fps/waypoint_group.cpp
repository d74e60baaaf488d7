/*
 * Answers where a route's points lie and which comes next; the walker keeps the index and
 * direction.
 */
#include "kits/fps/waypoint_group.h"

namespace sf {

int WaypointGroup::count() const {
    if (!waypoints.empty()) return static_cast<int>(waypoints.size());
    return gameObject().childCount();
}

Vec3 WaypointGroup::pointAt(int i) const {
    const int n = count();
    if (n == 0) return transform().position();
    // Wraps negative indices too: with 4 points, -1 gives (-1 + 4) % 4 = 3.
    i = ((i % n) + n) % n;
    if (!waypoints.empty()) {
        const auto& w = waypoints[static_cast<size_t>(i)];
        return w ? w->transform().position() : transform().position();
    }
    return gameObject().child(i)->transform().position();
}

int WaypointGroup::next(int i, bool& forward) const {
    const int n = count();
    if (n <= 1) return 0;
    if (loop) return (i + 1) % n;
    // Three points without a loop are walked 0, 1, 2, 1, 0.
    if (forward && i + 1 >= n) forward = false;
    else if (!forward && i - 1 < 0) forward = true;
    return forward ? i + 1 : i - 1;
}

void WaypointGroup::bind(Binder<WaypointGroup>& b) {
    b.field("waypoints", &WaypointGroup::waypoints);
    b.field("loop", &WaypointGroup::loop);
}

}  // namespace sf
