/*
 * Registers a mesh's look by name and tells composed models from other shapes.
 */
#include "render/mesh_renderer.h"

#include "render/models.h"

namespace sf {

// Without sf:: the name would find this member and recurse forever.
bool MeshRenderer::isModel(const std::string& s) { return sf::isModel(s); }

void MeshRenderer::bind(Binder<MeshRenderer>& b) {
    // The first five are primitives; the rest must match names modelOf knows in models.cpp.
    b.field("shape", &MeshRenderer::shape)
        .choices({"box", "sphere", "capsule", "cylinder", "plane", "robot", "zombie", "soldier", "gun", "pistol", "revolver",
                  "smg", "rifle", "shotgun", "carbine", "sniper", "lmg", "battle_rifle", "minigun", "barrel",
                  "crate", "building", "medkit", "grenade", "hand_right", "hand_left"});
    b.field("color", &MeshRenderer::color);
    b.field("emission", &MeshRenderer::emission);
    b.field("material", &MeshRenderer::material)
        .choices({"none", "concrete", "bricks", "panels", "rust", "sand", "wood", "rock"});
}

}  // namespace sf
