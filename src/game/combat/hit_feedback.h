#pragma once
// What a fighter's hit or death leaves in the world, shared by both kinds of fighter: the floating
// number, the replacement model and the remains. Missing templates or places are skipped.
#include <vector>

#include "game/platform/engine.h"

namespace game {

// A random template of `floatingtext` as a child of the fighter, turned to face back along its
// view, showing `value` as a whole number. Nothing without templates.
GameObject* floatTheText(GameObject& fighter, const std::vector<const Template*>& floatingtext, float value);
// Element `rand` of `replacements`, drawn from 0 to `choices` - 1, at the fighter's place laid
// down; returns the index drawn (-1 without replacements, when nothing is drawn).
int objectReplacement(GameObject& fighter, const std::vector<const Template*>& replacements, int choices);

// The remains of a death and where they go.
struct Remains {
    const Template* deadReplacement = nullptr;
    const Template* circleEffect = nullptr;
    GameObject* at = nullptr;  // dead body and circle effect
    const Template* coinEffect = nullptr;
    GameObject* coinpos = nullptr;
    const Template* skullObj = nullptr;
    GameObject* skullPos = nullptr;
};
void deadReplacement(const Remains& r);

// Rotation of the floating number relative to the fighter, and of a replacement model.
inline constexpr Vec3 kFloatingTextTurn{0, -180, 180};
inline constexpr Vec3 kReplacementTurn{-90, 0, 0};

}  // namespace game
