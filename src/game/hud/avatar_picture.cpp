/*
 * Shows the picture whose index is in the store, and stores a new index when one is picked.
 */
#include "game/hud/avatar_picture.h"

#include "game/profile/saved_keys.h"

namespace game {

void AvatarPicture::start() {
    const int index = store().getInt(savedKey::AvatarIndex);
    // An index outside the list leaves the image's present sprite.
    if (image && index >= 0 && index < static_cast<int>(pictures.size())) image->sprite = pictures[index];
}

void AvatarPicture::Remember(int index) {
    if (index < 0 || index >= static_cast<int>(pictures.size())) return;
    store().setInt(savedKey::AvatarIndex, index);
    // Reads the stored index back, so this picture changes at once.
    start();
}

void AvatarPicture::bind(Binder<AvatarPicture>& b) {
    b.field("pictures", &AvatarPicture::pictures).required = true;
    b.field("image", &AvatarPicture::image).required = true;
    b.method("Remember", &AvatarPicture::Remember);
}

}  // namespace game
