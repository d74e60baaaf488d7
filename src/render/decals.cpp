/*
 * Keeps marks in fixed slots, storing each one's place and directions in its object's local space
 * and turning them back to world space in collect(), which is how marks follow moving objects. A
 * slot goes from free to held, to fading once the ring is full and the hold is over, and back to
 * free through age().
 */
#include "render/decals.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace sf {

// Indexed by DecalKind, so the rows must keep the order of the enum. The last two share a texture
// and differ by tint.
const DecalLook& decalLook(DecalKind kind) {
    static const std::array<DecalLook, kDecalKinds> looks{{
        {"decal_bullet", {1, 1, 1, 1}, 96, 30, 5},
        {"decal_scorch", {1, 1, 1, 1}, 16, 45, 8},
        {"decal_splat", {0.62f, 0.03f, 0.02f, 1}, 40, 30, 6},
        {"decal_splat", {0.10f, 0.09f, 0.08f, 1}, 40, 30, 6},
    }};
    return looks[static_cast<size_t>(kind)];
}

namespace {

// Gives a unit vector at right angles to n. The y axis is swapped for x when n is nearly vertical,
// since the cross product of parallel vectors is zero.
Vec3 across(Vec3 n) {
    const Vec3 side = std::abs(n.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    return glm::normalize(glm::cross(side, n));
}

bool shown(const Ref<GameObject>& anchor) { return anchor && anchor->activeInHierarchy(); }

}  // namespace

DecalRing::Slot* DecalRing::freeOrOldest() {
    Slot* oldest = nullptr;
    for (Slot& s : slots_) {
        if (!s.used || !s.anchor) return &s;
        if (!oldest || s.born < oldest->born) oldest = &s;
    }
    return oldest;
}

void DecalRing::place(GameObject& anchor, Vec3 point, Vec3 normal, float size, double now, bool exclusive) {
    if (slots_.empty() || glm::length(normal) < 1e-5f) return;
    Slot* slot = nullptr;
    if (exclusive)
        for (Slot& s : slots_)
            if (s.used && s.anchor.get() == &anchor) slot = &s;
    if (!slot) slot = freeOrOldest();
    const Vec3 n = glm::normalize(normal);
    // Turned by the golden angle each time: neighbouring marks never line up.
    const float turn = static_cast<float>(placed_++) * 2.39996f;
    // t0 and b0 span the surface, so turning between them keeps the tangent at right angles to the
    // normal.
    const Vec3 t0 = across(n), b0 = glm::cross(n, t0);
    const Vec3 tangent = t0 * std::cos(turn) + b0 * std::sin(turn);
    const Transform& tr = anchor.transform();
    const Quat toLocal = glm::inverse(tr.rotation());
    *slot = Slot{&anchor, tr.inverseTransformPoint(point), toLocal * n, toLocal * tangent, size, now, -1, true};
}

void DecalRing::age(double now, const DecalLook& look) {
    // Read once, so slots freed during this pass do not stop later ones from starting to fade.
    const bool crowded = full();
    for (Slot& s : slots_) {
        if (!s.used) continue;
        if (!s.anchor) {
            s = Slot{};
            continue;
        }
        // The fade counts from now, not from the end of the hold: a bullet mark placed at 10 in a
        // ring that fills at 50 fades from 50 to 55. Once begun, it goes on even if the ring is no
        // longer full.
        if (crowded && s.fadeFrom < 0 && now - s.born >= look.holdSeconds) s.fadeFrom = now;
        if (s.fadeFrom >= 0 && now - s.fadeFrom >= look.fadeSeconds) s = Slot{};
    }
}

void DecalRing::collect(double now, const DecalLook& look, std::vector<PlacedDecal>& out) const {
    for (const Slot& s : slots_) {
        // Marks on a hidden object are skipped but keep their slot and go on aging.
        if (!s.used || !shown(s.anchor)) continue;
        const Transform& tr = s.anchor->transform();
        const Quat r = tr.rotation();
        const float opacity =
            s.fadeFrom < 0 ? 1.0f : std::clamp(1.0f - static_cast<float>((now - s.fadeFrom) / look.fadeSeconds), 0.0f, 1.0f);
        if (opacity <= 0) continue;
        out.push_back({tr.transformPoint(s.localPoint), glm::normalize(r * s.localNormal), glm::normalize(r * s.localTangent),
                       s.size, opacity});
    }
}

int DecalRing::count() const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.used && s.anchor; }));
}

void DecalRing::clear() {
    for (Slot& s : slots_) s = Slot{};
}

Decals::Decals() {
    for (int k = 0; k < kDecalKinds; ++k) rings_.emplace_back(decalLook(static_cast<DecalKind>(k)).capacity);
}

void Decals::place(DecalKind kind, GameObject& anchor, Vec3 point, Vec3 normal, float size, bool exclusive) {
    DecalRing& r = ring(kind);
    const double now = engine().time().time;
    // Aging first frees the faded marks, so place() can take one of their slots before a visible
    // one.
    r.age(now, decalLook(kind));
    r.place(anchor, point, normal, size, now, exclusive);
}

void Decals::clear() {
    for (DecalRing& r : rings_) r.clear();
}

Decals& decals() {
    static Decals all;
    return all;
}

}  // namespace sf
