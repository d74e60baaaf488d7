#include "render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <utility>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/debug_view.h"
#include "engine/content.h"
#include "engine/widgets.h"
#include "render/animator.h"
#include "render/baked_light.h"
#include "render/camera.h"
#include "render/light.h"
#include "render/mesh_renderer.h"
#include "render/particle_system.h"
#include "render/sky.h"
#include "render/ui_renderer.h"

namespace sf {

namespace {

// QUALITY 0 lights and fogs per vertex, as the faces are flat and small and a software renderer
// (phones' fallback, the test machines) spends its time per pixel; only the texture is per pixel.
// QUALITY 1 adds the baked light of the static world (sun shadow and ambient occlusion, one
// texel per half metre of ground) and QUALITY 2 point lights per pixel on large surfaces, so a
// muzzle flash or a blast lights a pool of floor round it.
// Textures repeat in world space on the face's main axis: no texture coordinates in the meshes,
// and a wall scaled to 30 m keeps its bricks the size of bricks.
// Each object is an instance: its matrices and colours come per instance, so a mesh's copies with
// one material go in one draw call (the software renderer pays per call, and per uniform change).
// Per instance, from location 2 on: the model matrix, the normal matrix, the colour and the
// emission, laid out as SceneRenderer::Instance.
constexpr GLuint kFirstInstanceLocation = 2;
// The instance's columns: four of the model matrix, three of the normal matrix, colour, emission.
constexpr GLuint kInstanceColumns = 9;
const char* kInstanceInputs = R"(
layout(location = 2) in mat4 iModel; layout(location = 6) in mat3 iNormal;
layout(location = 9) in vec4 iColor; layout(location = 10) in vec4 iEmission;
)";
// The point lights of a batch (at most kMaxBatchLights), lit at a place facing `n`: xyz the place,
// w one over the range; the light falls to nothing at the range. Each light in turn, bounded by the
// batch's count: the software renderer runs a loop over the count at a cost well above that of
// the lights themselves, and looks each light up by constant index this way. Both stages read the
// count: OpenGL ES links it only at one precision in both.
const char* kPointLights = R"(
uniform highp int uPointCount; uniform vec4 uPointPos[4]; uniform vec4 uPointColor[4];
vec3 pointLight(vec4 pos, vec4 color, vec3 world, vec3 n) {
    vec3 d = pos.xyz - world;
    float d2 = dot(d, d), inv = inversesqrt(max(d2, 1e-8));
    float att = clamp(1.0 - d2 * inv * pos.w, 0.0, 1.0);
    return color.rgb * (att * att * max(dot(n, d) * inv, 0.0));
}
vec3 pointLights(vec3 world, vec3 n) {
    vec3 sum = vec3(0.0);
    if (uPointCount > 0) sum += pointLight(uPointPos[0], uPointColor[0], world, n);
    if (uPointCount > 1) sum += pointLight(uPointPos[1], uPointColor[1], world, n);
    if (uPointCount > 2) sum += pointLight(uPointPos[2], uPointColor[2], world, n);
    if (uPointCount > 3) sum += pointLight(uPointPos[3], uPointColor[3], world, n);
    return sum;
}
)";
const char* kLitVs = R"(
in vec3 aPos; in vec3 aNormal;
uniform mat4 uViewProj;
uniform vec3 uAmbient;
uniform vec3 uSunDir; uniform vec3 uSunColor;
uniform vec3 uCamPos; uniform vec3 uFog; uniform float uTile;
out vec3 vAmbient; out vec3 vSun; out vec2 vUv; out float vFog;
flat out vec4 vColor; flat out vec3 vEmission;
#if QUALITY > 0
// Every face is flat, so its normal is the same at each corner; what is linear in the world
// position (the baked map's and the shadow map's coordinates) is worked out here, per corner.
uniform vec4 uBakeArea;
flat out vec3 vN; out vec2 vBakeUv; out float vHeight;
#endif
#if QUALITY > 1 && PIXEL_LIGHTS
out vec3 vWorld;
#endif
#if QUALITY > 1 && SHADOW
uniform mat4 uShadowMatrix;
out vec3 vShadow;
#endif
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    vec3 n = normalize(iNormal * aNormal);
    vColor = iColor;
    vEmission = iEmission.rgb * iEmission.a;
    vec3 a = abs(n);
    vUv = (a.y >= a.x && a.y >= a.z ? w.xz : (a.x >= a.z ? vec2(w.z, w.y) : w.xy)) / uTile;
    vAmbient = uAmbient;
    vSun = uSunColor * max(dot(n, -uSunDir), 0.0);
#if QUALITY < 2 || !PIXEL_LIGHTS
    vAmbient += pointLights(w.xyz, n);
#endif
#if QUALITY > 0
    // The map holds the ground and the tops of what stands on it; a side face reads the ground just
    // in front of it.
    vN = n;
    vBakeUv = (w.xz + n.xz * 0.3 - uBakeArea.xy) * uBakeArea.zw;
    vHeight = w.y;
#endif
#if QUALITY > 1 && PIXEL_LIGHTS
    vWorld = w.xyz;
#endif
#if QUALITY > 1 && SHADOW
    vShadow = (uShadowMatrix * vec4(w.xyz + n * 0.04, 1.0)).xyz;
