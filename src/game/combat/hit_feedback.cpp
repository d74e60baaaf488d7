/*
 * Creates the objects a hit or death leaves behind, each from a template at a fighter's or a given
 * object's position. The floating number becomes a child of the fighter; the other copies get no
 * parent here.
 */
#include "game/combat/hit_feedback.h"

#include <string>

#include "game/combat/combat_tiers.h"
#include "game/platform/ui.h"

namespace game {

namespace {

GameObject* create(const Template* t, const GameObject* at) {
    if (!t || !at) return nullptr;
    return &engine().instantiate(*t, at->transform().position(), at->transform().rotation());
}

}  // namespace

GameObject* floatTheText(GameObject& fighter, const std::vector<const Template*>& floatingtext, float value) {
    if (floatingtext.empty()) return nullptr;
    const Template* t = floatingtext[static_cast<size_t>(random().range(0, static_cast<int>(floatingtext.size())))];
    if (!t) return nullptr;
    const Transform& f = fighter.transform();
    GameObject& copy = engine().instantiate(*t, f.position(), f.rotation() * sf::eulerToQuat(kFloatingTextTurn), &fighter);
    // The search passes true, and a template without a TextMesh is still created, just with no
    // number.
    if (auto* mesh = copy.getComponentInChildren<TextMesh>(true)) mesh->text = std::to_string(roundHalfEven(value));
    return &copy;
}

int objectReplacement(GameObject& fighter, const std::vector<const Template*>& replacements, int choices) {
    if (replacements.empty()) return -1;
    const int rand = random().range(0, choices);
    // A draw past the end of the list is a valid result that creates nothing: with 3 replacements
    // and 5 choices, draws 3 and 4 leave no model but are still returned.
    if (rand >= static_cast<int>(replacements.size()) || !replacements[static_cast<size_t>(rand)]) return rand;
    const Transform& f = fighter.transform();
    engine().instantiate(*replacements[static_cast<size_t>(rand)], f.position(),
                         f.rotation() * sf::eulerToQuat(kReplacementTurn));
    return rand;
}

void deadReplacement(const Remains& r) {
    create(r.deadReplacement, r.at);
    create(r.circleEffect, r.at);
    create(r.coinEffect, r.coinpos);
    create(r.skullObj, r.skullPos);
}

}  // namespace game
