#pragma once
// The player's face wherever the game shows it: the picker on the statistics panel remembers the
// face it set, and every avatar picture (the menu's card, the play screen) shows it when it starts.
#include <vector>

#include "game/platform/engine.h"
#include "game/platform/ui.h"

namespace game {

class AvatarPicture : public Behaviour {
public:
    std::vector<const Sprite*> pictures;
    Ref<Image> image;

    void start() override;
    // Bound beside the picker's SelectImg: keeps `index` for the next scenes (ignored outside the list).
    void Remember(int index);

    static void bind(Binder<AvatarPicture>& b);
};

}  // namespace game
