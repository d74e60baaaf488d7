#include "engine/scheduler.h"

#include <algorithm>

#include "engine/behaviour.h"
#include "engine/log.h"

namespace sf {

void Scheduler::scheduleCall(Component& target, const MethodInfo& method, double due, double repeatRate) {
    Entry e{due, seq_++};
    e.target = &target;
    e.targetAlive = target.aliveToken();
    e.method = &method;
    e.repeat = repeatRate;
    game_.push_back(std::move(e));
    std::push_heap(game_.begin(), game_.end(), Later{});
}

void Scheduler::cancelCalls(const Component& target, const MethodInfo* method) {
    // A freed target's address may be reused by a new component: only live targets match.
    for (Entry& e : game_)
        if (e.target == &target && *e.targetAlive && (!method || e.method == method)) e.target = nullptr;
}

bool Scheduler::hasCall(const Component& target, const MethodInfo& method) const {
    return std::any_of(game_.begin(), game_.end(),
                       [&](const Entry& e) { return e.target == &target && *e.targetAlive && e.method == &method; });
}

void Scheduler::scheduleAction(double due, std::shared_ptr<bool> alive, std::function<void()> action) {
    Entry e{due, seq_++};
    e.targetAlive = std::move(alive);
    e.action = std::move(action);
    game_.push_back(std::move(e));
    std::push_heap(game_.begin(), game_.end(), Later{});
}

void Scheduler::resumeAt(Clock clock, double due, std::shared_ptr<RoutineState> routine) {
    Heap& heap = clock == Clock::Game ? game_ : real_;
    Entry e{due, seq_++};
    e.routine = std::move(routine);
    heap.push_back(std::move(e));
    std::push_heap(heap.begin(), heap.end(), Later{});
}

void Scheduler::resumeWhen(std::function<bool()> condition, std::shared_ptr<RoutineState> routine) {
    conditions_.push_back({std::move(condition), std::move(routine)});
}

void Scheduler::resumeNextFrame(std::shared_ptr<RoutineState> routine) { nextFrame_.push_back(std::move(routine)); }

void Scheduler::resumeAfterFixedStep(std::shared_ptr<RoutineState> routine) {
    nextFixed_.push_back(std::move(routine));
}

void Scheduler::run(Entry& e) {
    if (e.routine) {
        e.routine->resume();
        return;
    }
    if (e.action) {
        if (*e.targetAlive) e.action();
        return;
    }
    if (!e.target || !*e.targetAlive) return;  // cancelled, or its object is gone
    if (e.repeat > 0) scheduleCall(*e.target, *e.method, e.due + e.repeat, e.repeat);
    e.method->call(*e.target, Value{});
}

std::string Scheduler::describe(const Entry& e) {
    if (e.action) return "a delayed engine action";
    const Component* owner = e.routine ? e.routine->owner : e.target;
    const bool alive = e.routine ? owner && !e.routine->killed : owner && *e.targetAlive;
    if (!alive) return "a cancelled entry";
    const std::string where = " on " + owner->gameObject().path();
    if (e.routine) return "a routine of " + owner->typeName() + where;
    return owner->typeName() + "." + e.method->name + where;
}

void Scheduler::service(Heap& heap, double now, uint64_t seqLimit, size_t& budget) {
    // A small tolerance so that a call due at 2 s fires in the frame whose summed deltas land on 2 s.
    constexpr double kEpsilon = 1e-6;
    // Entries added during this service wait for the next frame. They are set aside rather than
    // ending the service: a repeat that is behind (faster than the frame rate) stays first in
    // the queue and would otherwise hold back everything else that is due.
    std::vector<Entry> later;
    while (!heap.empty() && heap.front().due <= now + kEpsilon) {
        if (budget == 0) {
            runaway_ = "more than " + std::to_string(kMaxPerFrame) +
                       " delayed calls and routine wake-ups in one frame, the last one " + describe(heap.front());
            log().write("error: " + runaway_ + "; the rest wait for the next frame");
            break;
        }
        std::pop_heap(heap.begin(), heap.end(), Later{});
        Entry e = std::move(heap.back());
        heap.pop_back();
        if (e.seq >= seqLimit) {
            later.push_back(std::move(e));
            continue;
        }
        --budget;
        run(e);
    }
    for (Entry& e : later) {
        heap.push_back(std::move(e));
        std::push_heap(heap.begin(), heap.end(), Later{});
    }
}

void Scheduler::beginFrame() {
    // A wait asked for during this frame's updates must not end in this same frame.
    thisFrame_.insert(thisFrame_.end(), std::make_move_iterator(nextFrame_.begin()),
                      std::make_move_iterator(nextFrame_.end()));
    nextFrame_.clear();
}

void Scheduler::serviceFrame(double gameTime, double realTime) {
    const uint64_t limit = seq_;
    size_t budget = kMaxPerFrame;
    service(game_, gameTime, limit, budget);
    if (budget > 0) service(real_, realTime, limit, budget);

    auto frame = std::move(thisFrame_);
    thisFrame_.clear();
    for (auto& r : frame) r->resume();

    // Conditions are polled every frame, whatever the time scale.
    auto waiting = std::move(conditions_);
    conditions_.clear();
    for (auto& w : waiting) {
        if (w.routine->killed) continue;
        if (w.condition()) w.routine->resume();
        else conditions_.push_back(std::move(w));
    }
}

void Scheduler::serviceFixedStep() {
    auto fixed = std::move(nextFixed_);
    nextFixed_.clear();
    for (auto& r : fixed) r->resume();
}

void Scheduler::clear() {
    game_.clear();
    real_.clear();
    conditions_.clear();
    nextFrame_.clear();
    thisFrame_.clear();
    nextFixed_.clear();
}

}  // namespace sf
