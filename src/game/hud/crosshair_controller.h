#pragma once
// The aiming mark at the centre of the play screen: red with its extra marks while a fighter's body
// part lies under the screen centre, a translucent light grey otherwise. It only shows; the weapon
// decides about firing.
#include <string>
#include <string_view>
#include <vector>

#include "game/platform/engine.h"
#include "game/platform/ui.h"
#include "game/platform/fps.h"
#include "game/platform/render.h"

namespace game {

// "#RRGGBB" or "#RRGGBBAA" (hex, either case) into a colour of 0..1 components; false if malformed.
bool parseHtmlColor(std::string_view text, Color& out);

class CrosshairCOntroller : public Behaviour {
public:
    static inline Ref<CrosshairCOntroller> instance;

    static constexpr Color kOnTarget{1, 0, 0, 1};
    static constexpr const char* kIdleColor = "#DDDDDDAB";

    Ref<Camera> Cam;
    // The source of the player's movement input.
    Ref<FpsInput> controller;
    Ref<Animator> anim;
    std::vector<Ref<GameObject>> crosshairobj;
    std::vector<Ref<GameObject>> shootcrosshairobj;
    bool shoot = false;
    Color newCol{1, 1, 1, 1};

    void awake() override;
    void start() override;
    void update() override;

    // Applies the on-target or idle look from `shoot`.
    void shootcrosshair();

    static void bind(Binder<CrosshairCOntroller>& b);
};

}  // namespace game
