#pragma once
// Draws the world from every live camera: the sky, flat-shaded meshes and models lit by the sun
// and point lights with fog, 3D texts facing the camera, and particles.
#include <string>
#include <vector>

#include "render/font_atlas.h"
#include "render/gl_api.h"
#include "render/gpu_textures.h"
#include "render/models.h"

namespace sf {

class Camera;
class ContentLibrary;

struct SceneStats {
    int cameras = 0, drawCalls = 0, particles = 0;
};

class SceneRenderer {
public:
    bool init(std::string& error);
    void shutdown();
    // Draws every live camera in depth order into a drawable of `size` pixels.
    SceneStats render(Vec2 size, FontCache& fonts, TextureCache& textures, const ContentLibrary& content);

private:
    struct Draw {
        Primitive mesh;
        glm::mat4 model;
        Color color, emission;
    };
    void drawCamera(const Camera& cam, Vec2 size, bool first, FontCache& fonts, TextureCache& textures,
                    SceneStats& stats);
    std::string textFont_;  // 3D texts: DejaVu Sans Bold, the content's own copy first
    void collect();
    GLuint lit_ = 0, sky_ = 0, sprite_ = 0;
    struct {
        GLint model, normal, viewProj, color, emission, ambient, sunDir, sunColor, pointCount, pointPos, pointColor,
            camPos, fog, fogColor;
    } u_{};
    struct {
        GLint invViewProj, camPos, top, horizon, bottom;
    } us_{};
    struct {
        GLint viewProj, mode, tex;
    } up_{};
    GLuint meshVao_[static_cast<int>(Primitive::Count)] = {}, meshVbo_[static_cast<int>(Primitive::Count)] = {};
    int meshCount_[static_cast<int>(Primitive::Count)] = {};
    GLuint emptyVao_ = 0, spriteVao_ = 0, spriteVbo_ = 0;
    std::vector<Draw> opaque_, transparent_;
    std::vector<PosedPart> parts_;
    std::vector<float> spriteVerts_;
};

}  // namespace sf
