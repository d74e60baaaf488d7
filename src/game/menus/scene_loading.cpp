#include "game/menus/scene_loading.h"

namespace game {

Routine SceneLoading::Loading(std::string levelName) {
    if (dialog_ && *dialog_) (*dialog_)->setActive(true);
    std::shared_ptr<AsyncOperation> op = engine().loadSceneAsync(levelName);
    operation_ = op;
    if (!op) co_return;  // not in the build list: the engine has said so in the log
    // A named awaitable: GCC 12 destroys a temporary with captures inside a co_await twice.
    auto loaded = waitUntil([op] { return op->isDone; });
    co_await loaded;
}

void SceneLoading::progressStep() {
    if (!operation_) return;
    if (bar_ && *bar_)
        (*bar_)->setFillAmount(operation_->progress);
    else if (missingBar_ == MissingBar::Logged)
        log().write("Async not loaded!");
}

}  // namespace game
