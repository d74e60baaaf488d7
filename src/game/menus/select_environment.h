#pragma once
// The environment tabs of a level selection panel: the chosen tab's mark, its page of level
// buttons and its background picture; the choice itself lives only in "Environment".
#include <vector>

#include "game/platform/audio.h"
#include "game/platform/engine.h"
#include "game/platform/ui.h"

namespace game {

class SelectEnvironment : public Behaviour {
public:
    std::vector<Ref<GameObject>> _selectedmark;
    std::vector<Ref<GameObject>> _environmentlevel;
    Ref<GameObject> Bg;
    std::vector<const Sprite*> selectbG;
    const AudioClip* clicksound = nullptr;

    // The environment a panel shows the first time: the second one.
    static constexpr int kFirstShown = 1;

    void start() override;
    // Marks tab `value` and shows its page.
    void SelectEnvironemtlevels(int value);
    // `value` = environment - 1; the classic panel's tabs call the first, the zombie panel's the second.
    void _SelectEnvironment(int value);
    void _SelectZombieEnvironment(int value);

    static void bind(Binder<SelectEnvironment>& b);
};

}  // namespace game
