#pragma once
// Exempts the listed sources from the master volume, so they stay audible while the game
// silences everything else (pause, win, loss, end of a match).
#include <vector>

#include "game/platform/audio.h"
#include "game/platform/engine.h"

namespace game {

class IgnoreAudioListener : public Behaviour {
public:
    std::vector<Ref<AudioSource>> ignorelistner;

    void start() override;

    static void bind(Binder<IgnoreAudioListener>& b);
};

}  // namespace game
