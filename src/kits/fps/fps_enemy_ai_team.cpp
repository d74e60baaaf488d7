// The enemy AI in a team match: hunting the nearest foe when nothing is in sight, and the stuck
// check that plans a new way for a fighter that has stopped getting anywhere.
#include "engine/engine.h"
#include "kits/fps/character_damage_receiver.h"
#include "kits/fps/fps_enemy_ai.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/gameplay_hooks_install.h"
#include "kits/fps/waypoint_group.h"
#include "physics/nav_agent.h"

namespace sf {

void FpsEnemyAI::trackMovement(float dt) {
    if (target_) quietFor_ = 0;
    else quietFor_ += dt;
    watchForStuck(dt);
}

GameObject* FpsEnemyAI::nearestFoe() const {
    const Vec3 here = transform().position();
    GameObject* best = nullptr;
    float bestDistance = 1e30f;
    auto consider = [&](GameObject& o) {
        const float d = glm::distance(here, o.transform().position());
        if (d < bestDistance) bestDistance = d, best = &o;
    };
    if (!friendly)
        if (FpsPlayer* p = findPlayer(); p && !p->dead && p->gameObject().activeInHierarchy()) consider(p->gameObject());
    for (FpsEnemyAI* other : live_)
        if (other != this && other->friendly != friendly && other->alive()) consider(other->gameObject());
    return best;
}

bool FpsEnemyAI::huntFoe(float) {
    // A patrol first, when there is one to walk.
    if (quietFor_ < huntAfter && waypointGroup && waypointGroup->count() > 0) return false;
    GameObject* foe = nearestFoe();
    if (!foe) return false;
    mode = "hunt";
    moveTo(foe->transform().position(), chaseSpeed, false);
    return true;
}

void FpsEnemyAI::watchForStuck(float dt) {
    const Vec3 here = transform().position();
    const bool wantsToMove = agent_ && !agent_->isStopped && mode != "attack" && mode != "idle";
    const bool arrived = agent_ && agent_->hasPath() && agent_->remainingDistance() <= waypointTolerance;
    if (!wantsToMove || arrived || glm::distance(here, stuckFrom_) > stuckDistance) {
        stuckFrom_ = here;
        stuckFor_ = 0;
        return;
    }
    stuckFor_ += dt;
    if (stuckFor_ < stuckTime) return;
    // A new plan: the route's next point, and a target it cannot reach is given up.
    stuckFor_ = 0;
    ++replans;
    if (WaypointGroup* route = waypointGroup.get(); route && route->count() > 0)
        waypoint_ = route->next(waypoint_, routeForward_);
    if (mode == "search" || mode == "chase") forgetTarget();
    pathGoal_ = Vec3(1e9f);
    nextPath_ = 0;
}

}  // namespace sf
