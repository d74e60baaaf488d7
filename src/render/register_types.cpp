#include "render/register_types.h"

#include "render/animator.h"
#include "render/camera.h"
#include "render/light.h"
#include "render/mesh_renderer.h"
#include "render/particle_system.h"
#include "render/sky.h"
#include "render/window_settings.h"

namespace sf {

const WindowSettings* WindowSettings::current() {
    for (Component* c : registry().of<WindowSettings>().live)
        if (c->isActiveAndEnabled()) return static_cast<const WindowSettings*>(c);
    return nullptr;
}

void registerRenderTypes(TypeRegistry& r) {
    if (r.find("Camera")) return;  // once per process
    r.add<Camera>("Camera", "Component");
    r.add<MeshRenderer>("MeshRenderer", "Component");
    r.add<Light>("Light", "Component");
    r.add<SkyMaterial>("SkyMaterial", "Component");
    r.add<Skybox>("Skybox", "Component");
    r.add<ParticleSystem>("ParticleSystem", "Component");
    r.add<Animator>("Animator", "Component");
    r.add<WindowSettings>("WindowSettings", "Component");
}

}  // namespace sf
