#include "engine/engine.h"

#include <algorithm>

#include "engine/content.h"
#include "engine/log.h"
#include "engine/store.h"

namespace sf {

namespace {
Engine* gEngine = nullptr;
// Built on first use, so a static initializer elsewhere can register whatever the initialization
// order.
std::vector<std::function<void()>>& staticResets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

Engine& engine() {
    assert(gEngine && "no engine is running");
    return *gEngine;
}
bool hasEngine() { return gEngine != nullptr; }

void registerStaticReset(std::function<void()> reset) { staticResets().push_back(std::move(reset)); }
void resetStatics() {
    for (auto& r : staticResets()) r();
}

// ---- tick lists ---------------------------------------------------------------------------------

void Engine::TickList::add(Component* c, int& slot) {
    // The component keeps its own index, so that remove() needs no search.
    slot = static_cast<int>(items.size());
    items.push_back(c);
}

// Leaves a null instead of erasing, which would shift the other slots and upset a walk in
// progress. A negative slot means not listed, so removing twice does nothing.
void Engine::TickList::remove(int& slot) {
    if (slot < 0) return;
    items[static_cast<size_t>(slot)] = nullptr;
    slot = -1;
    holes = true;
}

template <class Fn>
void Engine::TickList::walk(Fn fn) {
    // Components that go live during the walk wait for the next one; removed ones leave holes.
    const size_t n = items.size();
    // Goes by index because a callback may append to the list and move its storage.
    for (size_t i = 0; i < n; ++i)
        if (Component* c = items[i]) fn(*c);
}

// ---- construction -------------------------------------------------------------------------------

Engine::Engine(const ContentLibrary& content) : content_(content) {
    assert(!gEngine && "one engine at a time");
    gEngine = this;
    // An empty scene with index -1 stands in until the first load, so scene() can be used at once.
    scene_ = std::make_unique<Scene>("", -1);
}

Engine::~Engine() {
    // Must come before the pointer is cleared: the teardown callbacks may still call engine().
    reset();
    if (gEngine == this) gEngine = nullptr;
}

void Engine::addHook(HookPoint at, Hook hook) { hooks_.emplace_back(at, std::move(hook)); }

void Engine::runHooks(HookPoint at) {
    for (auto& [point, hook] : hooks_)
        if (point == at) hook();
}

void Engine::reset() {
    unloadScene();
    scheduler_.clear();
    asyncLoads_.clear();
    pendingLoad_ = -1;
    pendingStart_.clear();
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    time_ = Time{};
    cursor_ = {};
    quitRequested_ = false;
    scene_ = std::make_unique<Scene>("", -1);
    // Nothing is left of the old run: number the next components from the start, so that what
    // seeds itself from that number plays as it would in a fresh process.
    nextSeq_ = 1;
}

// ---- lifecycle bookkeeping ----------------------------------------------------------------------

void Engine::componentCreated(Component& c) {
    c.seq_ = nextSeq_++;
    // This list holds every created component, also disabled ones and those on inactive objects;
    // it is not the same as the component's live_ flag.
    const_cast<TypeInfo&>(c.type()).live.push_back(&c);
}

void Engine::componentLive(Component& c) {
    const TypeInfo& t = c.type();
    if (t.hasUpdate) updaters_.add(&c, c.updateSlot_);
    if (t.hasLateUpdate) lateUpdaters_.add(&c, c.lateSlot_);
    if (t.hasFixedUpdate) fixedUpdaters_.add(&c, c.fixedSlot_);
    // A component switched off and on before its start is queued twice; flushStarts() skips the
    // second entry.
    if (!c.started_) pendingStart_.emplace_back(&c);
}

void Engine::componentEndLive(Component& c) {
    updaters_.remove(c.updateSlot_);
    lateUpdaters_.remove(c.lateSlot_);
    fixedUpdaters_.remove(c.fixedSlot_);
}

void Engine::flushStarts() {
    // Starts may create objects whose starts run in the same flush.
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& ref : batch) {
            Component* c = ref.get();
            // One that is no longer live loses its place here, but componentLive() queues it again
            // when it comes back, since started_ is still false.
            if (!c || !c->live_ || c->started_) continue;
            // Set before the call, so that a start() which leads back here can't run twice.
            c->started_ = true;
            c->start();
        }
    }
}

std::vector<Component*> Engine::liveComponents(const TypeInfo& type) const {
    std::vector<Component*> out;
    for (const TypeInfo* t : registry().all())
        if (t->isA(type)) out.insert(out.end(), t->live.begin(), t->live.end());
    // The lists are gathered type by type, so creation order has to be restored across them.
    std::sort(out.begin(), out.end(), [](Component* a, Component* b) { return a->creationSeq() < b->creationSeq(); });
    return out;
}

