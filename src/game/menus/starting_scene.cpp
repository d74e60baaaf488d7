/*
 * Shows the consent dialogue unless a non-zero flag says it was answered with Yes before, and
 * leaves for the scene at nextSceneIndex either way.
 */
#include "game/menus/starting_scene.h"

#include "game/platform/analytics.h"
#include "game/profile/saved_keys.h"

namespace game {

void StartingScene::start() {
    if (store().getInt(savedKey::IsFirstTime_Start) != 0) {
        // No() serves here as the plain way on: it does not touch the flag, so the remembered Yes
        // stays.
        No();
        return;
    }
    dialogue->setActive(true);
}

void StartingScene::Yes() {
    store().setInt(savedKey::IsFirstTime_Start, 1);
    keepAnalyticsOnDisk(true);
    dialogue->setActive(false);
    engine().loadScene(nextSceneIndex);
}

void StartingScene::No() {
    dialogue->setActive(false);
    engine().loadScene(nextSceneIndex);
}

void StartingScene::bind(Binder<StartingScene>& b) {
    b.field("dialogue", &StartingScene::dialogue).required = true;
    b.field("nextSceneIndex", &StartingScene::nextSceneIndex);
    b.method("Yes", &StartingScene::Yes);
    b.method("No", &StartingScene::No);
}

}  // namespace game
