#pragma once
// The sky behind the world: the scene sky's gradient and drifting clouds, worked out on a small
// picture a quarter of the screen's width and height, then stretched with a linear filter over
// whatever the opaque world left uncovered. The sky is smooth, so it looks the same, and the
// software renderer shades a sixteenth of the pixels it would at full size, and stretches only
// onto the sky's own. The small picture is drawn in a corner of the drawable and copied out
// before the world covers it: a switch of render target would cost more than the whole sky.
#include <string>

#include "engine/math.h"
#include "render/gl_api.h"
#include "render/gpu_textures.h"

namespace sf {

class ContentLibrary;
class SkyMaterial;

class SkyPass {
public:
    // `clouds`: the cloud layer is drawn (medium and high quality).
    bool init(bool clouds, std::string& error);
    void shutdown();
    // Before the world: works out `sky` as seen through `viewProj` from `camPos` for a drawable of
    // `size` pixels (`gameTime` moves the clouds). Leaves depth testing and culling off, the
    // viewport on the whole drawable, and a corner of it drawn on, for the world to cover.
    void prepare(const SkyMaterial& sky, const glm::mat4& viewProj, Vec3 camPos, Vec2 size, double gameTime,
                 TextureCache& textures, const ContentLibrary& content);
    // After the opaque world, before anything blended: the sky where the depth is still far.
    void fill();
    // How many times smaller than the screen the sky is shaded, each way.
    static constexpr int kScale = 4;

private:
    // Sizes the small picture's texture for a drawable of `size`.
    void fit(Vec2 size);
    bool clouds_ = false;
    GLuint program_ = 0, stretch_ = 0, vao_ = 0, picture_ = 0;
    int width_ = 0, height_ = 0;
    struct {
        GLint invViewProj, camPos, top, horizon, bottom, cloudTex, cloudColor, cloudDrift;
    } u_{};
    GLint uPicture_ = -1;
};

}  // namespace sf