#endif
    vFog = uFog.z > 0.5 ? clamp((length(w.xyz - uCamPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0) : 0.0;
    gl_Position = uViewProj * w;
}
)";
const char* kLitFs = R"(
in vec3 vAmbient; in vec3 vSun; in vec2 vUv; in float vFog;
flat in vec4 vColor; flat in vec3 vEmission;
#if QUALITY > 0
flat in vec3 vN; in vec2 vBakeUv; in float vHeight;
uniform sampler2D uBake;
#endif
#if QUALITY > 1 && PIXEL_LIGHTS
in vec3 vWorld;
#endif
#if QUALITY > 1 && SHADOW
in vec3 vShadow;
uniform highp sampler2DShadow uShadow;
#endif
uniform sampler2D uTex; uniform float uTexGain;
uniform vec3 uFogColor;
out vec4 oColor;
void main() {
    vec3 ambient = vAmbient, sun = vSun;
#if QUALITY > 0
    // A side face's reading fades out with height: dark feet of walls, shadowed fronts of crates.
    vec2 bake = texture(uBake, vBakeUv).rg;
    float keep = (1.0 - abs(vN.y)) * clamp(vHeight / 2.5, 0.0, 1.0);
    sun *= mix(bake.r, 1.0, keep);
    ambient *= mix(bake.g, 1.0, keep);
#endif
#if QUALITY > 1 && SHADOW
    // The sun's shadow of what moves: one compared tap, its edge smoothed by the linear filter.
    vec3 s = vShadow;
    if (s.x > 0.0 && s.x < 1.0 && s.y > 0.0 && s.y < 1.0 && s.z < 1.0) sun *= 0.25 + 0.75 * texture(uShadow, s);
#endif
#if QUALITY > 1 && PIXEL_LIGHTS
    ambient += pointLights(vWorld, vN);
#endif
    vec3 c = vColor.rgb * texture(uTex, vUv).rgb * uTexGain * (ambient + sun) + vEmission;
    oColor = vec4(mix(c, uFogColor, vFog), vColor.a);
}
)";
// The shadow map's pass: depth only.
const char* kDepthVs = R"(
in vec3 aPos;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * iModel * vec4(aPos, 1.0); }
)";
const char* kDepthFs = R"(
out vec4 oColor;
void main() { oColor = vec4(1.0); }
)";
constexpr size_t kMaxPointLights = 8;  // a camera's: the nearest
// What one batch is lit by at most, as the lit programs' arrays hold (kPointLights): the strongest
// where it stands. Every light costs each of the batch's pixels, and a floor tile under a fire
// fight would otherwise pay for all eight.
constexpr size_t kMaxBatchLights = 4;
// At high quality what is at least this large (the radius of a sphere round it, metres) is lit by
// point lights per pixel, so a floor or a wall shows the pool round a flash; smaller parts (a
// fighter's limbs, a gun) are lit per corner, which looks the same on faces that small.
constexpr float kPixelLitRadius = 1.5f;
constexpr int kShadowSize = 512;
constexpr float kShadowRadius = 18;  // metres covered each way round the point ahead of the camera
// Planes whose bounding sphere is wider than this are drawn in tiles (see Primitive::PlaneTile).
constexpr float kTiledFloorRadius = 20;
const char* kSpriteVs = R"(
in vec3 aPos; in vec2 aUv; in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv; out vec4 vColor;
void main() { vUv = aUv; vColor = aColor; gl_Position = uViewProj * vec4(aPos, 1.0); }
)";
const char* kSpriteFs = R"(
in vec2 vUv; in vec4 vColor;
uniform int uMode; uniform sampler2D uTex;
out vec4 oColor;
void main() {
    if (uMode == 0) {
        float d = length(vUv * 2.0 - 1.0);
        oColor = vec4(vColor.rgb, vColor.a * clamp((1.0 - d) * 2.5, 0.0, 1.0));
    } else {
        oColor = vec4(vColor.rgb, vColor.a * texture(uTex, vUv).r);
    }
}
)";

// Accepts null, so callers can pass the result of a component lookup directly.
bool live(const Component* c) { return c && c->isActiveAndEnabled(); }

// The six planes (xyz inward normal, w distance) of what `viewProj` shows, normalised so a point's
// distance to each is in world units.
void frustumPlanes(const glm::mat4& viewProj, Vec4 (&out)[6]) {
    // glm stores columns, so the transpose makes the matrix's rows addressable. A clip point is
    // inside the left plane when x + w >= 0, which is the last row plus the first; the other five
    // follow the same pattern.
    const glm::mat4 t = glm::transpose(viewProj);
    const Vec4 rows[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (int i = 0; i < 6; ++i) out[i] = rows[i] / std::max(glm::length(Vec3(rows[i])), 1e-6f);
}

// A sphere round the primitive's centre (its model's origin) holding all of it, scaled and turned.
float boundingRadius(Primitive mesh, const glm::mat4& model) {
    // The length of a column is the scale along that axis. Adding the three scaled half sizes can
    // overestimate but never cuts a corner off: a cube of side 1 gets 1.5, where its true half
    // diagonal is 0.87.
    const Vec3 half = primitiveSize(mesh) * 0.5f;
    return glm::length(Vec3(model[0])) * half.x + glm::length(Vec3(model[1])) * half.y +
           glm::length(Vec3(model[2])) * half.z;
}

// Rejects a sphere that lies wholly behind one plane. One near a corner of the frustum may pass
// although it is out of view, which costs a draw but loses nothing visible.
bool sphereInside(const Vec4 (&frustum)[6], Vec3 centre, float radius) {
    for (const Vec4& p : frustum)
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
}

// Metres over which a material's texture repeats once: a brick course, a plate, a plank.
float tileMetres(const std::string& material) {
    // These lengths become uTile, the divisor of world positions, so they must not be zero.
    if (material == "bricks") return 2.5f;
    if (material == "panels") return 2.4f;
    if (material == "wood") return 1.2f;
    if (material == "sand" || material == "concrete") return 5.0f;
    return 3.0f;
}

}  // namespace

// Starts a new coarse grid over the square the light sees. The shadow pass marks the cells under
// its casters, and the camera passes then ask whether an object touches a marked cell, to choose
// the cheaper program where no shadow can fall.
void ShadowFootprint::clear(const glm::mat4& lightViewProj, float halfWidth) {
    lightViewProj_ = lightViewProj;
    halfWidth_ = halfWidth;
    cells_.reset();
    active_ = true;
}

