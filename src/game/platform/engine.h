#pragma once
// What the game uses of the engine: objects, behaviours, time, delayed calls, routines, scenes,
// the saved-state store, the shared random generator, the cursor, quitting and the log; the field
// types content sets (curves, records) and the debug view.
#include <vector>

#include "engine/behaviour.h"
#include "engine/content.h"
#include "engine/debug_view.h"
#include "engine/engine.h"
#include "engine/float_curve.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/record_field.h"
#include "engine/store.h"

namespace game {

using sf::AsyncOperation;
using sf::Behaviour;
using sf::Binder;
using sf::CallList;
using sf::Color;
using sf::Component;
using sf::FloatCurve;
using sf::GameObject;
using sf::Quat;
using sf::Ray;
using sf::RecordBinder;
using sf::Ref;
using sf::Routine;
using sf::RoutineHandle;
using sf::Template;
using sf::Transform;
using sf::TypeRegistry;
using sf::Vec2;
using sf::Vec3;
using sf::nextFixedStep;
using sf::nextFrame;
using sf::waitSeconds;
using sf::waitSecondsRealtime;
using sf::waitUntil;
using sf::debugView;

inline sf::Engine& engine() { return sf::engine(); }
inline sf::Store& store() { return sf::engine().store(); }
inline sf::Random& random() { return sf::random(); }
inline sf::Log& log() { return sf::log(); }
inline const sf::Time& time() { return sf::engine().time(); }
inline void setTimeScale(float s) { sf::engine().time().timeScale = s; }
// The active scene's name and build index.
inline const std::string& activeSceneName() { return sf::engine().scene().name(); }
inline int activeSceneIndex() { return sf::engine().scene().buildIndex(); }
// Activates or deactivates every object of a list set in the scene, in list order.
inline void setActiveAll(const std::vector<Ref<GameObject>>& objects, bool on) {
    for (const Ref<GameObject>& o : objects)
        if (o) o->setActive(on);
}

// Scene references are set in content and may be left empty there; an empty one is skipped.
inline void setActive(const Ref<GameObject>& o, bool on) {
    if (o) o->setActive(on);
}
inline void setAllActive(const std::vector<Ref<GameObject>>& list, bool on) {
    for (const Ref<GameObject>& o : list) setActive(o, on);
}

}  // namespace game
