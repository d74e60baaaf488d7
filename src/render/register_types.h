#pragma once
#include "engine/registry.h"

namespace sf {
// Registers the render layer's components: Camera, MeshRenderer, Light, SkyMaterial, Skybox,
// ParticleSystem, Animator, WindowSettings. Safe to call more than once.
void registerRenderTypes(TypeRegistry& r);
}  // namespace sf
