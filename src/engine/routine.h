#pragma once
// Timed routines on C++20 coroutines. A routine belongs to a behaviour; it dies when the behaviour's
// object is deactivated or destroyed. Waits are in game time unless they say real time.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace sf {

class Behaviour;

struct RoutineState {
    std::coroutine_handle<> handle;
    Behaviour* owner = nullptr;
    bool killed = false;   // stopped; the frame is freed as soon as it is not running
    bool running = false;  // inside resume()
    void resume();         // resumes unless killed; frees the frame when it finishes or was killed meanwhile
    void kill();
    ~RoutineState();
};

class Routine {
public:
    struct promise_type {
        std::weak_ptr<RoutineState> state;  // owned by the Routine, then by its behaviour and wake-ups
        Routine get_return_object() {
            auto s = std::make_shared<RoutineState>();
            s->handle = std::coroutine_handle<promise_type>::from_promise(*this);
            state = s;
            return Routine(std::move(s));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    explicit Routine(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    Routine(Routine&&) = default;
    Routine& operator=(Routine&&) = default;
    ~Routine();  // a routine that was never started is freed here

    // Hands the coroutine over (to Behaviour::startRoutine).
    std::shared_ptr<RoutineState> release() { return std::move(state_); }

private:
    std::shared_ptr<RoutineState> state_;
};

// A started routine; lets the starter stop it. Empty once it finished or stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool running() const {
        auto s = state_.lock();
        return s && !s->killed && s->handle;
    }
    void stop() {
        if (auto s = state_.lock()) s->kill();
    }

private:
    std::weak_ptr<RoutineState> state_;
};

namespace detail {
template <class P>
std::shared_ptr<RoutineState> stateOf(std::coroutine_handle<P> h) {
    return h.promise().state.lock();
}
}  // namespace detail

// Awaitables. Each one registers the waiting routine with the engine's scheduler.
struct WaitSeconds {
    double seconds;
    bool realtime;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};
struct WaitFrame {
    bool fixedStep;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

// co_await waitSeconds(2): resumes after 2 s of game time (held while the time scale is 0).
inline WaitSeconds waitSeconds(double s) { return {s, false}; }
// co_await waitSecondsRealtime(2): resumes after 2 s of real time, whatever the time scale.
inline WaitSeconds waitSecondsRealtime(double s) { return {s, true}; }
// co_await waitUntil(pred): checked once every frame, also while the time scale is 0. With GCC 12,
// keep a predicate that captures owning objects in a named local (`auto w = waitUntil(...);
// co_await w;`): the compiler destroys such temporaries of a co_await expression twice.
inline WaitUntil waitUntil(std::function<bool()> pred) { return {std::move(pred)}; }
// co_await nextFrame(): resumes in the next frame.
inline WaitFrame nextFrame() { return {false}; }
// co_await nextFixedStep(): resumes after the next physics step.
inline WaitFrame nextFixedStep() { return {true}; }

}  // namespace sf
