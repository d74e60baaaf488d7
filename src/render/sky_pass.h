#pragma once
// The sky behind the world: the scene sky's gradient and drifting clouds, worked out on a small
// picture a quarter of the screen's width and height (of a view a little wider than the screen's),
// then stretched with a linear filter over whatever the opaque world left uncovered. The sky is
// smooth, so it looks the same, and the software renderer shades a sixteenth of the pixels it
// would at full size, and stretches only onto the sky's own.
// The picture is drawn before a frame's cameras for the frames after it, onto the renderer's
// canvas (which the shadow map shares: see AheadCanvas), from that frame's view with a margin all
// round, and turned to each later view as it is stretched (the sky is at infinity: only the
// view's turn matters, and the turn is exact). So a picture serves until the view nears the
// margin's edge or the clouds would move by a pixel (kRefreshSeconds). Only when no picture covers
// the view (the first frame, a camera cut, a fast flick past the margin, another sky) is one drawn
// at once, on the pass's own texture.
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

// Where a picture drawn ahead goes: the colour texture of a framebuffer the caller owns and has
// bound, at least SkyPass::pictureSize.
struct SkyCanvas {
    GLuint texture = 0;
    int width = 0, height = 0;
};

class SkyPass {
public:
    // The canvases pictures are drawn ahead on, by index (the renderer's turns, PictureRotation).
    static constexpr int kCanvases = 3;
    // `clouds`: the cloud layer is drawn (medium and high quality).
    bool init(bool clouds, std::string& error);
    // The programs' bodies (vertex, fragment; buildProgram adds the version line): the picture's,
    // with or without clouds, and the stretch's.
    struct Source {
        std::string vertex, fragment;
    };
    static Source pictureSource(bool clouds);
    static Source stretchSource();
    void shutdown();
    // The picture's size for a drawable of `size` pixels.
    static glm::ivec2 pictureSize(Vec2 size);
    // Before the world, for a camera with `view` and `proj` that clears to `sky`, in a drawable of
    // `size` pixels: of the picture on canvas `readable` (-1: none may be read this frame) and the
    // one last drawn at once, takes the newer that covers the view; draws one at once if neither
    // does (`gameTime` moves the clouds). Leaves the default framebuffer bound, its viewport whole.
    void prepare(const SkyMaterial& sky, const glm::mat4& view, const glm::mat4& proj, Vec2 size, double gameTime,
                 int readable, TextureCache& textures, const ContentLibrary& content);
    // After the opaque world, before anything blended: the picture turned to the prepared view,
    // where the depth is still far.
    void fill();
    // Before the frame: whether the newest picture, drawn or waiting to be read, no longer serves
    // the view of `view` and `proj` (see kRefreshSeconds).
    bool due(const SkyMaterial& sky, const glm::mat4& view, const glm::mat4& proj, Vec2 size, double gameTime);
    // The picture of that view onto canvas `index`, whose framebuffer is bound, for the frames that
    // read that canvas.
    void drawAhead(int index, const SkyCanvas& canvas, const SkyMaterial& sky, const glm::mat4& view,
                   const glm::mat4& proj, Vec2 size, double gameTime, TextureCache& textures,
                   const ContentLibrary& content);
    // Canvas `index` was made anew: its picture is gone.
    void forget(int index) { ahead_[index] = Picture{}; }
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
    // A picture of the sky and where it lies: the texture, the part of it the picture fills.
    struct Picture {
        GLuint texture = 0;
        Vec2 area{1};  // the picture's size over the texture's
        Vec2 texel{0};  // one texel of the texture
        bool drawn = false;
        long order = 0;  // of drawing, newest highest
        Look look;
        double time = 0;  // the game time its clouds were drawn at
        glm::mat4 viewProj{1};
    };
    // Sizes the own picture's texture for a drawable of `size`.
    void fit(Vec2 size);
    static Look lookOf(const SkyMaterial& sky);
    // Draws the picture of `look` through `viewProj` (turn only) into the bound framebuffer, at
    // the corner of `picture`'s texture, and records it there.
    void drawPicture(Picture& picture, const Look& look, const glm::mat4& viewProj, double gameTime,
                     TextureCache& textures, const ContentLibrary& content);
    // Whether `picture` shows `look` and covers `viewProj` turned `reach` times wider.
    static bool serves(const Picture& picture, const Look& look, const glm::mat4& viewProj, float reach = 1);
    bool clouds_ = false;
    GLuint program_ = 0, stretch_ = 0, vao_ = 0, ownTexture_ = 0, framebuffer_ = 0;
    glm::ivec2 size_{0};  // the pictures' size
    struct {
        GLint invViewProj, top, horizon, bottom, cloudTex, cloudColor, cloudDrift;
    } u_{};
    GLint uPicture_ = -1, uToPicture_ = -1, uArea_ = -1;
    Picture own_, ahead_[kCanvases];
    long drawings_ = 0;
    // The prepared view: the picture it reads and its turn into it.
    const Picture* reading_ = nullptr;
    glm::mat4 toPicture_{1};
};

}  // namespace sf
