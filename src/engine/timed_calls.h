#pragma once
// A designer's tool: runs a list of bound calls after a delay (game or real time), once or
// repeatedly, and switches a list of objects on or off at the same moment.
#include "engine/behaviour.h"

namespace sf {

class TimedCalls : public Behaviour {
public:
    float delay = 0;
    bool realtime = false;
    bool runOnStart = false;
    bool repeat = false;
    bool activateTargets = true;       // what the targets are switched to
    std::vector<Ref<GameObject>> targets;
    CallList calls;
    int runs = 0;                      // how many times the calls ran

    void start() override;
    // Starts the countdown (a routine, so it stops if this object is deactivated).
    void Run();
    // Runs the calls now.
    void RunNow();
    void Cancel();

    static void bind(Binder<TimedCalls>& b);

private:
    Routine countdown();
    RoutineHandle running_;
};

}  // namespace sf
