#pragma once
// A patrol route: the points a fighter walks in turn, by default the children of this object in
// their order.
#include <vector>

#include "engine/behaviour.h"

namespace sf {

class WaypointGroup : public Behaviour {
public:
    std::vector<Ref<GameObject>> waypoints;  // empty: the children
    bool loop = true;                        // false: back and forth

    int count() const;
    // Position of point i (i taken within the count).
    Vec3 pointAt(int i) const;
    // The point after i on the route; `forward` flips at the ends of a route that does not loop.
    int next(int i, bool& forward) const;

    static void bind(Binder<WaypointGroup>& b);
};

}  // namespace sf
