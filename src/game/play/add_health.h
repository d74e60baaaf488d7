#pragma once
// The medkit pickup: one medkit more.
#include "game/play/pickup.h"

namespace game {

class AddHealth : public Pickup {
protected:
    void grant() override;
};

}  // namespace game
