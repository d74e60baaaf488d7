#pragma once
// One queue for everything that waits: delayed calls by name and routine wake-ups. Entries due at
// the same time run first in, first out, at one fixed point of the frame; a destroyed target
// cancels its entries; entries added while the queue is serviced wait for the next frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/value.h"

namespace sf {

class Component;
struct MethodInfo;
struct RoutineState;

class Scheduler {
public:
    enum class Clock { Game, Real };

    // A call of a registered operation on `target` after `delay` s of game time (repeating if rate > 0).
    void scheduleCall(Component& target, const MethodInfo& method, double due, double repeatRate);
    void cancelCalls(const Component& target, const MethodInfo* method /* nullptr: all */);
    bool hasCall(const Component& target, const MethodInfo& method) const;

    // Runs `action` after `delay` unless the object behind `alive` is gone by then.
    void scheduleAction(double due, std::shared_ptr<bool> alive, std::function<void()> action);

    void resumeAt(Clock clock, double due, std::shared_ptr<RoutineState> routine);
    void resumeWhen(std::function<bool()> condition, std::shared_ptr<RoutineState> routine);
    void resumeNextFrame(std::shared_ptr<RoutineState> routine);
    void resumeAfterFixedStep(std::shared_ptr<RoutineState> routine);

    // Called as a frame begins: routines that asked for the next frame before this point resume in it.
    void beginFrame();
    // Runs what is due; called once per frame after the frame updates.
    void serviceFrame(double gameTime, double realTime);
    // Resumes routines waiting for the physics step that just ran.
    void serviceFixedStep();

    void clear();
    size_t pendingCount() const { return game_.size() + real_.size() + conditions_.size(); }

    // A runaway loop becomes an error, not a hang: past this many entries in one frame the rest
    // wait for the next, the log says which call hit the cap, and runaway() names it.
    static constexpr size_t kMaxPerFrame = 1'000'000;
    // Since the last clearRunaway(): what hit the cap, naming the call ("... Type.Method on /path");
    // empty: nothing did.
    const std::string& runaway() const { return runaway_; }
    void clearRunaway() { runaway_.clear(); }

private:
    struct Entry {
        Entry(double d, uint64_t s) : due(d), seq(s) {}
        double due;
        uint64_t seq;
        // a delayed call
        Component* target = nullptr;
        std::shared_ptr<bool> targetAlive;
        const MethodInfo* method = nullptr;
        double repeat = 0;
        std::function<void()> action;
        // a routine wake-up
        std::shared_ptr<RoutineState> routine;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.seq > b.seq;
        }
    };
    struct Waiter {
        std::function<bool()> condition;
        std::shared_ptr<RoutineState> routine;
    };
    using Heap = std::vector<Entry>;  // a binary heap ordered by Later

    void service(Heap& heap, double now, uint64_t seqLimit, size_t& budget);
    void run(Entry& e);
    static std::string describe(const Entry& e);

    Heap game_, real_;
    std::vector<Waiter> conditions_;
    std::vector<std::shared_ptr<RoutineState>> nextFrame_, thisFrame_, nextFixed_;
    uint64_t seq_ = 0;
    std::string runaway_;
};

}  // namespace sf
