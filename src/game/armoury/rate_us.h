#pragma once
// The rate-the-game prompt: shown when its object is activated after the levels of index 2, 5
// and 8, until the player answers it either way.
#include <array>
#include <string>

#include "game/platform/engine.h"

namespace game {

class rateUs : public Behaviour {
public:
    int number = 0;
    Ref<GameObject> rateus;
    // This game's store page, opened by the Rate button; a setting of the scene.
    std::string storePage;

    static constexpr std::array<int, 3> kPromptLevels{2, 5, 8};

    void onEnable() override;
    void Rateus();
    void close();

    static void bind(Binder<rateUs>& b);
};

}  // namespace game