// ---- the frame ----------------------------------------------------------------------------------

void Engine::runFrame(float realDelta) {
    inFrame_ = true;
    scheduler_.beginFrame();
    time_.frameCount++;
    time_.unscaledDeltaTime = realDelta;
    time_.unscaledTime += realDelta;
    // The cap keeps one long frame from owing a burst of physics steps. Unscaled time above takes
    // the full delta and goes on during a pause.
    const float dt = std::min(realDelta, Time::maximumDeltaTime) * time_.timeScale;
    time_.deltaTime = dt;
    time_.time += dt;

    runHooks(HookPoint::FrameStart);
    advanceAsyncLoads();
    flushStarts();

    // Absorbs rounding in the summed times, so that a step due exactly now isn't put off to the
    // next frame.
    constexpr double kEpsilon = 1e-9;
    // Catches up in whole steps and carries the rest over. If a step were 0.02 s, with fixedTime
    // at 0 and time at 0.05, it would run for 0.02 and 0.04 and leave 0.01 for later. The scale is
    // tested each round because a step may pause the game.
    while (time_.timeScale > 0 && time_.fixedTime + Time::fixedDeltaTime <= time_.time + kEpsilon) {
        time_.fixedTime += Time::fixedDeltaTime;
        // Code in a fixed step reads the step's length as deltaTime; the frame's own value is put
        // back after each step.
        time_.deltaTime = Time::fixedDeltaTime;
        flushStarts();
        fixedUpdaters_.walk([](Component& c) {
            if (c.started_) c.fixedUpdate();
        });
        runHooks(HookPoint::PhysicsStep);
        scheduler_.serviceFixedStep();
        time_.deltaTime = dt;
    }
    if (time_.timeScale <= 0) time_.fixedTime = time_.time;  // no steps are owed for a paused stretch

    // Objects made in the physics steps get their start before this frame's updates.
    flushStarts();
    updaters_.walk([](Component& c) {
        if (c.started_) c.update();
    });
    scheduler_.serviceFrame(time_.time, time_.unscaledTime);
    lateUpdaters_.walk([](Component& c) {
        // A component that went live during the updates is already listed here but not started, so
        // its first late update waits for the next frame.
        if (c.started_) c.lateUpdate();
    });
    runHooks(HookPoint::Render);

    processDestroyQueue();
    if (pendingLoad_ >= 0) {
        // Cleared before building, so that a load asked for by the new scene's awake() is kept for
        // the end of the next frame.
        const int index = std::exchange(pendingLoad_, -1);
        buildScene(index);
    }
    // Closes the holes now that no walk is running. Order is kept, and each component gets its new
    // index, without which a later remove() would clear someone else's entry.
    for (TickList* l : {&updaters_, &lateUpdaters_, &fixedUpdaters_}) {
        if (!l->holes) continue;
        std::vector<Component*> kept;
        kept.reserve(l->items.size());
        for (Component* c : l->items)
            if (c) kept.push_back(c);
        l->items = std::move(kept);
        l->holes = false;
        for (size_t i = 0; i < l->items.size(); ++i) {
            Component* c = l->items[i];
            int& slot = l == &updaters_ ? c->updateSlot_ : l == &lateUpdaters_ ? c->lateSlot_ : c->fixedSlot_;
            slot = static_cast<int>(i);
        }
    }
    runHooks(HookPoint::FrameEnd);
    // After the FrameEnd hooks, so that what they put in the store is part of this commit.
    if (store_) store_->commit();
    // The frame's log lines go to the file in one write.
    log().flush();
    inFrame_ = false;
}

void Engine::runInFrame(const std::function<void()>& act) {
    if (inFrame_) {
        act();
        return;
    }
    struct Finish {  // also when the action throws: what it did so far is kept and finished
        Engine& e;
        ~Finish() {
            // Cleared first, so a destroy() called from an onDestroy() here acts at once. Starts
            // of new objects still wait for the next runFrame().
            e.inFrame_ = false;
            e.processDestroyQueue();
            if (e.pendingLoad_ >= 0) e.buildScene(std::exchange(e.pendingLoad_, -1));
        }
    };
    inFrame_ = true;
    Finish finish{*this};
    act();
}

// ---- objects ------------------------------------------------------------------------------------

GameObject& Engine::createObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*scene_, std::move(name));
    GameObject& ref = *obj;
    ref.parent_ = parent;
    (parent ? parent->children_ : scene_->roots_).push_back(std::move(obj));
    ref.refreshHierarchy(parent ? parent->activeInHierarchy_ : true);
    return ref;
}

