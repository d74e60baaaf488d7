#include "render/decal_renderer.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/content.h"
#include "render/gpu_textures.h"

namespace sf {

namespace {

// Fog grows linearly with distance: with fog from 20 to 120 metres, a mark at 70 gets 0.5. The
// max() avoids dividing by zero when start and end are equal.
const char* kDecalVs = R"(
in vec3 aPos; in vec3 aUvOpacity;
uniform mat4 uViewProj; uniform vec3 uCamPos; uniform vec3 uFog;
out vec3 vUvOpacity; out float vFog;
void main() {
    vUvOpacity = aUvOpacity;
    vFog = uFog.z > 0.5 ? clamp((length(aPos - uCamPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0) : 0.0;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";
// Multiplied onto the lit surface (the blend is destination times source): the mark takes the
// light of the wall it is on, and white leaves the wall as it is.
const char* kDecalFs = R"(
in vec3 vUvOpacity; in float vFog;
uniform sampler2D uTex; uniform vec4 uTint;
out vec4 oColor;
void main() {
    vec4 t = texture(uTex, vUvOpacity.xy);
    float cover = t.a * vUvOpacity.z * (1.0 - vFog);
    oColor = vec4(mix(vec3(1.0), t.rgb * uTint.rgb, cover), 1.0);
}
)";
// Must match the {3, 3} layout in init() and the six values each corner pushes, as draw() divides
// by it to get the vertex count.
constexpr int kFloats = 6;  // position, u, v, opacity

}  // namespace

bool DecalRenderer::init(std::string& error) {
    program_ = gl::buildProgram(kDecalVs, kDecalFs, {"aPos", "aUvOpacity"}, error);
    if (!program_) return false;
    uViewProj_ = gl::GetUniformLocation(program_, "uViewProj");
    uCamPos_ = gl::GetUniformLocation(program_, "uCamPos");
    uFog_ = gl::GetUniformLocation(program_, "uFog");
    uTint_ = gl::GetUniformLocation(program_, "uTint");
    uTex_ = gl::GetUniformLocation(program_, "uTex");
    gl::GenVertexArrays(1, &vao_);
    gl::GenBuffers(1, &vbo_);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl::floatAttributes({3, 3});
    gl::BindVertexArray(0);
    return true;
}

void DecalRenderer::shutdown() {
    if (vao_) gl::DeleteVertexArrays(1, &vao_);
    if (vbo_) gl::DeleteBuffers(1, &vbo_);
    if (program_) gl::DeleteProgram(program_);
    program_ = vao_ = vbo_ = 0;
}

int DecalRenderer::draw(const glm::mat4& viewProj, Vec3 camPos, DecalFog fog, double now, TextureCache& textures,
                        const ContentLibrary& content) {
    int calls = 0;
    bool ready = false;
    for (int k = 0; k < kDecalKinds; ++k) {
        const DecalLook& look = decalLook(static_cast<DecalKind>(k));
        DecalRing& ring = decals().ring(static_cast<DecalKind>(k));
        ring.age(now, look);
        placed_.clear();
        ring.collect(now, look, placed_);
        const Texture* tex = content.get<Texture>(look.texture);
        if (placed_.empty() || !tex) continue;
        verts_.clear();
        for (const PlacedDecal& d : placed_) {
            const Vec3 t = d.tangent * (d.size * 0.5f), b = glm::cross(d.normal, d.tangent) * (d.size * 0.5f);
            auto corner = [&](float u, float v) {
                const Vec3 p = d.centre + t * (u * 2 - 1) + b * (v * 2 - 1);
                verts_.insert(verts_.end(), {p.x, p.y, p.z, u, v, d.opacity});
            };
            corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 0), corner(1, 1), corner(0, 1);
        }
        if (!ready) {
            ready = true;
            gl::UseProgram(program_);
            gl::UniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
            gl::Uniform3fv(uCamPos_, 1, glm::value_ptr(camPos));
            const float f[3] = {fog.start, fog.end, fog.on ? 1.0f : 0.0f};
            gl::Uniform3fv(uFog_, 1, f);
            gl::Uniform1i(uTex_, 0);
            gl::ActiveTexture(GL_TEXTURE0);
            gl::BindVertexArray(vao_);
            gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
            gl::Disable(GL_CULL_FACE);
            gl::Enable(GL_DEPTH_TEST);
            gl::DepthFunc(GL_LEQUAL);
            gl::DepthMask(GL_FALSE);
            gl::Enable(GL_POLYGON_OFFSET_FILL);
            gl::PolygonOffset(-1.0f, -4.0f);
            gl::Enable(GL_BLEND);
            gl::BlendFunc(GL_DST_COLOR, GL_ZERO);
        }
        gl::BindTexture(GL_TEXTURE_2D, textures.texture(*tex, true));
        const float tint[4] = {look.tint.r, look.tint.g, look.tint.b, 1};
        gl::Uniform4fv(uTint_, 1, tint);
        gl::streamData(GL_ARRAY_BUFFER, verts_.size() * sizeof(float), verts_.data());
        gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts_.size() / kFloats));
        ++calls;
    }
    if (ready) {
        gl::Disable(GL_POLYGON_OFFSET_FILL);
        gl::Disable(GL_BLEND);
        gl::DepthMask(GL_TRUE);
        gl::Enable(GL_CULL_FACE);
    }
    return calls;
}

}  // namespace sf