// Gives the inclusive cell range under a sphere, or false when it misses the square or no map is
// active. The projection is orthographic, so there is no divide by w, and a radius becomes clip
// units by dividing by the half width: 1.8 m of 18 is 0.1.
bool ShadowFootprint::cellRange(Vec3 centre, float radius, glm::ivec4& range) const {
    if (!active_) return false;
    const Vec4 p = lightViewProj_ * Vec4(centre, 1);
    // One cell of margin: the map's filtered edge reaches a little past the caster.
    const float r = radius / halfWidth_ + 2.0f / kCells;
    // Rounds down instead of towards zero: a sphere ending just left of the square gets cell -1
    // and an empty range, where a plain cast would put it in cell 0.
    auto cell = [](float ndc) { return static_cast<int>(std::floor((ndc + 1) * 0.5f * kCells)); };
    range = {std::max(cell(p.x - r), 0), std::max(cell(p.y - r), 0), std::min(cell(p.x + r), kCells - 1),
             std::min(cell(p.y + r), kCells - 1)};
    return range.x <= range.z && range.y <= range.w;
}

// Marks the whole square round the sphere, corners included, so the answer errs towards
// "shadowed".
void ShadowFootprint::mark(Vec3 centre, float radius) {
    glm::ivec4 r;
    if (!cellRange(centre, radius, r)) return;
    for (int y = r.y; y <= r.w; ++y)
        for (int x = r.x; x <= r.z; ++x) cells_.set(static_cast<size_t>(y * kCells + x));
}

// Height along the sun is not looked at: an object above its neighbour's shadow also counts as
// covered. The shader's depth comparison settles the real result.
bool ShadowFootprint::covers(Vec3 centre, float radius) const {
    glm::ivec4 r;
    if (!cellRange(centre, radius, r)) return false;
    for (int y = r.y; y <= r.w; ++y)
        for (int x = r.x; x <= r.z; ++x)
            if (cells_.test(static_cast<size_t>(y * kCells + x))) return true;
    return false;
}

// An unknown name returns false and leaves `out` as it was, so the caller's default survives.
bool parseRenderQuality(const std::string& name, RenderQuality& out) {
    if (name == "low") return out = RenderQuality::Low, true;
    if (name == "medium") return out = RenderQuality::Medium, true;
    if (name == "high") return out = RenderQuality::High, true;
    return false;
}

int SceneRenderer::litVariants(RenderQuality quality) { return quality == RenderQuality::High ? kLitVariants : 1; }

SceneRenderer::LitSource SceneRenderer::litSource(RenderQuality quality, int variant) {
    const std::string defines = "#define QUALITY " + std::to_string(static_cast<int>(quality)) +
                                "\n#define PIXEL_LIGHTS " + std::to_string(variant & kPixelLights) + "\n#define SHADOW " +
                                std::to_string((variant & kShadowed) ? 1 : 0) + "\n";
    return {defines + kInstanceInputs + kPointLights + kLitVs, defines + kPointLights + kLitFs};
}

