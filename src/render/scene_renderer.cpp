#include "render/scene_renderer.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/debug_view.h"
#include "engine/widgets.h"
#include "render/animator.h"
#include "render/camera.h"
#include "render/light.h"
#include "render/mesh_renderer.h"
#include "render/particle_system.h"
#include "render/sky.h"
#include "render/ui_renderer.h"

namespace sf {

namespace {

// Lighting and fog per vertex: the faces are flat and small, and a software renderer (phones'
// fallback, the test machines) spends its time per pixel.
const char* kLitVs = R"(
in vec3 aPos; in vec3 aNormal;
uniform mat4 uModel; uniform mat4 uNormal; uniform mat4 uViewProj;
uniform vec4 uColor; uniform vec4 uEmission; uniform vec3 uAmbient;
uniform vec3 uSunDir; uniform vec3 uSunColor;
uniform int uPointCount; uniform vec4 uPointPos[8]; uniform vec4 uPointColor[8];
uniform vec3 uCamPos; uniform vec3 uFog; uniform vec3 uFogColor;
out vec4 vColor;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vec3 n = normalize(mat3(uNormal) * aNormal);
    vec3 light = uAmbient + uSunColor * max(dot(n, -uSunDir), 0.0);
    for (int i = 0; i < 8; ++i) {
        if (i >= uPointCount) break;
        vec3 d = uPointPos[i].xyz - w.xyz;
        float dist = length(d);
        float att = clamp(1.0 - dist / max(uPointPos[i].w, 0.001), 0.0, 1.0);
        light += uPointColor[i].rgb * att * att * max(dot(n, d / max(dist, 0.0001)), 0.0);
    }
    vec3 c = uColor.rgb * light + uEmission.rgb * uEmission.a;
    if (uFog.z > 0.5) {
        float f = clamp((length(w.xyz - uCamPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
        c = mix(c, uFogColor, f);
    }
    vColor = vec4(c, uColor.a);
    gl_Position = uViewProj * w;
}
)";
const char* kLitFs = R"(
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";
// The sky: a screen-covering triangle at the far plane, drawn after the opaque world so only the
// pixels it shows are shaded. The view ray is exact when interpolated (constant w at the far plane).
const char* kSkyVs = R"(
uniform mat4 uInvViewProj; uniform vec3 uCamPos;
out vec3 vDir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 q = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = q.xyz / q.w - uCamPos;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
const char* kSkyFs = R"(
in vec3 vDir;
uniform vec3 uTop; uniform vec3 uHorizon; uniform vec3 uBottom;
out vec4 oColor;
void main() {
    float y = normalize(vDir).y;
    vec3 c = y >= 0.0 ? mix(uHorizon, uTop, sqrt(y)) : mix(uHorizon, uBottom, sqrt(-y));
    oColor = vec4(c, 1.0);
}
)";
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

bool live(const Component* c) { return c && c->isActiveAndEnabled(); }

}  // namespace

bool SceneRenderer::init(std::string& error) {
    lit_ = gl::buildProgram(kLitVs, kLitFs, {"aPos", "aNormal"}, error);
    sky_ = lit_ ? gl::buildProgram(kSkyVs, kSkyFs, {}, error) : 0;
    sprite_ = sky_ ? gl::buildProgram(kSpriteVs, kSpriteFs, {"aPos", "aUv", "aColor"}, error) : 0;
    if (!sprite_) return false;
    auto U = [](GLuint p, const char* n) { return gl::GetUniformLocation(p, n); };
    u_ = {U(lit_, "uModel"),    U(lit_, "uNormal"),     U(lit_, "uViewProj"),   U(lit_, "uColor"),
          U(lit_, "uEmission"), U(lit_, "uAmbient"),    U(lit_, "uSunDir"),     U(lit_, "uSunColor"),
          U(lit_, "uPointCount"), U(lit_, "uPointPos"), U(lit_, "uPointColor"), U(lit_, "uCamPos"),
          U(lit_, "uFog"),      U(lit_, "uFogColor")};
    us_ = {U(sky_, "uInvViewProj"), U(sky_, "uCamPos"), U(sky_, "uTop"), U(sky_, "uHorizon"), U(sky_, "uBottom")};
    up_ = {U(sprite_, "uViewProj"), U(sprite_, "uMode"), U(sprite_, "uTex")};

    const int n = static_cast<int>(Primitive::Count);
    gl::GenVertexArrays(n, meshVao_);
    gl::GenBuffers(n, meshVbo_);
    for (int i = 0; i < n; ++i) {
        const MeshData& m = primitiveMesh(static_cast<Primitive>(i));
        gl::BindVertexArray(meshVao_[i]);
        gl::BindBuffer(GL_ARRAY_BUFFER, meshVbo_[i]);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(float)), m.vertices.data(),
                       GL_STATIC_DRAW);
        gl::EnableVertexAttribArray(0);
        gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(0));
        gl::EnableVertexAttribArray(1);
        gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
        meshCount_[i] = m.vertexCount();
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
    return true;
}

