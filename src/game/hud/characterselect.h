#pragma once
// The character picture picker: a claim sound, the picker's prompt hidden, and the chosen picture
// on every image that shows the player's avatar.
#include <vector>

#include "game/platform/audio.h"
#include "game/platform/engine.h"
#include "game/platform/ui.h"

namespace game {

class Characterselect : public Behaviour {
public:
    const AudioClip* claim = nullptr;
    std::vector<const Sprite*> characerImg;
    Ref<GameObject> imgObj;
    std::vector<Ref<Image>> changeimg;

    // `index` picks one of `characerImg`; bound to the picker's buttons.
    void SelectImg(int index);

    static void bind(Binder<Characterselect>& b);
};

}  // namespace game
