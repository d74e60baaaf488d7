#pragma once
// The grenade pickup: one grenade more.
#include "game/play/pickup.h"

namespace game {

class AddBomb : public Pickup {
public:
    static void bind(Binder<AddBomb>& b) { bindCommon(b); }

protected:
    void grant() override;
};

}  // namespace game
