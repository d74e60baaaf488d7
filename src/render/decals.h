#pragma once
// Marks that stay on the world: bullet holes, scorches under blasts, blood and oil splashes. Each
// kind keeps a fixed ring of marks (the oldest reused when it is full); a mark rides on the object
// it was put on and goes with it. While a ring is full, marks past their hold time fade out on game
// time, so new ones rarely have to take a fully visible one. Drawn by the DecalRenderer.
#include <array>
#include <vector>

#include "engine/game_object.h"

namespace sf {

enum class DecalKind { Bullet, Scorch, Blood, Oil, Count };
inline constexpr int kDecalKinds = static_cast<int>(DecalKind::Count);

// How a kind looks and how long it keeps.
struct DecalLook {
    const char* texture;  // content texture: rgb the mark (multiplied onto the surface), alpha its shape
    Color tint;
    int capacity;         // marks in the ring
    float holdSeconds;    // game time a mark keeps fully before it may fade (ring full only)
    float fadeSeconds;
};
const DecalLook& decalLook(DecalKind kind);

// A mark in world space, as drawn this frame.
struct PlacedDecal {
    Vec3 centre, normal, tangent;  // tangent: the quad's first side, across the normal
    float size = 0;                // metres along each side
    float opacity = 1;
};

class DecalRing {
public:
    explicit DecalRing(int capacity) : slots_(static_cast<size_t>(capacity)) {}

    // A mark of `size` metres at the world `point` facing `normal`, riding on `anchor`; `now` in game
    // seconds. An anchor that already carries a mark in this ring and is `exclusive` (a pooled
    // holder that moved) keeps one mark only.
    void place(GameObject& anchor, Vec3 point, Vec3 normal, float size, double now, bool exclusive = false);
    // Ages the marks to `now`: starts the fade of held-out marks while full, frees faded ones and
    // those whose object is gone.
    void age(double now, const DecalLook& look);
    // The marks shown (their object active), in world space, at `now`.
    void collect(double now, const DecalLook& look, std::vector<PlacedDecal>& out) const;
    int count() const;
    bool full() const { return count() == static_cast<int>(slots_.size()); }
    void clear();

private:
    struct Slot {
        Ref<GameObject> anchor;
        Vec3 localPoint{0}, localNormal{0, 0, 1}, localTangent{1, 0, 0};
        float size = 0;
        double born = 0, fadeFrom = -1;  // fadeFrom < 0: not fading
        bool used = false;
    };
    Slot* freeOrOldest();
    std::vector<Slot> slots_;
    unsigned placed_ = 0;  // turns each mark a little, so a row of them does not repeat
};

// The scene's marks, a ring per kind.
class Decals {
public:
    Decals();
    DecalRing& ring(DecalKind kind) { return rings_[static_cast<size_t>(kind)]; }
    const DecalRing& ring(DecalKind kind) const { return rings_[static_cast<size_t>(kind)]; }
    void place(DecalKind kind, GameObject& anchor, Vec3 point, Vec3 normal, float size, bool exclusive = false);
    void clear();

private:
    std::vector<DecalRing> rings_;
};

Decals& decals();

}  // namespace sf
