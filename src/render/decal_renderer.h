#pragma once
// Draws the scene's decals (render/decals.h) onto the opaque world: one batched draw per kind,
// multiplied onto what is under them, pulled towards the camera by a polygon offset so they
// neither flicker in the surface nor float off it.
#include <string>
#include <vector>

#include "render/decals.h"
#include "render/gl_api.h"

namespace sf {

class ContentLibrary;
class TextureCache;

// The fog the world is drawn with this frame: marks far away fade into it as the surface does.
struct DecalFog {
    float start = 0, end = 1;
    bool on = false;
};

class DecalRenderer {
public:
    bool init(std::string& error);
    void shutdown();
    // Draws every kind's marks at game time `now`; returns the draw calls made.
    int draw(const glm::mat4& viewProj, Vec3 camPos, DecalFog fog, double now, TextureCache& textures,
             const ContentLibrary& content);

private:
    GLuint program_ = 0, vao_ = 0, vbo_ = 0;
    GLint uViewProj_ = -1, uCamPos_ = -1, uFog_ = -1, uTint_ = -1, uTex_ = -1;
    std::vector<PlacedDecal> placed_;
    std::vector<float> verts_;
};

}  // namespace sf
