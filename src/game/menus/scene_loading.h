#pragma once
// The one way a screen leaves for another scene: show the loading dialog, load the scene
// asynchronously by name and show the progress on a bar while it loads. Each owner keeps the three
// members under its own names and holds a SceneLoading pointed at them:
//
//     Ref<GameObject> LoadingDailog; std::shared_ptr<AsyncOperation> asyncLevelLoad; Ref<Image> LoadingFiller;
//     SceneLoading loader_{&LoadingDailog, asyncLevelLoad, &LoadingFiller, SceneLoading::MissingBar::Logged};
//     Routine Loading(std::string LevelName) { return loader_.Loading(std::move(LevelName)); }
//     void fixedUpdate() override { loader_.progressStep(); }
//
// An owner without a dialog or a bar passes nullptr for it.
#include <memory>
#include <string>

#include "game/platform/engine.h"
#include "game/platform/ui.h"

namespace game {

class SceneLoading {
public:
    // What the progress step does when the owner's bar is missing while a load runs.
    enum class MissingBar {
        Required,  // the owner's content requires the bar; nothing to do
        Logged,    // writes "Async not loaded!" instead
    };

    SceneLoading(Ref<GameObject>* dialog, std::shared_ptr<AsyncOperation>& operation, Ref<Image>* bar,
                 MissingBar missingBar = MissingBar::Required)
        : dialog_(dialog), operation_(operation), bar_(bar), missingBar_(missingBar) {}
    SceneLoading(const SceneLoading&) = delete;
    SceneLoading& operator=(const SceneLoading&) = delete;

    // The timed routine, started on the owner. Every call begins a new load, also while one runs;
    // the scene change then removes the owner and ends the routine.
    Routine Loading(std::string levelName);
    // Every physics step of an owner with a bar: the bar follows the load under way, if any.
    void progressStep();

private:
    Ref<GameObject>* dialog_;
    std::shared_ptr<AsyncOperation>& operation_;
    Ref<Image>* bar_;
    MissingBar missingBar_;
};

}  // namespace game

namespace sf {
// The load under way as a field: set by the game only; reads as the scene's name ("" when none).
template <>
struct FieldTraits<std::shared_ptr<AsyncOperation>> {
    static constexpr const char* name = "load operation";
    static constexpr ValueKind kind = ValueKind::String;
    static bool compile(const Json&, const CompileContext&, CompiledValue&, std::string& e) {
        e = "set by the game while a scene loads; it cannot be set in content";
        return false;
    }
    static void apply(std::shared_ptr<AsyncOperation>&, const CompiledValue&, const InstanceContext&) {}
    static Value get(const std::shared_ptr<AsyncOperation>& f) { return f ? f->sceneName : std::string(); }
    static bool set(std::shared_ptr<AsyncOperation>&, const Value&) { return false; }
};
}  // namespace sf