void SceneRenderer::shutdown() {
    const int n = static_cast<int>(Primitive::Count);
    if (meshVao_[0]) gl::DeleteVertexArrays(n, meshVao_);
    if (meshVbo_[0]) gl::DeleteBuffers(n, meshVbo_);
    for (GLuint* v : {&emptyVao_, &spriteVao_})
        if (*v) gl::DeleteVertexArrays(1, v);
    if (spriteVbo_) gl::DeleteBuffers(1, &spriteVbo_);
    for (GLuint p : {lit_, sky_, sprite_})
        if (p) gl::DeleteProgram(p);
    lit_ = sky_ = sprite_ = 0;
    meshVao_[0] = meshVbo_[0] = emptyVao_ = spriteVao_ = spriteVbo_ = 0;
}

void SceneRenderer::collect() {
    opaque_.clear();
    transparent_.clear();
    for (Component* c : registry().of<MeshRenderer>().live) {
        if (!live(c)) continue;
        const auto* r = static_cast<const MeshRenderer*>(c);
        const glm::mat4 world = r->transform().localToWorld();
        auto add = [&](Primitive mesh, const glm::mat4& m, Color col, Color em) {
            (col.a < 0.999f ? transparent_ : opaque_).push_back({mesh, m, col, em});
        };
        if (MeshRenderer::isModel(r->shape)) {
            static const AnimPose kRest;
            const auto* a = r->getComponent<Animator>();
            parts_.clear();
            poseModel(r->shape, live(a) ? a->pose() : kRest, r->color, r->emission, parts_);
            for (const PosedPart& p : parts_) add(p.mesh, world * p.local, p.color, p.emission);
        } else {
            add(primitiveFromName(r->shape), world, r->color, r->emission);
        }
    }
    // The debug view's marks: unlit-looking solid spheres (their colour as emission too).
    for (const DebugSphere& s : debugView().takeSpheres()) {
        const glm::mat4 m = glm::scale(glm::translate(glm::mat4(1), s.center), Vec3(2 * s.radius));
        opaque_.push_back({Primitive::Sphere, m, s.color, s.color});
    }
    // Fewer buffer switches: group by mesh.
    std::stable_sort(opaque_.begin(), opaque_.end(), [](const Draw& a, const Draw& b) { return a.mesh < b.mesh; });
}

SceneStats SceneRenderer::render(Vec2 size, FontCache& fonts, TextureCache& textures, const ContentLibrary& content) {
    SceneStats stats;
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
    collect();
    for (size_t i = 0; i < cams.size(); ++i) drawCamera(*cams[i], size, i == 0, fonts, textures, stats);
    stats.cameras = static_cast<int>(cams.size());
    gl::BindVertexArray(0);
    return stats;
}

