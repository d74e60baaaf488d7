#include "render/mesh_renderer.h"

namespace sf {

bool MeshRenderer::isModel(const std::string& s) {
    return s == "robot" || s == "zombie" || s == "soldier" || s == "gun" || s == "barrel" || s == "crate" ||
           s == "building";
}

void MeshRenderer::bind(Binder<MeshRenderer>& b) {
    b.field("shape", &MeshRenderer::shape)
        .choices({"box", "sphere", "capsule", "cylinder", "plane", "robot", "zombie", "soldier", "gun", "barrel", "crate",
                  "building"});
    b.field("color", &MeshRenderer::color);
    b.field("emission", &MeshRenderer::emission);
    b.field("material", &MeshRenderer::material)
        .choices({"none", "concrete", "bricks", "panels", "rust", "sand", "wood", "rock"});
}

}  // namespace sf
