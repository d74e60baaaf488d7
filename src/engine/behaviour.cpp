/*
 * Runs delayed method calls and coroutines for behaviours. Delayed calls are looked up by name and
 * handed to the scheduler; a routine runs until it awaits, and the awaiter then tells the
 * scheduler when to resume it. Behaviour and RoutineState point at each other, so whichever ends
 * first must cut the link.
 */
#include "engine/behaviour.h"

#include <algorithm>
#include <utility>

#include "engine/engine.h"
#include "engine/log.h"

namespace sf {

Behaviour::~Behaviour() {
    for (auto& r : routines_) {
        // Clearing the owner first stops kill() from erasing entries of the list being walked.
        r->owner = nullptr;
        r->kill();
    }
}

const MethodInfo* Behaviour::methodNamed(std::string_view name) const {
    const MethodInfo* m = type().method(name);
    if (!m) log().write(type().name + ": no operation named \"" + std::string(name) + "\" to call");
    return m;
}

void Behaviour::invoke(std::string_view method, float delay) { invokeRepeating(method, delay, 0); }

// A negative delay counts as 0: at time 10, a delay of -2 schedules for 10. invoke() comes through
// here with rate 0.
void Behaviour::invokeRepeating(std::string_view method, float delay, float rate) {
    if (const MethodInfo* m = methodNamed(method))
        engine().scheduler().scheduleCall(*this, *m, engine().time().time + std::max(0.0f, delay), rate);
}

void Behaviour::cancelInvoke() { engine().scheduler().cancelCalls(*this, nullptr); }

// An unknown name is ignored without a log line, unlike in invokeRepeating().
void Behaviour::cancelInvoke(std::string_view method) {
    if (const MethodInfo* m = type().method(method)) engine().scheduler().cancelCalls(*this, m);
}

bool Behaviour::isInvoking(std::string_view method) const {
    const MethodInfo* m = type().method(method);
    return m && engine().scheduler().hasCall(*this, *m);
}

RoutineHandle Behaviour::startRoutine(Routine routine) {
    auto state = routine.release();
    if (!state) return {};
    // A disabled behaviour may still start routines as long as its object is active.
    if (!isActiveAndEnabled() && !gameObject().activeInHierarchy()) {
        log().write(type().name + ": a routine cannot start on the inactive object \"" + gameObject().name() + "\"");
        return {};
    }
    state->owner = this;
    // Listed before the first resume, so a routine that finishes without waiting can remove
    // itself. That first step runs inside this call.
    routines_.push_back(state);
    RoutineHandle handle(state);
    state->resume();
    return handle;
}

void Behaviour::stopAllRoutines() {
    // Works on a moved-out list, because code run while routines are destroyed may change
    // routines_.
    auto all = std::move(routines_);
    routines_.clear();
    for (auto& r : all) {
        r->owner = nullptr;
        r->kill();
    }
}

size_t Behaviour::runningRoutines() const { return routines_.size(); }

void RoutineState::resume() {
    if (killed || !handle) return;
    // A coroutine frame must not be destroyed while it executes. This flag makes a kill() from
    // inside the routine only mark it, and the cleanup follows below once control is back.
    running = true;
    handle.resume();
    running = false;
    if (handle.done() || killed) {
        killed = true;
        // The handle is cleared before the destroy, so a kill() from a destructor in the frame
        // finds nothing to destroy twice.
        auto h = std::exchange(handle, nullptr);
        h.destroy();
        if (owner) {  // the caller holds a reference, so this state outlives the erase
            auto& list = owner->routines_;
            std::erase_if(list, [this](const std::shared_ptr<RoutineState>& s) { return s.get() == this; });
        }
    }
}

void RoutineState::kill() {
    killed = true;
    if (running) return;  // resume() finishes the job when the routine stopped itself
    if (handle) std::exchange(handle, nullptr).destroy();
    if (Behaviour* o = std::exchange(owner, nullptr)) {  // the caller holds a reference to this state
        std::erase_if(o->routines_, [this](const std::shared_ptr<RoutineState>& s) { return s.get() == this; });
    }
}

// Frees the frame of a routine dropped before it finished or was killed.
RoutineState::~RoutineState() {
    if (handle) std::exchange(handle, nullptr).destroy();
}

Routine::~Routine() = default;

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    Engine& e = engine();
    // Wake times are absolute: at game time 12, waiting 1.5 seconds means 13.5. The scheduler gets
    // the routine's state, not the bare handle, so resuming a killed routine does nothing.
    if (realtime) e.scheduler().resumeAt(Scheduler::Clock::Real, e.time().unscaledTime + seconds, detail::stateOf(h));
    else e.scheduler().resumeAt(Scheduler::Clock::Game, e.time().time + seconds, detail::stateOf(h));
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    engine().scheduler().resumeWhen(std::move(condition), detail::stateOf(h));
}

void WaitFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    if (fixedStep) engine().scheduler().resumeAfterFixedStep(detail::stateOf(h));
    else engine().scheduler().resumeNextFrame(detail::stateOf(h));
}

}  // namespace sf
