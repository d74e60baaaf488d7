#pragma once
// A prop that breaks when its hit points run out: its broken version takes its place and the
// intact one goes away.
#include "audio/audio_system.h"
#include "engine/behaviour.h"
#include "engine/content.h"
#include "kits/fps/listeners.h"

namespace sf {

class BreakableObject : public Behaviour {
public:
    float hitPoints = 40;
    const Template* brokenTemplate = nullptr;  // created where the object stood
    const AudioClip* breakSound = nullptr;     // played where it broke
    bool broken = false;

    static inline Listeners<BreakableObject&> anyBroken;

    void ApplyDamage(float amount);
    void Break();

    static void bind(Binder<BreakableObject>& b);
};

}  // namespace sf
