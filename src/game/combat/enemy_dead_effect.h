#pragma once
// A death effect's sound: played once on the effect's own source when it starts.
#include "game/platform/audio.h"
#include "game/platform/engine.h"

namespace game {

class EnemyDeadEffect : public Behaviour {
public:
    const AudioClip* dieSound = nullptr;

    void start() override;
    static void bind(Binder<EnemyDeadEffect>& b);
};

}  // namespace game
