#include "engine/register_types.h"

#include "engine/behaviour.h"
#include "engine/timed_calls.h"
#include "engine/widgets.h"

namespace sf {

void registerEngineTypes(TypeRegistry& r) {
    if (r.find("Behaviour")) return;  // once per process
    r.add<Component>("Component");
    r.add<Behaviour>("Behaviour", "Component");
    registerWidgetTypes(r);
    r.add<TimedCalls>("TimedCalls", "Behaviour");
}

}  // namespace sf
