#include "game/hud/characterselect.h"

namespace game {

void Characterselect::SelectImg(int index) {
    playOwnOneShot(*this, claim);
    setActive(imgObj, false);
    // A button bound past the list is a content mistake: the pictures stay as they are.
    if (index < 0 || index >= static_cast<int>(characerImg.size())) {
        log().write("Characterselect: no picture " + std::to_string(index) + " among " +
                    std::to_string(characerImg.size()));
        return;
    }
    for (const Ref<Image>& img : changeimg)
        if (img) img->sprite = characerImg[index];
}

void Characterselect::bind(Binder<Characterselect>& b) {
    using C = Characterselect;
    b.field("claim", &C::claim);
    b.field("characerImg", &C::characerImg).required = true;
    b.field("imgObj", &C::imgObj);
    b.field("changeimg", &C::changeimg).required = true;
    b.method("SelectImg", &C::SelectImg);
}

}  // namespace game
