/*
 * Registers Component and then Behaviour ahead of the types built on them, because adding a type
 * whose base is missing throws.
 */
#include "engine/register_types.h"

#include "engine/behaviour.h"
#include "engine/timed_calls.h"
#include "engine/widgets.h"

namespace sf {

void registerEngineTypes(TypeRegistry& r) {
    r.group("engine", [](TypeRegistry& r) {
        r.add<Component>("Component");
        r.add<Behaviour, Component>("Behaviour");
        registerWidgetTypes(r);
        r.add<TimedCalls, Behaviour>("TimedCalls");
    });
}

}  // namespace sf
