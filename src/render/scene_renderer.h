#pragma once
// Draws the world from every live camera: the sky, flat-shaded meshes and models lit by the sun
// and point lights with fog, 3D texts facing the camera, and particles. How much of the light is
// worked out depends on the quality (see RenderQuality).
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "render/ahead_canvas.h"
#include "render/decal_renderer.h"
#include "render/font_atlas.h"
#include "render/gl_api.h"
#include "render/gpu_textures.h"
#include "render/models.h"
#include "render/picture_rotation.h"
#include "render/sky_pass.h"

namespace sf {

class Camera;
class ContentLibrary;

// low: lighting per vertex and textures; medium: adds the baked light of the static world and the
// clouds; high: adds point lights per pixel (flashes and blasts light the floor round them) and a
// sun shadow map of what moves (fighters, props, dropped guns) round the camera.
enum class RenderQuality { Low, Medium, High };
// "low", "medium", "high"; false for anything else.
bool parseRenderQuality(const std::string& name, RenderQuality& out);

struct SceneStats {
    int cameras = 0, drawCalls = 0, particles = 0;
};

// Where the sun's shadow map holds a caster, on a coarse grid over the map's square seen along the
// sun: whatever lies outside every caster's footprint cannot be in shadow, so it skips the lookup.
class ShadowFootprint {
public:
    // Empties the grid for a map of `lightViewProj` (orthographic, `halfWidth` metres each way).
    void clear(const glm::mat4& lightViewProj, float halfWidth);
    void mark(Vec3 centre, float radius);
    // Whether a sphere's footprint meets a caster's; always false before the first clear (no map).
    bool covers(Vec3 centre, float radius) const;

private:
    static constexpr int kCells = 32;
    // The cells (x0, y0, x1, y1) under the sphere; false if none is on the map.
    bool cellRange(Vec3 centre, float radius, glm::ivec4& range) const;
    glm::mat4 lightViewProj_{1};
    float halfWidth_ = 1;
    std::bitset<kCells * kCells> cells_;
    bool active_ = false;
};

class SceneRenderer {
public:
    // Builds the programs for `quality`.
    bool init(RenderQuality quality, std::string& error);
    // The lit programs' bodies (vertex, fragment; buildProgram adds the version line), one per
    // variant of `quality`: how many there are, and each.
    struct LitSource {
        std::string vertex, fragment;
    };
    static int litVariants(RenderQuality quality);
    static LitSource litSource(RenderQuality quality, int variant);
    void shutdown();
    // Draws every live camera in depth order into a drawable of `size` pixels; `gameTime` moves the
    // clouds. First, what later frames read (see drawAhead). Leaves the default framebuffer bound.
    SceneStats render(Vec2 size, double gameTime, FontCache& fonts, TextureCache& textures,
                      const ContentLibrary& content);

private:
    struct Draw {
        Primitive mesh;
        glm::mat4 model;
        Color color, emission;
        const std::string* material;  // the renderer's field: lives as long as this frame
        bool castsShadow = false;     // a model's part away from the camera (not the player's hands)
        float radius = 0;             // of a sphere round the model's origin holding the whole mesh
    };
    // What one instance of a mesh carries to the lit and depth programs (see kInstanceInputs).
    struct Instance {
        glm::mat4 model;
        glm::mat3 normal;
        Vec4 color, emission;
    };
    // Bit i: the camera's point light i (see lightSpheres_) reaches the instance.
    using LightMask = std::uint32_t;
    // A run of instances of one mesh with one material, drawn with one call.
    struct Batch {
        Primitive mesh;
        const std::string* material;
        int first, count;
        LightMask lights;  // the lights that reach some instance: only these are handed to its program
        bool shadowed;     // some instance may lie in a caster's shadow (see ShadowMap::footprint)
        bool pixelLit;     // at high quality, lit per pixel: its instances are large (kPixelLitRadius)
    };
    // The draws of `list` inside `frustum` (planes as in frustumPlanes), grouped into batches of
    // consecutive draws sharing mesh, material and whether a light reaches them; their instances
    // are uploaded at once.
    // With `casters`, only the shadow casters, marked on its grid.
    void batchVisible(const std::vector<Draw>& list, const Vec4 (&frustum)[6], ShadowFootprint* casters = nullptr);
    std::vector<Vec4> lightSpheres_, lightColors_;  // this camera's point lights: place and range, colour
    // The lights that reach a sphere, the strongest few of them where it stands (kMaxBatchLights).
    LightMask strongestLights(Vec3 centre, float radius) const;
    // Points the mesh's instance attributes at the batch's first instance and draws it.
    void drawBatch(const Batch& b, SceneStats& stats);
    // The texture and its repeat in metres for a material name ("none": plain white).
    struct Surface {
        GLuint texture;
        float tile, gain;
    };
    Surface surface(const std::string& material, TextureCache& textures, const ContentLibrary& content);
    struct LitProgram;
    // The scene's baked light map and the area it covers (a white texel over everything without one).
    void bindBakedLight(TextureCache& textures, const LitProgram& p);
    void drawCamera(const Camera& cam, Vec2 size, bool first, FontCache& fonts, TextureCache& textures,
                    const ContentLibrary& content, SceneStats& stats);
    std::string textFont_;  // 3D texts: DejaVu Sans Bold, the content's own copy first
    // This frame's draws; `eye`: the main camera's place, for the nearest-first order and the
    // meshes' detail, with the pixels it sees to a radian.
    void collect(Vec3 eye, float pixelsPerRadian);
    // The sun: the brightest directional light (straight down and dark without one).
    static void findSun(Vec3& dir, Vec3& color);
    // High quality: the program that draws this frame's shadow casters into the depth map from the
    // sun, over an area ahead of the eye; a later frame reads it (see drawAhead).
    bool initShadowMap(std::string& error);
    struct ShadowEye {
        Vec3 position, forward;
    };
    // What a canvas's depth holds of the sun's shadow: the depth texture (0 if the canvas was last
    // drawn for the sky alone), world to that texture and depth range, and where it holds casters.
    struct ShadowMap {
        GLuint depth = 0;
        glm::mat4 matrix{1};
        ShadowFootprint footprint;
    };
    // Before the frame's cameras, the canvas later frames read (see AheadCanvas): the sun's shadow
    // map at high quality, of this frame's casters round the main camera `eye`, and the sky's
    // picture of its view when due (see SkyPass). Drawn first, the software renderer rasterises it
    // while the world is being sent to it; read the next frame (by then that renderer has let go
    // of it: see PictureRotation), nothing waits for it.
    void drawAhead(const Camera& eye, Vec2 size, TextureCache& textures, const ContentLibrary& content,
                   SceneStats& stats);
    // Into `canvas`, bound, whose depth corner it fills, and records it in `map`.
    void renderShadowMap(const ShadowEye& eye, const AheadCanvas& canvas, ShadowMap& map, SceneStats& stats);
    // Drawn in turn (see PictureRotation), a shadow map for each canvas.
    static_assert(SkyPass::kCanvases == PictureRotation::kMaxLag + 1);
    AheadCanvas canvases_[SkyPass::kCanvases];
    ShadowMap shadowMaps_[SkyPass::kCanvases];
    PictureRotation aheadTurns_;
    // The map this frame reads; nullptr before the first is ready.
    const ShadowMap* shadowRead() const;
    GLuint shadow_ = 0;
    GLint usLightViewProj_ = -1;
    struct LitProgram {
        GLuint id = 0;
        GLint viewProj, ambient, sunDir, sunColor, pointCount, pointPos, pointColor, camPos, fog, fogColor, tile, tex,
            texGain, bake, bakeArea, shadow, shadowMatrix;
        LightMask uploaded = 0;  // the lights its point uniforms hold now
    };
    // Hands the program the lights of `mask` if it does not hold them already.
    void useLights(LitProgram& p, LightMask mask);
    // [0] lights per vertex at low and medium and leaves point lights out at high. At high only,
    // kPixelLights adds them per pixel, for what a light reaches, and kShadowed the shadow map's
    // lookup, for what may lie in a caster's shadow: both cost every pixel they run on.
    static constexpr int kPixelLights = 1, kShadowed = 2, kLitVariants = 4;
    LitProgram lit_[kLitVariants];
    SkyPass sky_;
    GLuint sprite_ = 0;
    RenderQuality quality_ = RenderQuality::High;
    const ContentLibrary* content_ = nullptr;  // this frame's
    double time_ = 0;
    struct {
        GLint viewProj, mode, tex;
    } up_{};
    GLuint meshVao_[static_cast<int>(Primitive::Count)] = {}, meshVbo_[static_cast<int>(Primitive::Count)] = {},
           meshIndices_[static_cast<int>(Primitive::Count)] = {};
    int meshCount_[static_cast<int>(Primitive::Count)] = {};  // indices a mesh draws
    GLuint emptyVao_ = 0, spriteVao_ = 0, spriteVbo_ = 0, instanceVbo_ = 0;
    std::vector<Draw> opaque_, transparent_, sorted_;
    std::vector<Instance> instances_;
    std::vector<Batch> batches_;
    std::vector<PosedPart> parts_;
    std::vector<float> spriteVerts_;
    DecalRenderer decals_;
};

}  // namespace sf