void SceneRenderer::drawCamera(const Camera& cam, Vec2 size, bool first, FontCache& fonts, TextureCache& textures,
                               SceneStats& stats) {
    const SkyMaterial* sky = sceneSky();
    if (sky && !sky->gameObject().alive()) sky = nullptr;
    const bool skyClear = cam.clearFlags == "sky" && sky;
    gl::DepthMask(GL_TRUE);
    if (first || cam.clearFlags != "depth") {
        const Color cc = cam.clearColor;
        gl::ClearColor(cc.r, cc.g, cc.b, 1);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        gl::Clear(GL_DEPTH_BUFFER_BIT);
    }
    const float aspect = size.x / std::max(size.y, 1.0f);
    const glm::mat4 view = cam.viewMatrix(), proj = cam.projectionMatrix(aspect);
    const glm::mat4 viewProj = proj * view;
    const Vec3 camPos = cam.transform().position();

    // Lights: the brightest directional light as the sun, the eight point lights nearest the camera.
    Vec3 sunDir{0, -1, 0}, sunColor{0};
    float best = -1;
    struct Point {
        Vec4 pos, color;
        float d;
    };
    std::vector<Point> points;
    for (Component* c : registry().of<Light>().live) {
        if (!live(c)) continue;
        const auto* l = static_cast<const Light*>(c);
        const Vec3 col = Vec3(l->color.r, l->color.g, l->color.b) * l->intensity;
        if (l->isDirectional()) {
            if (l->intensity > best) {
                best = l->intensity;
                sunDir = glm::normalize(l->transform().forward());
                sunColor = col;
            }
        } else if (l->intensity > 0 && l->range > 0) {
            const Vec3 p = l->transform().position();
            points.push_back({Vec4(p, l->range), Vec4(col, 1), glm::length(p - camPos) - l->range});
        }
    }
    std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.d < b.d; });
    if (points.size() > 8) points.resize(8);
    Vec4 pointPos[8], pointColor[8];
    for (size_t i = 0; i < points.size(); ++i) pointPos[i] = points[i].pos, pointColor[i] = points[i].color;
    const Color amb = sky ? sky->ambient : Color{0.4f, 0.4f, 0.45f, 1};
    const bool fog = sky && sky->fog;

    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_TRUE);
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    gl::FrontFace(GL_CW);  // see meshes.cpp: the z flip mirrors the winding
    gl::Disable(GL_BLEND);
    gl::UseProgram(lit_);
    gl::UniformMatrix4fv(u_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    const float ambient[3] = {amb.r, amb.g, amb.b};
    gl::Uniform3fv(u_.ambient, 1, ambient);
    gl::Uniform3fv(u_.sunDir, 1, glm::value_ptr(sunDir));
    gl::Uniform3fv(u_.sunColor, 1, glm::value_ptr(sunColor));
    gl::Uniform1i(u_.pointCount, static_cast<GLint>(points.size()));
    gl::Uniform4fv(u_.pointPos, 8, glm::value_ptr(pointPos[0]));
    gl::Uniform4fv(u_.pointColor, 8, glm::value_ptr(pointColor[0]));
    gl::Uniform3fv(u_.camPos, 1, glm::value_ptr(camPos));
    const float fogv[3] = {fog ? sky->fogStart : 0, fog ? sky->fogEnd : 1, fog ? 1.0f : 0.0f};
    gl::Uniform3fv(u_.fog, 1, fogv);
    const float fogc[3] = {fog ? sky->fogColor.r : 0, fog ? sky->fogColor.g : 0, fog ? sky->fogColor.b : 0};
    gl::Uniform3fv(u_.fogColor, 1, fogc);

    // A cheap cull: skip what lies wholly behind the camera or beyond its far plane.
    const Vec3 camFwd = cam.transform().forward();
    auto visible = [&](const Draw& d) {
        const Vec3 c = Vec3(d.model[3]);
        const float r = glm::length(Vec3(d.model[0])) + glm::length(Vec3(d.model[1])) + glm::length(Vec3(d.model[2]));
        const float along = glm::dot(c - camPos, camFwd);
        return along + r * 5 > 0 && along - r * 5 < cam.farClip;
    };
    auto drawList = [&](const std::vector<Draw>& list) {
        int bound = -1;
        for (const Draw& d : list) {
            if (!visible(d)) continue;
            const int m = static_cast<int>(d.mesh);
            if (m != bound) {
                gl::BindVertexArray(meshVao_[m]);
                bound = m;
            }
            const glm::mat4 normal = glm::transpose(glm::inverse(d.model));
            gl::UniformMatrix4fv(u_.model, 1, GL_FALSE, glm::value_ptr(d.model));
            gl::UniformMatrix4fv(u_.normal, 1, GL_FALSE, glm::value_ptr(normal));
            const float col[4] = {d.color.r, d.color.g, d.color.b, d.color.a};
            const float em[4] = {d.emission.r, d.emission.g, d.emission.b, d.emission.a};
            gl::Uniform4fv(u_.color, 1, col);
            gl::Uniform4fv(u_.emission, 1, em);
            gl::DrawArrays(GL_TRIANGLES, 0, meshCount_[m]);
            ++stats.drawCalls;
        }
    };
    drawList(opaque_);
    if (skyClear) {
        gl::Disable(GL_CULL_FACE);
        gl::DepthMask(GL_FALSE);
        gl::DepthFunc(GL_LEQUAL);
        gl::UseProgram(sky_);
        const glm::mat4 inv = glm::inverse(viewProj);
        gl::UniformMatrix4fv(us_.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
        gl::Uniform3fv(us_.camPos, 1, glm::value_ptr(camPos));
        const float top[3] = {sky->top.r, sky->top.g, sky->top.b}, hor[3] = {sky->horizon.r, sky->horizon.g, sky->horizon.b},
                    bot[3] = {sky->bottom.r, sky->bottom.g, sky->bottom.b};
        gl::Uniform3fv(us_.top, 1, top);
        gl::Uniform3fv(us_.horizon, 1, hor);
        gl::Uniform3fv(us_.bottom, 1, bot);
        gl::BindVertexArray(emptyVao_);
        gl::DrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
    }

    if (!transparent_.empty()) {
        std::vector<Draw> sorted = transparent_;
        std::sort(sorted.begin(), sorted.end(), [&](const Draw& a, const Draw& b) {
            return glm::length(Vec3(a.model[3]) - camPos) > glm::length(Vec3(b.model[3]) - camPos);
        });
        gl::UseProgram(lit_);
        gl::Enable(GL_CULL_FACE);
        gl::Enable(GL_BLEND);
        gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl::DepthMask(GL_FALSE);
        drawList(sorted);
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
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteVerts_.size() * sizeof(float)),
                       spriteVerts_.data(), GL_STREAM_DRAW);
        gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(spriteVerts_.size() / 9));
        ++stats.drawCalls;
        spriteVerts_.clear();
    };

    // 3D text: one line height is characterSize x fontSize / 10 metres, centred on the object.
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const FontAtlas* textAtlas = nullptr;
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
