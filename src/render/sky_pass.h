#pragma once
// The sky behind the world: the scene sky's gradient and drifting clouds, worked out on a small
// picture a quarter of the screen's width and height and stretched over the screen with a linear
// filter before the world is drawn over it. The sky is smooth, so the picture looks the same, and
// the software renderer shades a sixteenth of the pixels it would at full size.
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
    // Fills the bound drawable of `size` pixels with `sky` as seen through `viewProj` from `camPos`;
    // `gameTime` moves the clouds. Leaves depth testing off and the drawable bound.
    void draw(const SkyMaterial& sky, const glm::mat4& viewProj, Vec3 camPos, Vec2 size, double gameTime,
              TextureCache& textures, const ContentLibrary& content);
    // How many times smaller than the screen the sky is shaded, each way.
    static constexpr int kScale = 4;

private:
    // Sizes the small picture for a drawable of `size`; false if the driver refuses its target.
    bool fit(Vec2 size);
    bool clouds_ = false;
    GLuint program_ = 0, vao_ = 0, fbo_ = 0, colour_ = 0;
    int width_ = 0, height_ = 0;
    struct {
        GLint invViewProj, camPos, top, horizon, bottom, cloudTex, cloudColor, cloudDrift;
    } u_{};
};

}  // namespace sf
