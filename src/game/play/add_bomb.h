#pragma once
// The grenade pickup: one grenade more.
#include "game/play/pickup.h"

namespace game {

class AddBomb : public Pickup {
protected:
    void grant() override;
};

}  // namespace game
