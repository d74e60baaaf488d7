#pragma once
// The medkit pickup: one medkit more.
#include "game/play/pickup.h"

namespace game {

class AddHealth : public Pickup {
public:
    static void bind(Binder<AddHealth>& b) { bindCommon(b); }

protected:
    void grant() override;
};

}  // namespace game
