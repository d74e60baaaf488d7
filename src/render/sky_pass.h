#pragma once
// The sky behind the world: the scene sky's gradient and drifting clouds, worked out on a small
// picture a quarter of the screen's width and height (of a view a little wider than the screen's),
// then stretched with a linear filter over whatever the opaque world left uncovered. The sky is
// smooth, so it looks the same, and the software renderer shades a sixteenth of the pixels it
// would at full size, and stretches only onto the sky's own.
// The picture is drawn at the end of a frame for the ones after it, from that frame's view with a
// margin all round, and turned to each later view as it is stretched (the sky is at infinity: only
// the view's turn matters, and the turn is exact). So a picture serves until the view nears the
// margin's edge or the clouds would move by a pixel (kRefreshSeconds). A frame never waits for its
// own picture to be rasterised, which would hold the world back; only when the last picture does
// not cover the view (the first frame, a camera cut, a flick past the margin, another sky) is one
// drawn at once.
#include <string>

#include "engine/math.h"
#include "render/gl_api.h"
#include "render/gpu_textures.h"

namespace sf {

class ContentLibrary;
class SkyMaterial;

// The sky's turn from one view to another: maps a point of the far plane in the clip space of
// `viewProj` (a projection times a view without translation) to the clip space of
// `pictureViewProj`, as a direction (the sky is at infinity). Linear in the screen position, so a
// screen-covering triangle interpolates it exactly; x/w and y/w are the picture's position.
glm::mat4 skyTurn(const glm::mat4& pictureViewProj, const glm::mat4& viewProj);
// Whether every corner of the screen of `turn` (skyTurn), widened `reach` times each way, lands
// inside the picture, in front of it.
bool skyPictureCovers(const glm::mat4& turn, float reach = 1);

class SkyPass {
public:
    // `clouds`: the cloud layer is drawn (medium and high quality).
    bool init(bool clouds, std::string& error);
    void shutdown();
    // Before the world, for a camera with `view` and `proj` that clears to `sky`, in a drawable of
    // `size` pixels: makes sure a picture covers the view, drawing one now if the last does not
    // (`gameTime` moves the clouds). Leaves the default framebuffer bound, its viewport whole.
    void prepare(const SkyMaterial& sky, const glm::mat4& view, const glm::mat4& proj, Vec2 size, double gameTime,
                 TextureCache& textures, const ContentLibrary& content);
    // After the opaque world, before anything blended: the picture turned to the prepared view,
    // where the depth is still far.
    void fill();
    // At the end of every frame: the next frame's picture, from the view this frame prepared, if
    // there was one and the last picture is due (see kRefreshSeconds); `alone`: first waits until
    // nothing else is queued (see SceneRenderer::softwareRaster_). Leaves its own framebuffer bound
    // when it draws: the caller binds the one it draws on next.
    void drawAhead(double gameTime, bool alone, TextureCache& textures, const ContentLibrary& content);
    // How many times fewer pixels the picture has than the screen, each way.
    static constexpr int kScale = 4;
    // How much wider than the view the picture is each way (tangent of the half angle): a turn of
    // some 6 degrees between two frames stays inside it.
    static constexpr float kMargin = 1.25f;
    // A picture serves the frames after it while the view stays within half the margin of it and
    // the clouds have drifted less than a pixel: at most this long of game time (a paused game's
    // sky only changes with the view).
    static constexpr double kRefreshSeconds = 1.0 / 30;

private:
    struct Look {
        Color top, horizon, bottom, clouds;
        friend bool operator==(const Look&, const Look&) = default;
    };
    // Sizes the picture's texture for a drawable of `size`; false if it had to change.
    bool fit(Vec2 size);
    // Whether drawAhead draws: this frame prepared a view and its picture is due.
    bool wantsAhead(double gameTime) const;
    // Draws the picture of `look` as seen through `viewProj` (turn only) into the picture's texture.
    void drawPicture(const Look& look, const glm::mat4& viewProj, double gameTime, TextureCache& textures,
                     const ContentLibrary& content);
    bool clouds_ = false;
    GLuint program_ = 0, stretch_ = 0, vao_ = 0, picture_ = 0, framebuffer_ = 0;
    int width_ = 0, height_ = 0;
    struct {
        GLint invViewProj, top, horizon, bottom, cloudTex, cloudColor, cloudDrift;
    } u_{};
    GLint uPicture_ = -1, uToPicture_ = -1;
    bool havePicture_ = false;  // the texture holds pictureLook_ through pictureViewProj_
    Look pictureLook_;
    double pictureTime_ = 0;  // the game time its clouds were drawn at
    glm::mat4 pictureViewProj_{1};
    // The prepared view: its turn into the picture, and what the next frame's picture is drawn from.
    glm::mat4 toPicture_{1};
    bool aheadWanted_ = false;
    Look aheadLook_;
    glm::mat4 aheadViewProj_{1};
};

}  // namespace sf
