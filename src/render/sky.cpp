#include "render/sky.h"

#include "engine/registry.h"

namespace sf {

namespace {
// A Ref, so a sky that goes with its scene leaves no dangling pointer behind.
Ref<SkyMaterial>& current() {
    static Ref<SkyMaterial> sky;
    return sky;
}
}  // namespace

SkyMaterial* sceneSky() { return current().get(); }
void setSceneSky(SkyMaterial* sky) {
    current() = sky;
    // The scene's Skybox names the sky shown, so what it reads stays true after a change in play.
    for (Component* c : registry().of<Skybox>().live)
        if (auto* box = static_cast<Skybox*>(c); box->material.get() != sky) box->material = sky;
}

void SkyMaterial::bind(Binder<SkyMaterial>& b) {
    b.field("top", &SkyMaterial::top);
    b.field("horizon", &SkyMaterial::horizon);
    b.field("bottom", &SkyMaterial::bottom);
    b.field("fog", &SkyMaterial::fog);
    b.field("fogColor", &SkyMaterial::fogColor);
    b.field("fogStart", &SkyMaterial::fogStart);
    b.field("fogEnd", &SkyMaterial::fogEnd);
    b.field("ambient", &SkyMaterial::ambient);
    b.field("cloudColor", &SkyMaterial::cloudColor);
}

void Skybox::awake() { setSceneSky(material.get()); }

void Skybox::bind(Binder<Skybox>& b) { b.field("material", &Skybox::material).required = true; }

}  // namespace sf