// Builds in passes: objects, components, field values, then activation. Until the last pass
// constructing_ holds back every callback, so the first awake() finds the whole prefab wired up.
// `roots` must come in empty.
void Engine::instantiatePrefab(const Prefab& prefab, GameObject* parent, const Vec3* position, const Quat* rotation,
                               std::vector<GameObject*>& roots) {
    InstanceContext ctx;
    ctx.objects.reserve(prefab.objects.size());
    for (const ObjectDesc& d : prefab.objects) {
        // A parent must stand before its children in the prefab, as its object is looked up among
        // those already made.
        GameObject* p = d.parent >= 0 ? ctx.objects[static_cast<size_t>(d.parent)] : parent;
        auto obj = std::make_unique<GameObject>(*scene_, d.name);
        GameObject& o = *obj;
        o.constructing_ = true;
        o.tag_ = d.tag;
        o.layer_ = d.layer;
        o.activeSelf_ = d.active;
        o.parent_ = p;
        o.transform_.setLocalPosition(d.position);
        o.transform_.setLocalRotation(d.rotation);
        o.transform_.setLocalScale(d.scale);
        (p ? p->children_ : scene_->roots_).push_back(std::move(obj));
        // The given pose is in world space, so it is set only once parent_ is known. Children keep
        // their local pose and follow the root.
        if (d.parent < 0) {
            if (position) o.transform_.setPosition(*position);
            if (rotation) o.transform_.setRotation(*rotation);
            roots.push_back(&o);
        }
        ctx.objects.push_back(&o);
    }
    // Components next, so that references between objects of the prefab all resolve.
    for (size_t i = 0; i < prefab.objects.size(); ++i) {
        GameObject& o = *ctx.objects[i];
        for (const ComponentDesc& cd : prefab.objects[i].components) {
            auto c = cd.type->create();
            c->owner_ = &o;
            c->type_ = cd.type;
            c->enabled_ = cd.enabled;
            componentCreated(*c);
            o.components_.push_back(std::move(c));
        }
    }
    for (size_t i = 0; i < prefab.objects.size(); ++i) {
        GameObject& o = *ctx.objects[i];
        const auto& descs = prefab.objects[i].components;
        // Component k belongs to description k because the pass above added them in that order to
        // empty objects.
        for (size_t k = 0; k < descs.size(); ++k)
            for (const auto& [field, value] : descs[k].fields) field->apply(*o.components_[k], value, ctx);
    }
    for (GameObject* o : ctx.objects) o->constructing_ = false;
    for (GameObject* r : roots) r->refreshHierarchy(r->parent_ ? r->parent_->activeInHierarchy_ : true);
}

GameObject& Engine::instantiate(const Template& t, Vec3 position, Quat rotation, GameObject* parent) {
    std::vector<GameObject*> roots;
    instantiatePrefab(t.prefab, parent, &position, &rotation, roots);
    // The template needs at least one object without a parent; when it has several, the first is
    // returned.
    return *roots.front();
}

GameObject& Engine::instantiate(const Template& t, GameObject* parent) {
    std::vector<GameObject*> roots;
    instantiatePrefab(t.prefab, parent, nullptr, nullptr, roots);
    return *roots.front();
}

void Engine::destroy(GameObject& object, float delay) {
    if (delay > 0) {
        Ref<GameObject> ref(&object);
        // The wait doesn't mark the object, so an earlier destroy() still works; the reference is
        // tested again when the time comes.
        scheduler_.scheduleAction(time_.time + delay, object.aliveToken(), [this, ref] {
            if (ref) destroy(*ref.get());
        });
        return;
    }
    if (object.pendingDestroy_) return;
    object.pendingDestroy_ = true;
    if (inFrame_) destroyQueue_.emplace_back(&object);
    else destroyNow(object);
}

void Engine::destroy(Component& component) {
    if (inFrame_) componentDestroyQueue_.emplace_back(&component);
    else destroyComponentNow(component);
}

void Engine::processDestroyQueue() {
    // Destruction may queue more (onDestroy destroying others): loop until nothing is left.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // Each batch is moved out first, because the callbacks may append to the queues while it
        // is being gone through.
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& c : comps)
            if (c) destroyComponentNow(*c.get());
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& o : objs)
            if (o) destroyNow(*o.get());
    }
}

