#include "app/autoplay/bot_view.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "kits/fps/character_damage_receiver.h"
#include "kits/fps/shot.h"
#include "kits/tactical/tactical_health.h"
#include "physics/physics_world.h"

namespace sf {

namespace {

constexpr float kDegrees = 57.2957795f;
constexpr float kBodyHeight = 1.0f;     // above a fighter's feet, before its scale
constexpr float kBodyHalfWidth = 0.4f;  // before its scale

// Looks at direct children only and takes the first one tagged; without one, addSighting uses the
// body point as the head.
GameObject* headOf(GameObject& fighter) {
    for (const auto& child : fighter.children())
        if (child->compareTag("HeadShot")) return child.get();
    return nullptr;
}

void addSighting(GameObject& fighter, std::vector<FighterSighting>& out) {
    FighterSighting s;
    s.fighter = &fighter;
    const Vec3 scale = fighter.transform().lossyScale();
    s.body = fighter.transform().position() + Vec3(0, kBodyHeight * scale.y, 0);
    s.halfWidth = kBodyHalfWidth * std::max(scale.x, scale.z);
    GameObject* head = headOf(fighter);
    s.head = head ? head->transform().position() : s.body;
    out.push_back(s);
}

}  // namespace

// x comes before z so that +z gives 0 and +x gives 90.
float yawOf(Vec3 d) { return std::atan2(d.x, d.z) * kDegrees; }

float pitchOf(Vec3 d) {
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    return std::atan2(d.y, flat) * kDegrees;
}

// remainder picks the nearest multiple of 360, so a turn from 170 to -170 is 20, not -340.
float angleBetweenYaws(float from, float to) { return std::remainder(to - from, 360.0f); }

bool insideCone(const ViewCone& cone, Vec3 point) {
    const Vec3 d = point - cone.eye;
    const float distance = glm::length(d);
    if (distance > cone.range) return false;
    // A point at the eye has no direction to measure, so it counts as inside.
    if (distance < 1e-4f) return true;
    // Yaw and pitch are limited separately, which makes the view a rectangle of angles rather than
    // a round cone.
    return std::fabs(angleBetweenYaws(yawOf(cone.forward), yawOf(d))) <= cone.halfWidth &&
           std::fabs(pitchOf(d) - pitchOf(cone.forward)) <= cone.halfHeight;
}

std::vector<FighterSighting> liveFighters() {
    std::vector<FighterSighting> out;
    Engine& e = engine();
    for (Component* c : e.liveComponents(registry().of<CharacterDamageReceiver>())) {
        auto* r = static_cast<CharacterDamageReceiver*>(c);
        if (!r->dead && r->gameObject().activeInHierarchy()) addSighting(r->gameObject(), out);
    }
    for (Component* c : e.liveComponents(registry().of<TacticalHealth>())) {
        auto* h = static_cast<TacticalHealth*>(c);
        if (h->alive() && h->gameObject().activeInHierarchy()) addSighting(h->gameObject(), out);
    }
    return out;
}

// The ray stops at the point, so things behind it do not matter. Only the first hit returned
// decides, which relies on raycastAll listing the nearest first. Without physics every line is
// clear.
bool clearLine(Vec3 eye, Vec3 point, const GameObject& fighter, uint32_t blockMask) {
    const Vec3 d = point - eye;
    const float length = glm::length(d);
    if (length < 1e-4f || !hasPhysics()) return true;
    for (const RaycastHit& h : physics().raycastAll(eye, d / length, length, blockMask)) {
        if (isWithin(h.gameObject(), fighter)) return true;
        return false;
    }
    return true;
}

std::vector<FighterSighting> visibleFighters(const ViewCone& cone, uint32_t blockMask) {
    std::vector<FighterSighting> seen;
    for (FighterSighting& s : liveFighters()) {
        // Measured to the body, even when only the head shows.
        s.distance = glm::distance(cone.eye, s.body);
        s.headVisible = insideCone(cone, s.head) && clearLine(cone.eye, s.head, *s.fighter, blockMask);
        const bool bodyVisible = insideCone(cone, s.body) && clearLine(cone.eye, s.body, *s.fighter, blockMask);
        if (bodyVisible || s.headVisible) seen.push_back(s);
    }
    return seen;
}

}  // namespace sf
