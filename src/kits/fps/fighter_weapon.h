#pragma once
// What a fighter's enemy AI needs of the weapon it attacks with: one call, made each time it
// decides to shoot at its current target. The weapon reads the target and aim data off the AI.
namespace sf {

class FighterWeapon {
public:
    virtual ~FighterWeapon() = default;
    virtual void Fire() = 0;
};

}  // namespace sf
