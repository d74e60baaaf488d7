/*
 * Switches between environment tabs by turning a whole list of objects off and then one entry on.
 * A tab press goes through _SelectEnvironment, which plays the click, switches mark and page,
 * saves the choice and swaps the background; start() takes a shorter path with neither sound nor
 * background. Tab values count from 0 and the saved environment from 1, so tab 2 is stored as 3.
 */
#include "game/menus/select_environment.h"

#include "game/play/play_scenes.h"
#include "game/profile/saved_keys.h"

namespace game {

namespace {
void showOnly(const std::vector<Ref<GameObject>>& list, int index) {
    setAllActive(list, false);
    // An index outside the list leaves every entry hidden.
    if (index >= 0 && index < static_cast<int>(list.size())) setActive(list[index], true);
}
}  // namespace

void SelectEnvironment::start() {
    SelectEnvironemtlevels(kFirstShown);
    store().setInt(savedKey::Environment, kFirstShown + 1);
}

void SelectEnvironment::SelectEnvironemtlevels(int value) {
    showOnly(_selectedmark, value);
    showOnly(_environmentlevel, value);
}

void SelectEnvironment::_SelectEnvironment(int value) {
    playOwnOneShot(*this, clicksound);
    SelectEnvironemtlevels(value);
    // Checked against the number of play scenes, so a value out of range leaves the stored choice
    // as it was.
    if (value >= 0 && value < kPlaySceneCount) store().setInt(savedKey::Environment, value + 1);
    Image* bg = Bg ? Bg->getComponent<Image>() : nullptr;
    if (bg && value >= 0 && value < static_cast<int>(selectbG.size())) bg->sprite = selectbG[value];
}

void SelectEnvironment::_SelectZombieEnvironment(int value) { _SelectEnvironment(value); }

void SelectEnvironment::bind(Binder<SelectEnvironment>& b) {
    using S = SelectEnvironment;
    b.field("_selectedmark", &S::_selectedmark).required = true;
    b.field("_environmentlevel", &S::_environmentlevel).required = true;
    b.field("Bg", &S::Bg).required = true;
    b.field("selectbG", &S::selectbG).required = true;
    b.field("clicksound", &S::clicksound);
    b.method("SelectEnvironemtlevels", &S::SelectEnvironemtlevels);
    b.method("_SelectEnvironment", &S::_SelectEnvironment);
    b.method("_SelectZombieEnvironment", &S::_SelectZombieEnvironment);
}

}  // namespace game
