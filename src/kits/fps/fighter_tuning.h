#pragma once
// How hard the kit's fighters of a level fight: on a level object, it overrides what their
// templates set (sight range, the pause between first seeing a target and the first shot), scales
// the time between two attacks (one scale for those that shoot from afar, one for those that fight
// hand to hand, so each mode has its own curve), and caps how many of them hunt the player at once;
// the others hold where they stand until they see the player. A negative value keeps the
// template's number; a cap of 0 lets every fighter hunt.
#include "engine/behaviour.h"

namespace sf {

class FpsEnemyAI;

class FighterTuning : public Behaviour {
public:
    float sightRange = -1;
    float reactionTime = -1;
    float attackIntervalScale = 1;
    float meleeIntervalScale = 1;
    int huntersAtOnce = 0;

    void onEnable() override;
    void onDisable() override;

    // Writes this level's numbers over a fighter's own.
    void applyTo(FpsEnemyAI& ai) const;

    // The tuning of the level being played, or nullptr.
    static FighterTuning* current() { return current_.get(); }

    static void bind(Binder<FighterTuning>& b);

private:
    static inline Ref<FighterTuning> current_;
};

}  // namespace sf
