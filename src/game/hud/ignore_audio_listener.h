#pragma once
// Exempts the listed sources from the master volume, so they stay audible while the game
// silences everything else (pause, win, loss, end of a match).
#include <vector>

#include "game/platform/audio.h"
#include "game/platform/engine.h"

namespace sf {

class IgnoreAudioListener : public sf::Behaviour {
public:
    std::vector<sf::Ref<sf::AudioSource>> ignorelistner;

    void start() override;

    static void bind(sf::Binder<IgnoreAudioListener>& b);
};

}  // namespace sf

namespace game {
using sf::IgnoreAudioListener;
}  // namespace game
