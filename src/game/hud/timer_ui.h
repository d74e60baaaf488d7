#pragma once
// The team-deathmatch countdown: 150 s down, red in the last 30 s, and at zero it silences the
// game and reports the time-over to the level play once.
#include "game/platform/engine.h"
#include "game/platform/ui.h"

namespace game {

class TimerUI : public Behaviour {
public:
    static inline Ref<TimerUI> instance;
    static constexpr float kMatchSeconds = 150;
    static constexpr float kWarningSeconds = 30;
    // The registered type whose "TimeOver" ends the match (the level play's manager).
    static inline const char* timeOverReceiver = "GameManager";

    float myTime = 0;
    Ref<Text> timertxt;
    int addd = 0;

    void awake() override;
    void start() override;
    void update() override;

    static void bind(Binder<TimerUI>& b);

private:
    void reportTimeOver();
};

}  // namespace game