void Engine::destroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    if (c.live_) {
        c.owner_->endLive(c);
    }
    // Set before onDestroy(), so that a callback destroying the same component returns at the top.
    c.destroyed_ = true;
    if (c.awoken_) c.onDestroy();
    auto& live = const_cast<TypeInfo&>(c.type()).live;
    if (!bulkUnload_) std::erase(live, &c);
    auto& list = c.owner_->components_;
    // Looked up only after the callbacks, which may have changed the list. The erase frees the
    // component, so `c` must not be used past it.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void Engine::destroyNow(GameObject& object) {
    // Callbacks first (the subtree is still whole), then the objects go.
    if (object.activeInHierarchy_) {
        // Turning the object itself off sends onDisable through the subtree before any onDestroy
        // runs.
        object.activeSelf_ = false;
        object.refreshHierarchy(false);
    }
    std::function<void(GameObject&)> finish = [&](GameObject& o) {
        for (auto& c : o.components_) {
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            if (c->awoken_) c->onDestroy();
            if (!bulkUnload_) std::erase(const_cast<TypeInfo&>(c->type()).live, c.get());
        }
        // A parent's onDestroy comes before its children's.
        for (size_t i = 0; i < o.children_.size(); ++i) finish(*o.children_[i]);
    };
    finish(object);
    auto& from = object.parent_ ? object.parent_->children_ : scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == &object; });
    if (it != from.end()) from.erase(it);  // frees the subtree
}

// ---- scenes -------------------------------------------------------------------------------------

int Engine::sceneCount() const { return static_cast<int>(content_.buildList().size()); }

int Engine::buildIndexOf(std::string_view name) const {
    const auto& list = content_.buildList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == name) return static_cast<int>(i);
    return -1;
}

std::string Engine::sceneNameAt(int index) const {
    const auto& list = content_.buildList();
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : std::string();
}

bool Engine::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        log().write("Scene with build index " + std::to_string(buildIndex) +
                    " couldn't be loaded because it is not in the build list");
        return false;
    }
    // True means accepted, not yet loaded. A second request in the same frame replaces the first.
    if (inFrame_) pendingLoad_ = buildIndex;
    else buildScene(buildIndex);
    return true;
}

bool Engine::loadScene(std::string_view name) {
    const int index = buildIndexOf(name);
    if (index < 0) {
        log().write("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build list");
        return false;
    }
    return loadScene(index);
}

// Returns null for an unknown name, so the caller must check before waiting on the result.
std::shared_ptr<AsyncOperation> Engine::loadSceneAsync(std::string_view name) {
    const int index = buildIndexOf(name);
    if (index < 0) {
        log().write("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build list");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = std::string(name);
    op->buildIndex = index;
    asyncLoads_.push_back(op);
    return op;
}

void Engine::advanceAsyncLoads() {
    // Loads run on real frames, so they go on while the game-time scale is 0. They run one at a
    // time, in the order asked, so that each scene gets its turn.
    if (asyncLoads_.empty()) return;
    // A copy, because the erase below drops the queue's own reference while the operation is still
    // needed.
    const std::shared_ptr<AsyncOperation> op = asyncLoads_.front();
    if (++op->step <= AsyncOperation::kSteps) {
        // With 5 steps, progress goes 0.18, 0.36 and so on up to 0.9; the sixth frame builds the
        // scene and sets 1.
        op->progress = 0.9f * static_cast<float>(op->step) / AsyncOperation::kSteps;
        return;
    }
    asyncLoads_.erase(asyncLoads_.begin());
    // Runs before any tick list is walked, so the lists can be replaced here, and the new scene's
    // starts run in this same frame.
    buildScene(op->buildIndex);
    op->progress = 1.0f;
    op->isDone = true;
}

void Engine::unloadScene() {
    // The whole scene goes: nothing in it is found by type any more, so that the callbacks of the
    // teardown never get a component that was freed before them.
    registry().clearLive();
    // The type lists are already empty, so the destroy functions skip searching them for each
    // component.
    bulkUnload_ = true;
    while (!scene_->roots_.empty()) destroyNow(*scene_->roots_.back());
    bulkUnload_ = false;
    // Again, for components that teardown callbacks created.
    registry().clearLive();
    updaters_ = {};
    lateUpdaters_ = {};
    fixedUpdaters_ = {};
    pendingStart_.clear();
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    runHooks(HookPoint::SceneUnloaded);
}

void Engine::buildScene(int buildIndex) {
    const std::string name = sceneNameAt(buildIndex);
    const SceneAsset* asset = content_.scene(name);
    unloadScene();
    // Must be in place before instantiating, which adds the root objects to the current scene.
    scene_ = std::make_unique<Scene>(name, buildIndex);
    // Without an asset the old scene is gone all the same: an empty one of that name stays and
    // SceneLoaded doesn't run.
    if (!asset) return;
    std::vector<GameObject*> roots;
    instantiatePrefab(asset->prefab, nullptr, nullptr, nullptr, roots);
    runHooks(HookPoint::SceneLoaded);
}

}  // namespace sf
