/*
 * Run() starts a countdown coroutine whose handle is kept in running_, and each expiry goes
 * through RunNow(), which can also be called directly. Cancel() stops the countdown through that
 * handle.
 */
#include "engine/timed_calls.h"

namespace sf {

void TimedCalls::start() {
    if (runOnStart) Run();
}

void TimedCalls::Run() {
    // A second Run() restarts the wait instead of leaving two countdowns going.
    running_.stop();
    running_ = startRoutine(countdown());
}

Routine TimedCalls::countdown() {
    do {
        // Both fields are read anew each round, so a change made during a wait applies from the
        // next one.
        if (realtime) co_await waitSecondsRealtime(delay);
        else co_await waitSeconds(delay);
        RunNow();
    } while (repeat);
}

void TimedCalls::RunNow() {
    ++runs;
    for (auto& t : targets)
        if (t) t->setActive(activateTargets);
    const CallList copy = calls;  // a call may destroy this object
    for (const BoundCall& c : copy) c.invoke();
}

void TimedCalls::Cancel() { running_.stop(); }

void TimedCalls::bind(Binder<TimedCalls>& b) {
    b.field("delay", &TimedCalls::delay);
    b.field("realtime", &TimedCalls::realtime);
    b.field("runOnStart", &TimedCalls::runOnStart);
    b.field("repeat", &TimedCalls::repeat);
    b.field("activateTargets", &TimedCalls::activateTargets);
    b.field("targets", &TimedCalls::targets);
    b.field("calls", &TimedCalls::calls);
    b.field("runs", &TimedCalls::runs);
    b.method("Run", &TimedCalls::Run);
    b.method("RunNow", &TimedCalls::RunNow);
    b.method("Cancel", &TimedCalls::Cancel);
}

}  // namespace sf
