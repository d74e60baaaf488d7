#pragma once
// The engine: the main loop, the lifecycle of objects and components, scenes and their loading.
// Everything game code sees runs on the main loop; the few workers (a navigation build, a service)
// touch only their own copies and hand results over at a frame boundary.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/scene.h"
#include "engine/scheduler.h"
#include "engine/time.h"

namespace sf {

class ContentLibrary;
struct Prefab;
struct Template;
class Store;

// An asynchronous scene load: progress rises over several frames, then the scene is replaced.
struct AsyncOperation {
    std::string sceneName;
    int buildIndex = -1;
    float progress = 0;
    bool isDone = false;
    int step = 0;
    static constexpr int kSteps = 5;  // frames over which the progress is seen to rise
};

// Pointer cursor state asked for by the game; the window applies it.
struct CursorState {
    bool visible = true;
    bool locked = false;
};

class Engine {
public:
    explicit Engine(const ContentLibrary& content);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const ContentLibrary& content() const { return content_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    Store& store() { return *store_; }
    void setStore(Store* store) { store_ = store; }
    CursorState& cursor() { return cursor_; }

    // ---- the main loop
    // One frame of `realDelta` seconds: input, physics steps, updates, due calls and routines,
    // late updates, render, end-of-frame destruction and scene change, then the store's commit.
    void runFrame(float realDelta);
    bool inFrame() const { return inFrame_; }
    // Runs `act` (a player's or a scenario's action between frames) as code inside a frame runs:
    // the destruction and scene load it asks for happen once it returns, so it may go on using
    // what it destroyed. Inside a frame it just runs.
    void runInFrame(const std::function<void()>& act);
    using Hook = std::function<void()>;
    enum class HookPoint { FrameStart, PhysicsStep, Render, FrameEnd, SceneUnloaded, SceneLoaded };
    void addHook(HookPoint at, Hook hook);

    // ---- objects
    Scene& scene() { return *scene_; }
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    GameObject& instantiate(const Template& t, Vec3 position, Quat rotation, GameObject* parent = nullptr);
    GameObject& instantiate(const Template& t, GameObject* parent = nullptr);
    // Destroys at the end of this frame (or after `delay` s of game time).
    void destroy(GameObject& object, float delay = 0);
    void destroy(Component& component);

    // ---- scenes
    int sceneCount() const;
    int buildIndexOf(std::string_view name) const;  // -1 when not in the build list
    std::string sceneNameAt(int index) const;
    // Replaces the active scene; during a frame the change happens at the end of the frame.
    bool loadScene(int buildIndex);
    bool loadScene(std::string_view name);
    std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name);
    const std::vector<std::shared_ptr<AsyncOperation>>& asyncLoads() const { return asyncLoads_; }
    // Forgets the loads under way, which then never complete (a scenario's launch or load puts the
    // game in a scene afresh, where a load asked for by the scene it left would change it again).
    void dropAsyncLoads() { asyncLoads_.clear(); }

    // ---- application
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Destroys every object and forgets every wait (a fresh start for the next scenario).
    void reset();

    // Live components of a type, or of a type derived from it, in creation order.
    std::vector<Component*> liveComponents(const TypeInfo& type) const;

private:
    friend class GameObject;
    friend class Component;
    void buildScene(int buildIndex);
    void unloadScene();
    void destroyNow(GameObject& object);
    void destroyComponentNow(Component& c);
    void advanceAsyncLoads();
    void flushStarts();
    void processDestroyQueue();
    void instantiatePrefab(const Prefab& prefab, GameObject* parent, const Vec3* position, const Quat* rotation,
                           std::vector<GameObject*>& roots);
    void runHooks(HookPoint at);

    // lifecycle bookkeeping
    void componentLive(Component& c);
    void componentEndLive(Component& c);
    void componentCreated(Component& c);
    struct TickList {
        std::vector<Component*> items;
        bool holes = false;
        void add(Component* c, int& slot);
        void remove(int& slot);
        template <class Fn>
        void walk(Fn fn);
    };
    TickList updaters_, lateUpdaters_, fixedUpdaters_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;

    const ContentLibrary& content_;
    Time time_;
    Scheduler scheduler_;
    Store* store_ = nullptr;
    CursorState cursor_;
    std::unique_ptr<Scene> scene_;
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;
    int pendingLoad_ = -1;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool bulkUnload_ = false;
    uint64_t nextSeq_ = 1;
    std::vector<std::pair<HookPoint, Hook>> hooks_;
};

// The running engine (one per process at a time).
Engine& engine();
bool hasEngine();

// Resetters for statics that must be cleared between scenario files.
void registerStaticReset(std::function<void()> reset);
void resetStatics();

}  // namespace sf