bool SceneRenderer::init(RenderQuality quality, std::string& error) {
    quality_ = quality;
    auto U = [](GLuint p, const char* n) { return gl::GetUniformLocation(p, n); };
    for (int variant = 0; variant < litVariants(quality); ++variant) {
        const LitSource src = litSource(quality, variant);
        const GLuint p = gl::buildProgram(src.vertex.c_str(), src.fragment.c_str(), {"aPos", "aNormal"}, error);
        if (!p) return false;
        lit_[variant] = {p,
                             U(p, "uViewProj"),   U(p, "uAmbient"),  U(p, "uSunDir"),     U(p, "uSunColor"),
                             U(p, "uPointCount"), U(p, "uPointPos"), U(p, "uPointColor"), U(p, "uCamPos"),
                             U(p, "uFog"),        U(p, "uFogColor"), U(p, "uTile"),       U(p, "uTex"),
                             U(p, "uTexGain"),    U(p, "uBake"),     U(p, "uBakeArea"),   U(p, "uShadow"),
                             U(p, "uShadowMatrix")};
    }
    if (!sky_.init(quality != RenderQuality::Low, error)) return false;
    sprite_ = gl::buildProgram(kSpriteVs, kSpriteFs, {"aPos", "aUv", "aColor"}, error);
    if (!sprite_ || !decals_.init(error)) return false;
    up_ = {U(sprite_, "uViewProj"), U(sprite_, "uMode"), U(sprite_, "uTex")};

    const int n = static_cast<int>(Primitive::Count);
    gl::GenVertexArrays(n, meshVao_);
    gl::GenBuffers(n, meshVbo_);
    gl::GenBuffers(n, meshIndices_);
    gl::GenBuffers(1, &instanceVbo_);
    for (int i = 0; i < n; ++i) {
        // Indexed: the software renderer shades a face's shared corners once, not per triangle.
        const IndexedMesh m = indexed(primitiveMesh(static_cast<Primitive>(i)));
        gl::BindVertexArray(meshVao_[i]);
        gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIndices_[i]);
        gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint16_t)),
                       m.indices.data(), GL_STATIC_DRAW);
        gl::BindBuffer(GL_ARRAY_BUFFER, meshVbo_[i]);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(float)), m.vertices.data(),
                       GL_STATIC_DRAW);
        gl::EnableVertexAttribArray(0);
        gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(0));
        gl::EnableVertexAttribArray(1);
        gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
        gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        for (GLuint a = kFirstInstanceLocation; a < kFirstInstanceLocation + kInstanceColumns; ++a) {
            gl::EnableVertexAttribArray(a);
            gl::VertexAttribDivisor(a, 1);
        }
        meshCount_[i] = static_cast<int>(m.indices.size());
    }
    gl::GenVertexArrays(1, &emptyVao_);
    gl::GenVertexArrays(1, &spriteVao_);
    gl::GenBuffers(1, &spriteVbo_);
    gl::BindVertexArray(spriteVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    const GLsizei stride = 9 * sizeof(float);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    gl::BindVertexArray(0);
    if (quality == RenderQuality::High && !initShadowMap(error)) return false;
    aheadTurns_ = PictureRotation(1);
    for (int i = 0; i < aheadTurns_.pictures(); ++i) {
        canvases_[i].fit(shadow_ ? kShadowSize : 0, glm::ivec2(1), error);
        if (!error.empty()) return false;
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

bool SceneRenderer::initShadowMap(std::string& error) {
    const std::string depthVs = std::string(kInstanceInputs) + kDepthVs;
    shadow_ = gl::buildProgram(depthVs.c_str(), kDepthFs, {"aPos"}, error);
    if (!shadow_) return false;
    usLightViewProj_ = gl::GetUniformLocation(shadow_, "uLightViewProj");
    return true;
}

// Without a directional light the result is black light from straight above, so the sun adds
// nothing and the shadow map still has a valid direction. Of two equally bright suns the first in
// the live list stays, as a later one must be strictly brighter.
void SceneRenderer::findSun(Vec3& dir, Vec3& color) {
    dir = {0, -1, 0};
    color = Vec3(0);
    float best = -1;
    for (Component* c : registry().of<Light>().live) {
        if (!live(c)) continue;
        const auto* l = static_cast<const Light*>(c);
        if (!l->isDirectional() || l->intensity <= best) continue;
        best = l->intensity;
        dir = glm::normalize(l->transform().forward());
        color = Vec3(l->color.r, l->color.g, l->color.b) * l->intensity;
    }
}

const SceneRenderer::ShadowMap* SceneRenderer::shadowRead() const {
    const int read = aheadTurns_.read();
    return read < 0 || !shadowMaps_[read].depth ? nullptr : &shadowMaps_[read];
}

void SceneRenderer::renderShadowMap(const ShadowEye& eye, const AheadCanvas& canvas, ShadowMap& map,
                                    SceneStats& stats) {
    Vec3 sunDir, sunColor;
    findSun(sunDir, sunColor);
    // A square of ground ahead of the camera, seen along the sun; its centre moves in whole texels
    // so the shadows' edges do not crawl as the player turns and walks.
    Vec3 fwd = eye.forward;
    fwd.y = 0;
    fwd = glm::length(fwd) > 1e-3f ? glm::normalize(fwd) : Vec3(0, 0, 1);
    const Vec3 centre = eye.position + fwd * (kShadowRadius * 0.6f);
    const Vec3 up = std::abs(sunDir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    glm::mat4 view = glm::lookAt(Vec3(0), sunDir, up);
    Vec4 c = view * Vec4(centre, 1);
    const float texel = 2 * kShadowRadius / kShadowSize;
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    const glm::mat4 proj = glm::ortho(c.x - kShadowRadius, c.x + kShadowRadius, c.y - kShadowRadius,
                                      c.y + kShadowRadius, -c.z - 60, -c.z + 60);
    const glm::mat4 lightViewProj = proj * view;
    // Onto the canvas's corner that the map's square fills.
    const Vec2 share = Vec2(kShadowSize) / Vec2(canvas.size());
    const glm::mat4 toTexture = glm::scale(glm::mat4(1), Vec3(share, 1)) *
                                glm::translate(glm::mat4(1), Vec3(0.5f)) * glm::scale(glm::mat4(1), Vec3(0.5f));
    map.matrix = toTexture * lightViewProj;
    map.depth = canvas.depth();

    gl::Viewport(0, 0, kShadowSize, kShadowSize);
    gl::DepthMask(GL_TRUE);
    gl::ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);  // the canvas's colour is the sky's
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::CullFace(GL_BACK);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    gl::PolygonOffset(1.5f, 3.0f);
    gl::UseProgram(shadow_);
    gl::UniformMatrix4fv(usLightViewProj_, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    // Only the casters over the map's square, whatever their material.
    Vec4 frustum[6];
    frustumPlanes(lightViewProj, frustum);
    map.footprint.clear(lightViewProj, kShadowRadius);
    batchVisible(opaque_, frustum, &map.footprint);
    for (const Batch& b : batches_) {
        // A closed mesh's faces turned from the sun lie behind its near ones, which the depth keeps
        // anyway; an open plane casts from either side.
        if (b.mesh == Primitive::Plane || b.mesh == Primitive::PlaneTile) gl::Disable(GL_CULL_FACE);
        else gl::Enable(GL_CULL_FACE);
        drawBatch(b, stats);
    }
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void SceneRenderer::batchVisible(const std::vector<Draw>& list, const Vec4 (&frustum)[6], ShadowFootprint* casters) {
    const bool castersOnly = casters != nullptr;
    const ShadowMap* shade = shadowRead();
    instances_.clear();
    batches_.clear();
    for (const Draw& d : list) {
        if (castersOnly && !d.castsShadow) continue;
        const Vec3 centre = Vec3(d.model[3]);
        if (!sphereInside(frustum, centre, d.radius)) continue;
        if (castersOnly) casters->mark(centre, d.radius);
        LightMask lights = 0;
        bool shadowed = false;
        if (!castersOnly) {
            lights = strongestLights(centre, d.radius);
            shadowed = shade && shade->footprint.covers(centre, d.radius);
        }
        const bool pixelLit = quality_ == RenderQuality::High && lights && d.radius >= kPixelLitRadius;
        // A sphere's shadow is a few of the map's texels across: the far mesh draws it as well.
        const Primitive mesh = castersOnly && d.mesh == Primitive::Sphere ? Primitive::FarSphere : d.mesh;
        const Batch* last = batches_.empty() ? nullptr : &batches_.back();
        const bool joins = last && last->mesh == mesh &&
                           (castersOnly || (*last->material == *d.material && last->lights == lights &&
                                            last->shadowed == shadowed && last->pixelLit == pixelLit));
        if (!joins)
            batches_.push_back({mesh, d.material, static_cast<int>(instances_.size()), 0, lights, shadowed, pixelLit});
        ++batches_.back().count;
        // The depth pass reads the model matrix only.
        const glm::mat3 normal = castersOnly ? glm::mat3(1) : glm::inverseTranspose(glm::mat3(d.model));
        instances_.push_back({d.model, normal, Vec4(d.color.r, d.color.g, d.color.b, d.color.a),
                              Vec4(d.emission.r, d.emission.g, d.emission.b, d.emission.a)});
    }
    if (instances_.empty()) return;
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    gl::streamData(GL_ARRAY_BUFFER, instances_.size() * sizeof(Instance), instances_.data());
}

SceneRenderer::LightMask SceneRenderer::strongestLights(Vec3 centre, float radius) const {
    // How bright each light is at the sphere's nearest point; the dimmest leave first.
    std::pair<float, size_t> reach[kMaxPointLights];
    size_t n = 0;
    for (size_t i = 0; i < lightSpheres_.size(); ++i) {
        const float gap = std::max(glm::distance(centre, Vec3(lightSpheres_[i])) - radius, 0.0f);
        const float range = lightSpheres_[i].w;
        if (gap >= range) continue;
        const float fall = 1 - gap / range;
        reach[n++] = {glm::dot(Vec3(lightColors_[i]), Vec3(0.3f, 0.59f, 0.11f)) * fall * fall, i};
    }
    if (n > kMaxBatchLights) {
        std::partial_sort(reach, reach + kMaxBatchLights, reach + n, std::greater<>());
        n = kMaxBatchLights;
    }
    LightMask mask = 0;
    for (size_t k = 0; k < n; ++k) mask |= LightMask{1} << reach[k].second;
    return mask;
}

void SceneRenderer::useLights(LitProgram& p, LightMask mask) {
    if (p.uploaded == mask) return;
    p.uploaded = mask;
    Vec4 pos[kMaxPointLights], color[kMaxPointLights];
    GLsizei n = 0;
    for (size_t i = 0; i < lightSpheres_.size(); ++i)
        if (mask & (LightMask{1} << i)) {
            pos[n] = Vec4(Vec3(lightSpheres_[i]), 1 / std::max(lightSpheres_[i].w, 0.001f));
            color[n++] = lightColors_[i];
        }
    gl::Uniform1i(p.pointCount, n);
    if (n == 0) return;
    gl::Uniform4fv(p.pointPos, n, glm::value_ptr(pos[0]));
    gl::Uniform4fv(p.pointColor, n, glm::value_ptr(color[0]));
}

void SceneRenderer::drawBatch(const Batch& b, SceneStats& stats) {
    const int m = static_cast<int>(b.mesh);
    gl::BindVertexArray(meshVao_[m]);
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const GLsizei stride = sizeof(Instance);
    const size_t base = static_cast<size_t>(b.first) * sizeof(Instance);
    auto column = [&](GLuint location, GLint size, size_t offset) {
        gl::VertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offset));
    };
    GLuint at = kFirstInstanceLocation;
    for (size_t i = 0; i < 4; ++i) column(at++, 4, offsetof(Instance, model) + i * sizeof(Vec4));
    for (size_t i = 0; i < 3; ++i) column(at++, 3, offsetof(Instance, normal) + i * sizeof(Vec3));
    column(at++, 4, offsetof(Instance, color));
    column(at++, 4, offsetof(Instance, emission));
    gl::DrawElementsInstanced(GL_TRIANGLES, meshCount_[m], GL_UNSIGNED_SHORT, nullptr, b.count);
    ++stats.drawCalls;
}

void SceneRenderer::shutdown() {
    const int n = static_cast<int>(Primitive::Count);
    if (meshVao_[0]) gl::DeleteVertexArrays(n, meshVao_);
    if (meshVbo_[0]) gl::DeleteBuffers(n, meshVbo_);
    if (meshIndices_[0]) gl::DeleteBuffers(n, meshIndices_);
    for (GLuint* v : {&emptyVao_, &spriteVao_})
        if (*v) gl::DeleteVertexArrays(1, v);
    for (GLuint* b : {&spriteVbo_, &instanceVbo_})
        if (*b) gl::DeleteBuffers(1, b);
    for (LitProgram& p : lit_) {
        if (p.id) gl::DeleteProgram(p.id);
        p.id = 0;
    }
    for (GLuint p : {sprite_, shadow_})
        if (p) gl::DeleteProgram(p);
    sky_.shutdown();
    for (AheadCanvas& c : canvases_) c.release();
    for (ShadowMap& m : shadowMaps_) m = ShadowMap{};
    aheadTurns_.reset();
    decals_.shutdown();
    sprite_ = shadow_ = 0;
    meshVao_[0] = meshVbo_[0] = meshIndices_[0] = emptyVao_ = spriteVao_ = spriteVbo_ = instanceVbo_ = 0;
}

void SceneRenderer::collect(Vec3 eye, float pixelsPerRadian) {
    opaque_.clear();
    transparent_.clear();
    for (Component* c : registry().of<MeshRenderer>().live) {
        if (!live(c)) continue;
        const auto* r = static_cast<const MeshRenderer*>(c);
        const glm::mat4 world = r->transform().localToWorld();
        // What moves casts the sun's shadow (the static world has it baked); the player's own
        // hands and gun would only shade the floor oddly at the camera.
        const bool caster = quality_ == RenderQuality::High && MeshRenderer::isModel(r->shape) &&
                            r->shape != "building" && !(isHeldModel(r->shape) && r->gameObject().getComponentInParent<Camera>());
        auto add = [&](Primitive mesh, const glm::mat4& m, Color col, Color em) {
            std::vector<Draw>& list = col.a < 0.999f ? transparent_ : opaque_;
            mesh = meshAtDistance(mesh, m, glm::distance(Vec3(m[3]), eye), pixelsPerRadian);
            if (mesh != Primitive::Plane || boundingRadius(mesh, m) < kTiledFloorRadius) {
                list.push_back({mesh, m, col, em, &r->material, caster, boundingRadius(mesh, m)});
                return;
            }
            // A large floor in tiles on the same grid: the look is the same, and a lamp's pool or a
            // fighter's shadow costs only the tiles under it.
            const float step = primitiveSize(Primitive::PlaneTile).x;
            for (int i = 0; i < kPlaneTiles; ++i)
                for (int k = 0; k < kPlaneTiles; ++k) {
                    const Vec3 offset{step * (static_cast<float>(i) + 0.5f) - 5, 0, step * (static_cast<float>(k) + 0.5f) - 5};
                    const glm::mat4 tile = glm::translate(m, offset);
                    list.push_back({Primitive::PlaneTile, tile, col, em, &r->material, caster,
                                    boundingRadius(Primitive::PlaneTile, tile)});
                }
        };
        if (MeshRenderer::isModel(r->shape)) {
            static const AnimPose kRest;
            const auto* a = r->getComponent<Animator>();
            // The player's hands move with the gun they hold.
            if (!a && isHeldModel(r->shape)) a = r->gameObject().getComponentInParent<Animator>();
            parts_.clear();
            poseModel(r->shape, live(a) ? a->pose() : kRest, r->color, r->emission, parts_);
            for (const PosedPart& p : parts_) add(p.mesh, world * p.local, p.color, p.emission);
        } else {
            add(primitiveFromName(r->shape), world, r->color, r->emission);
        }
    }
    // The debug view's marks: unlit-looking solid spheres (their colour as emission too).
    static const std::string kPlain = "none";
    for (const DebugSphere& s : debugView().takeSpheres()) {
        const glm::mat4 m = glm::scale(glm::translate(glm::mat4(1), s.center), Vec3(2 * s.radius));
        opaque_.push_back({Primitive::Sphere, m, s.color, s.color, &kPlain, false, boundingRadius(Primitive::Sphere, m)});
    }
    // Fewer texture and buffer switches: group by material, then mesh; within that, nearest first,
    // so the depth test spares the software renderer the shading of what is hidden behind.
    std::stable_sort(opaque_.begin(), opaque_.end(), [&](const Draw& a, const Draw& b) {
        const int m = a.material->compare(*b.material);
        if (m != 0) return m < 0;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return glm::dot(Vec3(a.model[3]) - eye, Vec3(a.model[3]) - eye) <
               glm::dot(Vec3(b.model[3]) - eye, Vec3(b.model[3]) - eye);
    });
}

SceneRenderer::Surface SceneRenderer::surface(const std::string& material, TextureCache& textures,
                                              const ContentLibrary& content) {
    // An unknown name gives the same plain surface as "none": a white texture with a gain of 1,
    // which leaves the object's own colour.
    const Texture* t = material == "none" ? nullptr : content.get<Texture>(material);
    // Textures keep near 0.78 on average: the gain brings the object's own colour back.
    return t ? Surface{textures.texture(*t, true), tileMetres(material), 1.28f} : Surface{textures.white(), 1, 1};
}

SceneStats SceneRenderer::render(Vec2 size, double gameTime, FontCache& fonts, TextureCache& textures,
                                 const ContentLibrary& content) {
    SceneStats stats;
    content_ = &content;
    time_ = gameTime;
    if (textFont_.empty()) textFont_ = UiRenderer::fontFile(&content, nullptr, true).string();
    std::vector<Camera*> cams;
    for (Component* c : registry().of<Camera>().live)
        if (live(c)) cams.push_back(static_cast<Camera*>(c));
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    gl::Viewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    gl::DepthMask(GL_TRUE);
    if (cams.empty()) {
        gl::ClearColor(0, 0, 0, 1);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        debugView().takeSpheres();  // nothing to draw them in
        return stats;
    }
    const Camera* main = Camera::main();
    const Camera& eye = main && live(main) ? *main : *cams[0];
    collect(eye.transform().position(), size.y / (2 * std::tan(glm::radians(eye.fieldOfView) / 2)));
    drawAhead(eye, size, textures, content, stats);
    // Every camera fills the screen, so one that clears the colour hides all drawn before it.
    size_t from = 0;
    for (size_t i = 0; i < cams.size(); ++i)
        if (cams[i]->clearFlags != "depth") from = i;
    for (size_t i = from; i < cams.size(); ++i) drawCamera(*cams[i], size, i == from, fonts, textures, content, stats);
    stats.cameras = static_cast<int>(cams.size());
    aheadTurns_.endFrame();
    gl::BindVertexArray(0);
    return stats;
}

void SceneRenderer::drawAhead(const Camera& eye, Vec2 size, TextureCache& textures, const ContentLibrary& content,
                              SceneStats& stats) {
    const SkyMaterial* sky = sceneSky();
    if (sky && (!sky->gameObject().alive() || eye.clearFlags != "sky")) sky = nullptr;
    const glm::mat4 view = eye.viewMatrix(), proj = eye.projectionMatrix(size.x / std::max(size.y, 1.0f));
    const bool shadowDue = shadow_ != 0;
    // A canvas drawn for the shadow map gets the sky's picture too, so that every frame reads a
    // sky as old as its shadows (not one older every other frame).
    const bool skyDue = sky && (shadowDue || sky_.due(*sky, view, proj, size, time_));
    if (!shadowDue && !skyDue) return;
    const int turn = aheadTurns_.target();
    AheadCanvas& canvas = canvases_[turn];
    std::string unused;  // its formats were tried at init
    if (canvas.fit(shadow_ ? kShadowSize : 0, SkyPass::pictureSize(size), unused)) sky_.forget(turn);
    gl::BindFramebuffer(GL_FRAMEBUFFER, canvas.framebuffer());
    shadowMaps_[turn].depth = 0;
    if (shadowDue)
        renderShadowMap({eye.transform().position(), eye.transform().forward()}, canvas, shadowMaps_[turn], stats);
    if (skyDue)
        sky_.drawAhead(turn, SkyCanvas{canvas.colour(), canvas.size().x, canvas.size().y}, *sky, view, proj, size,
                       time_, textures, content);
    aheadTurns_.drawn(turn, true);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
}

// Puts the baked map on texture unit 1 for the program in use. Without a map the white texture
// stands in: it reads as full sun and full ambient, so the shader needs no separate case. Unit 1
// stays active, and the caller switches back.
void SceneRenderer::bindBakedLight(TextureCache& textures, const LitProgram& p) {
    const BakedLight* baked = BakedLight::current();
    const Texture* map = nullptr;
    if (baked && !baked->map.empty() && content_) map = content_->get<Texture>(baked->map);
    gl::ActiveTexture(GL_TEXTURE1);
    gl::BindTexture(GL_TEXTURE_2D, map ? textures.texture(*map, false) : textures.white());
    gl::Uniform1i(p.bake, 1);
    const Vec4 a = map ? Vec4(baked->areaMin, baked->areaMax) : Vec4(0, 0, 1, 1);
    // Holds the corner and the inverse size, so the shader needs one subtraction and one
    // multiplication. For an area from -50 to 50, x = 0 becomes 50 * 0.01 = 0.5. The floor keeps
    // an empty area from dividing by zero.
    const float area[4] = {a.x, a.y, 1 / std::max(a.z - a.x, 0.01f), 1 / std::max(a.w - a.y, 0.01f)};
    gl::Uniform4fv(p.bakeArea, 1, area);
}

void SceneRenderer::drawCamera(const Camera& cam, Vec2 size, bool first, FontCache& fonts, TextureCache& textures,
                               const ContentLibrary& content, SceneStats& stats) {
    const SkyMaterial* sky = sceneSky();
    if (sky && !sky->gameObject().alive()) sky = nullptr;
    const bool skyClear = cam.clearFlags == "sky" && sky;
    const float aspect = size.x / std::max(size.y, 1.0f);
    const glm::mat4 view = cam.viewMatrix(), proj = cam.projectionMatrix(aspect);
    const glm::mat4 viewProj = proj * view;
    const Vec3 camPos = cam.transform().position();
    gl::DepthMask(GL_TRUE);
    if (skyClear) {
        // Every pixel is either the world's or, after the opaque world, the sky's: no colour clear.
        sky_.prepare(*sky, view, proj, size, time_, aheadTurns_.read(), textures, content);
        gl::Clear(GL_DEPTH_BUFFER_BIT);
    } else if (first || cam.clearFlags != "depth") {
        const Color cc = cam.clearColor;
        gl::ClearColor(cc.r, cc.g, cc.b, 1);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        gl::Clear(GL_DEPTH_BUFFER_BIT);
    }

    // Lights: the brightest directional light as the sun, the eight point lights nearest the camera.
    Vec3 sunDir, sunColor;
    findSun(sunDir, sunColor);
    struct Point {
        Vec4 pos, color;
        float d;
    };
    std::vector<Point> points;
    for (Component* c : registry().of<Light>().live) {
        if (!live(c)) continue;
        const auto* l = static_cast<const Light*>(c);
        const Vec3 col = Vec3(l->color.r, l->color.g, l->color.b) * l->intensity;
        if (!l->isDirectional() && l->intensity > 0 && l->range > 0) {
            const Vec3 p = l->transform().position();
            points.push_back({Vec4(p, l->range), Vec4(col, 1), glm::length(p - camPos) - l->range});
        }
    }
    // Flashes and blasts light their surroundings while their particles show, fading with them.
    for (Component* c : registry().of<ParticleSystem>().live) {
        const auto* ps = static_cast<const ParticleSystem*>(c);
        const ParticlePreset& look = ps->look();
        if (!live(ps) || look.glowRange <= 0 || ps->particles().empty()) continue;
        float strength = 0;
        for (const Particle& p : ps->particles()) strength += p.color.a;
        strength = std::min(3.0f, strength / static_cast<float>(look.burst) * 3);
        const Vec3 p = ps->transform().position(), col = Vec3(look.colorStart.r, look.colorStart.g, look.colorStart.b);
        const float range = look.glowRange * ps->sizeScale;
        points.push_back({Vec4(p, range), Vec4(col * strength, 1), glm::length(p - camPos) - range});
    }
    std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.d < b.d; });
    if (points.size() > kMaxPointLights) points.resize(kMaxPointLights);
    const Color amb = sky ? sky->ambient : Color{0.4f, 0.4f, 0.45f, 1};
    const bool fog = sky && sky->fog;

    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_TRUE);
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    gl::FrontFace(GL_CW);  // see meshes.cpp: the z flip mirrors the winding
    gl::Disable(GL_BLEND);
    lightSpheres_.clear();
    lightColors_.clear();
    for (const Point& p : points) lightSpheres_.push_back(p.pos), lightColors_.push_back(p.color);
    const float ambient[3] = {amb.r, amb.g, amb.b};
    const float fogv[3] = {fog ? sky->fogStart : 0, fog ? sky->fogEnd : 1, fog ? 1.0f : 0.0f};
    const float fogc[3] = {fog ? sky->fogColor.r : 0, fog ? sky->fogColor.g : 0, fog ? sky->fogColor.b : 0};
    for (LitProgram& p : lit_) {
        if (!p.id) continue;
        gl::UseProgram(p.id);
        gl::UniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        gl::Uniform3fv(p.ambient, 1, ambient);
        gl::Uniform3fv(p.sunDir, 1, glm::value_ptr(sunDir));
        gl::Uniform3fv(p.sunColor, 1, glm::value_ptr(sunColor));
        p.uploaded = ~LightMask{0};  // no batch's: the first one hands over its lights
        gl::Uniform3fv(p.camPos, 1, glm::value_ptr(camPos));
        gl::Uniform3fv(p.fog, 1, fogv);
        gl::Uniform3fv(p.fogColor, 1, fogc);
        gl::Uniform1i(p.tex, 0);
        if (quality_ != RenderQuality::Low) bindBakedLight(textures, p);
        if (const ShadowMap* map = shadowRead(); p.shadow >= 0 && map) {
            gl::ActiveTexture(GL_TEXTURE2);
            gl::BindTexture(GL_TEXTURE_2D, map->depth);
            gl::Uniform1i(p.shadow, 2);
            gl::UniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, glm::value_ptr(map->matrix));
        }
        gl::ActiveTexture(GL_TEXTURE0);
    }

    // What the camera's frustum holds, a batch per run of one mesh and material.
    Vec4 frustum[6];
    frustumPlanes(viewProj, frustum);
    auto drawList = [&](const std::vector<Draw>& list) {
        batchVisible(list, frustum);
        const std::string* material = nullptr;
        const LitProgram* program = nullptr;
        for (const Batch& b : batches_) {
            const int variant = quality_ == RenderQuality::High ? (b.pixelLit ? kPixelLights : 0) | (b.shadowed ? kShadowed : 0) : 0;
            LitProgram& p = lit_[variant];
            if (&p != program) {
                gl::UseProgram(p.id);
                program = &p;
                material = nullptr;  // its surface uniforms are its own
            }
            useLights(p, b.lights);
            if (!material || *material != *b.material) {
                material = b.material;
                const Surface s = surface(*material, textures, content);
                gl::BindTexture(GL_TEXTURE_2D, s.texture);
                gl::Uniform1f(p.tile, s.tile);
                gl::Uniform1f(p.texGain, s.gain);
            }
            drawBatch(b, stats);
        }
    };
    drawList(opaque_);
    if (skyClear) sky_.fill();
    stats.drawCalls += decals_.draw(viewProj, camPos, {fogv[0], fogv[1], fog}, time_, textures, content);
    if (!transparent_.empty()) {
        sorted_ = transparent_;
        std::sort(sorted_.begin(), sorted_.end(), [&](const Draw& a, const Draw& b) {
            return glm::length(Vec3(a.model[3]) - camPos) > glm::length(Vec3(b.model[3]) - camPos);
        });
        gl::ActiveTexture(GL_TEXTURE0);
        gl::Enable(GL_CULL_FACE);
        gl::Enable(GL_BLEND);
        gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl::DepthMask(GL_FALSE);
        drawList(sorted_);
    }

    // Camera-facing quads: texts and particles.
    const glm::mat3 camRot = glm::mat3_cast(cam.transform().rotation());
    const Vec3 right = camRot * kRight, up = camRot * kUp;
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_BLEND);
    gl::DepthMask(GL_FALSE);
    gl::UseProgram(sprite_);
    gl::UniformMatrix4fv(up_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    gl::Uniform1i(up_.tex, 0);
    gl::BindVertexArray(spriteVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    auto vert = [&](Vec3 p, float u, float v, Color c) {
        spriteVerts_.insert(spriteVerts_.end(), {p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a});
    };
    auto quad = [&](Vec3 c, Vec2 a, Vec2 b, Vec2 ta, Vec2 tb, Color col) {
        // a, b: offsets of two opposite corners along right/up
        const Vec3 p00 = c + right * a.x + up * a.y, p10 = c + right * b.x + up * a.y, p11 = c + right * b.x + up * b.y,
                   p01 = c + right * a.x + up * b.y;
        vert(p00, ta.x, ta.y, col);
        vert(p10, tb.x, ta.y, col);
        vert(p11, tb.x, tb.y, col);
        vert(p00, ta.x, ta.y, col);
        vert(p11, tb.x, tb.y, col);
        vert(p01, ta.x, tb.y, col);
    };
    auto flush = [&](int mode) {
        if (spriteVerts_.empty()) return;
        gl::Uniform1i(up_.mode, mode);
        gl::streamData(GL_ARRAY_BUFFER, spriteVerts_.size() * sizeof(float), spriteVerts_.data());
        gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(spriteVerts_.size() / 9));
        ++stats.drawCalls;
        spriteVerts_.clear();
    };

    // 3D text: one line height is characterSize x fontSize / 10 metres, centred on the object.
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const FontAtlas* textAtlas = nullptr;
    // Every text's characters join the atlas before any quad is queued: a repack moves the glyphs.
    for (Component* c : registry().of<TextMesh>().live) {
        float scale = 1;
        if (live(c)) fonts.get(textFont_, 48, scale, static_cast<const TextMesh*>(c)->text);
    }
    for (Component* c : registry().of<TextMesh>().live) {
        if (!live(c)) continue;
        const auto* t = static_cast<const TextMesh*>(c);
        if (t->text.empty() || t->color.a <= 0) continue;
        float scale = 1;
        FontAtlas* atlas = fonts.get(textFont_, 48, scale);
        if (!atlas) break;
        if (atlas != textAtlas) {
            flush(1);
            gl::ActiveTexture(GL_TEXTURE0);
            gl::BindTexture(GL_TEXTURE_2D, textures.atlas(*atlas));
            textAtlas = atlas;
        }
        const TextLayout lay = layoutText(*atlas, t->text, 1, 0, HAlign::Center);
        const float worldLine = t->characterSize * static_cast<float>(t->fontSize) / 10 * t->transform().lossyScale().y;
        const float k = worldLine / std::max(atlas->lineHeight(), 1.0f);
        const Vec3 centre = t->transform().position();
        for (const GlyphQuad& q : lay.quads) {
            const Vec2 a{(q.x0 - lay.width * 0.5f) * k, (lay.height * 0.5f - q.y1) * k};
            const Vec2 b{(q.x1 - lay.width * 0.5f) * k, (lay.height * 0.5f - q.y0) * k};
            quad(centre, a, b, {q.s0, q.t1}, {q.s1, q.t0}, t->color);
        }
    }
    flush(1);

    // Particles: blended ones, then glowing ones added on top.
    for (int pass = 0; pass < 2; ++pass) {
        const bool additive = pass == 1;
        gl::BlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        for (Component* c : registry().of<ParticleSystem>().live) {
            const auto* ps = static_cast<const ParticleSystem*>(c);
            if (!live(ps) || ps->look().additive != additive) continue;
            for (const Particle& p : ps->particles()) {
                quad(p.position, {-p.size, -p.size}, {p.size, p.size}, {0, 0}, {1, 1}, p.color);
                ++stats.particles;
            }
        }
        flush(0);
    }
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
}

}  // namespace sf
