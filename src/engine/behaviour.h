#pragma once
// Game behaviours: components with delayed calls by name and timed routines.
#include <string_view>
#include <vector>

#include "engine/registry.h"
#include "engine/routine.h"

namespace sf {

class Behaviour : public Component {
public:
    ~Behaviour() override;

    // Calls the registered operation `method` after `delay` s of game time. Survives deactivation,
    // dies with destruction. An unknown name is logged and ignored.
    void invoke(std::string_view method, float delay);
    void invokeRepeating(std::string_view method, float delay, float rate);
    void cancelInvoke();
    void cancelInvoke(std::string_view method);
    bool isInvoking(std::string_view method) const;

    // Runs the routine until its first wait; it stops when this object is deactivated or destroyed.
    RoutineHandle startRoutine(Routine routine);
    void stopAllRoutines();
    size_t runningRoutines() const;

protected:
    void onLiveEnded() override { stopAllRoutines(); }

private:
    friend struct RoutineState;
    const MethodInfo* methodNamed(std::string_view name) const;
    std::vector<std::shared_ptr<RoutineState>> routines_;
};

template <class T>
template <class R, class X>
void Binder<T>::finish(Component& c, X&& result) {
    if constexpr (std::is_same_v<R, Routine>) {
        static_assert(std::is_base_of_v<Behaviour, T>, "only behaviours run routines");
        static_cast<Behaviour&>(c).startRoutine(std::forward<X>(result));
    }
}

}  // namespace sf
