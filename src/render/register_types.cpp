/*
 * Enters the render components in the type registry under their names, and looks up the window
 * settings in force. The drawing code finds its cameras, lights and renderers through the
 * registry's live lists of these same types.
 */
#include "render/register_types.h"

#include "render/animator.h"
#include "render/baked_light.h"
#include "render/camera.h"
#include "render/light.h"
#include "render/mesh_renderer.h"
#include "render/model_picture.h"
#include "render/name_tag.h"
#include "render/particle_system.h"
#include "render/sky.h"
#include "render/window_settings.h"

namespace sf {

// The first enabled component in the live list wins, so a second one has no effect while it is on.
// The caller must handle null, and the pointer stays owned by the scene.
const WindowSettings* WindowSettings::current() {
    for (Component* c : registry().of<WindowSettings>().live)
        if (c->isActiveAndEnabled()) return static_cast<const WindowSettings*>(c);
    return nullptr;
}

void registerRenderTypes(TypeRegistry& r) {
    r.group("render", [](TypeRegistry& r) {
        r.add<Camera, Component>("Camera");
        r.add<MeshRenderer, Component>("MeshRenderer");
        r.add<Light, Component>("Light");
        r.add<SkyMaterial, Component>("SkyMaterial");
        r.add<Skybox, Component>("Skybox");
        r.add<BakedLight, Component>("BakedLight");
        r.add<ParticleSystem, Component>("ParticleSystem");
        r.add<Animator, Component>("Animator");
        r.add<ModelPicture, Component>("ModelPicture");
        r.add<NameTag, Component>("NameTag");
        r.add<WindowSettings, Component>("WindowSettings");
    });
}

}  // namespace sf
