#pragma once
// Test-only behaviours. They write what happens to them into one journal ("label:event"), so a
// test reads the order of lifecycle calls, delayed calls and routine steps across objects.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/content.h"
#include "engine/widgets.h"

namespace sf::test {

std::vector<std::string>& journal();
void note(const std::string& entry);
// The journal entries that start with `prefix`, in order.
std::vector<std::string> journalOf(const std::string& prefix);

class Probe : public Behaviour {
public:
    std::string label = "probe";
    int fired = 0;
    int updates = 0, lateUpdates = 0, fixedUpdates = 0;
    bool armed = false;
    std::vector<double> firedAt;  // game time of each Fire()
    Ref<GameObject> target;
    Ref<Text> text;
    const Template* spawn = nullptr;

    void awake() override { note(label + ":awake"); }
    void onEnable() override { note(label + ":enable"); }
    void start() override { note(label + ":start"); }
    void update() override;
    void lateUpdate() override;
    void fixedUpdate() override { ++fixedUpdates; }
    void onDisable() override { note(label + ":disable"); }
    void onDestroy() override;

    void Fire();
    void Other() { note(label + ":Other"); }
    // Asks for `count` Fire calls due at once: a runaway in one call.
    void Flood(int count);
    void SetLabel(std::string l) { label = std::move(l); }
    // Destroys its own object and goes on using itself, as handlers often do.
    void Vanish();

    static void bind(Binder<Probe>& b);
};

// A field the content must fill.
class Needy : public Behaviour {
public:
    Ref<GameObject> needed;
    static void bind(Binder<Needy>& b);
};

// The two ways game code keeps a static instance.
class NewestWins : public Behaviour {
public:
    static inline Ref<NewestWins> instance;
    void awake() override { instance = this; }
};
class FirstLive : public Behaviour {
public:
    static inline Ref<FirstLive> instance;
    void awake() override {
        if (!instance) instance = this;
    }
};

// Stands in for the player in runner tests: reads the controls, sends events, opens URLs, quits.
class Pawn : public Behaviour {
public:
    int fireFrames = 0, jumps = 0, rolled = -1;
    float moveX = 0, moveY = 0, x = 0, y = 0, z = 0, yaw = 0;

    void update() override;
    void Send(std::string name);
    void Open(std::string url);
    void Log(std::string line);
    void Quit();
    void Roll();

    static void bind(Binder<Pawn>& b);
};

// Registers every engine, game and test type (once per process).
void registerTestTypes();

// Absolute path of a folder under tests/fixtures/engine.
std::string fixture(const std::string& name);

}  // namespace sf::test
