#pragma once
// The damage-indicator HUD: when a fighter's shot hits the player, an indicator is registered
// toward the attacker; for a short while a mark at the edge of a ring around the screen centre
// points where the attack came from. The marks are widgets under a DamageIndicatorHud.
#include <vector>

#include "engine/assets.h"
#include "engine/behaviour.h"

namespace sf {

struct DamageIndicatorEntry {
    Ref<GameObject> attacker;
    Vec3 position{0};       // where the attacker stood (kept after it is gone)
    double registeredAt = 0;  // game time
};

class DamageIndicator {
public:
    // Seconds of game time an indicator stays; it fades out over the second half.
    float duration = 2.0f;

    // Shows an indicator toward `attacker`, or renews the one already shown for it.
    void registerIndicator(GameObject& attacker);
    // Drops the indicators whose time is over; follows the attackers that still live.
    void update(double now);
    const std::vector<DamageIndicatorEntry>& entries() const { return entries_; }
    // Opacity of an indicator at `now`: 1, then down to 0 over the second half of its time.
    float alphaOf(const DamageIndicatorEntry& e, double now) const;
    void clear() { entries_.clear(); }

    // Bearing of `target` from the viewer, in degrees: 0 straight ahead, 90 to the right, 180 behind.
    static float bearing(const Transform& viewer, Vec3 target);

private:
    std::vector<DamageIndicatorEntry> entries_;
};

// The process's indicator list.
DamageIndicator& damageIndicator();

// Draws the indicators as images on a ring around the centre of its rectangle.
class DamageIndicatorHud : public Behaviour {
public:
    // Whose view the bearings are taken from; default: the object tagged "Player".
    Ref<GameObject> viewer;
    float radius = 220;        // reference pixels from the centre
    Vec2 size{48, 110};        // of one mark
    Color color{0.9f, 0.08f, 0.05f, 0.85f};
    const Sprite* sprite = nullptr;
    int shown = 0;             // marks visible in the last frame

    void lateUpdate() override;
    static void bind(Binder<DamageIndicatorHud>& b);

private:
    std::vector<Ref<GameObject>> marks_;
};

// Registers DamageIndicatorHud and clears the list between scenarios.
void registerDamageIndicatorTypes(TypeRegistry& r);

}  // namespace sf
