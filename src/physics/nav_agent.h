#pragma once
// Moves its object along a path on the navigation mesh, a step each frame, turning toward where it
// goes. The object stays on the mesh surface (y follows it) and never passes through walls.
#include <vector>

#include "engine/registry.h"
#include "physics/nav_mesh.h"

namespace sf {

class NavAgent : public Component {
public:
    float speed = 3.5f;         // metres per second
    float angularSpeed = 120;   // degrees per second
    float stoppingDistance = 0; // stops this far from the destination
    bool isStopped = false;     // holds the path but does not move
    bool updateRotation = true;

    // Plans a path from where the agent stands; false when the mesh has no way toward `target`.
    bool setDestination(Vec3 target);
    void resetPath();
    bool hasPath() const { return hasPath_; }
    Vec3 destination() const { return destination_; }
    // The corners still ahead, nearest first.
    std::vector<Vec3> remainingCorners() const;
    // Distance along the path still to go, measured over the ground (0 without a path).
    float remainingDistance() const;
    // World velocity of the last frame's move.
    Vec3 velocity() const { return velocity_; }
    // Puts the agent on the mesh point nearest `position`; false when there is none near.
    bool warp(Vec3 position);

    void update() override;
    static void bind(Binder<NavAgent>& b);

private:
    bool place();

    std::vector<Vec3> corners_;
    size_t next_ = 0;
    bool hasPath_ = false;
    Vec3 destination_{0};
    NavMesh::Location at_;
    uint32_t generation_ = 0;
    Vec3 lastPosition_{0};
    Vec3 velocity_{0};
};

}  // namespace sf
