#include "render/sky_pass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "engine/content.h"
#include "render/sky.h"

namespace sf {

namespace {

// A screen-covering triangle; the view ray is exact when interpolated (constant w at the far plane).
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
// Clouds (CLOUDS): a tiling density texture on a plane high above, drifting with game time,
// thresholded by the sky's coverage and thinned towards the horizon.
const char* kSkyFs = R"(
in vec3 vDir;
uniform vec3 uTop; uniform vec3 uHorizon; uniform vec3 uBottom;
#if CLOUDS
uniform sampler2D uCloudTex; uniform vec4 uCloudColor; uniform vec2 uCloudDrift;
#endif
out vec4 oColor;
void main() {
    vec3 d = normalize(vDir);
    float y = d.y;
    vec3 c = y >= 0.0 ? mix(uHorizon, uTop, sqrt(y)) : mix(uHorizon, uBottom, sqrt(-y));
#if CLOUDS
    if (y > 0.02 && uCloudColor.a > 0.0) {
        vec2 p = d.xz / y * 0.12 + uCloudDrift;
        float density = texture(uCloudTex, p).r * 0.65 + texture(uCloudTex, p * 2.7 + 0.31).r * 0.35;
        float cover = smoothstep(1.0 - uCloudColor.a, 1.0 - uCloudColor.a + 0.35, density);
        float shade = 1.0 - 0.25 * smoothstep(0.5, 1.0, density);
        c = mix(c, uCloudColor.rgb * shade, cover * smoothstep(0.02, 0.25, y));
    }
#endif
    oColor = vec4(c, 1.0);
}
)";

// The small picture over the whole drawable.
const char* kStretchVs = R"(
out vec2 vUv;
void main() {
    vUv = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(vUv * 2.0 - 1.0, 1.0, 1.0);
}
)";
const char* kStretchFs = R"(
in vec2 vUv;
uniform sampler2D uPicture;
out vec4 oColor;
void main() { oColor = texture(uPicture, vUv); }
)";

void setColour(GLint at, Color c) {
    const float v[3] = {c.r, c.g, c.b};
    gl::Uniform3fv(at, 1, v);
}

}  // namespace

bool SkyPass::init(bool clouds, std::string& error) {
    clouds_ = clouds;
    const std::string fs = std::string("#define CLOUDS ") + (clouds ? "1\n" : "0\n") + kSkyFs;
    program_ = gl::buildProgram(kSkyVs, fs.c_str(), {}, error);
    stretch_ = program_ ? gl::buildProgram(kStretchVs, kStretchFs, {}, error) : 0;
    if (!stretch_) return false;
    uPicture_ = gl::GetUniformLocation(stretch_, "uPicture");

    auto U = [&](const char* n) { return gl::GetUniformLocation(program_, n); };
    u_ = {U("uInvViewProj"), U("uCamPos"),    U("uTop"),       U("uHorizon"),
          U("uBottom"),      U("uCloudTex"), U("uCloudColor"), U("uCloudDrift")};
    gl::GenVertexArrays(1, &vao_);
    gl::GenTextures(1, &picture_);
    return true;
}

void SkyPass::shutdown() {
    for (GLuint p : {program_, stretch_})
        if (p) gl::DeleteProgram(p);
    if (vao_) gl::DeleteVertexArrays(1, &vao_);
    if (picture_) gl::DeleteTextures(1, &picture_);
    program_ = stretch_ = vao_ = picture_ = 0;
    width_ = height_ = 0;
}

void SkyPass::fit(Vec2 size) {
    const int w = std::max(1, static_cast<int>(std::ceil(size.x / kScale)));
    const int h = std::max(1, static_cast<int>(std::ceil(size.y / kScale)));
    if (w == width_ && h == height_) return;
    gl::BindTexture(GL_TEXTURE_2D, picture_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    width_ = w;
    height_ = h;
}

void SkyPass::prepare(const SkyMaterial& sky, const glm::mat4& viewProj, Vec3 camPos, Vec2 size, double gameTime,
                   TextureCache& textures, const ContentLibrary& content) {
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    fit(size);
    gl::Viewport(0, 0, width_, height_);
    gl::UseProgram(program_);
    const glm::mat4 inv = glm::inverse(viewProj);
    gl::UniformMatrix4fv(u_.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
    gl::Uniform3fv(u_.camPos, 1, glm::value_ptr(camPos));
    setColour(u_.top, sky.top);
    setColour(u_.horizon, sky.horizon);
    setColour(u_.bottom, sky.bottom);
    if (clouds_) {
        const Texture* clouds = content.get<Texture>("clouds");
        gl::ActiveTexture(GL_TEXTURE0);
        gl::BindTexture(GL_TEXTURE_2D, clouds ? textures.texture(*clouds, true) : textures.white());
        // Reading one mip level per tap, not a blend of two: the clouds are soft anyway.
        if (clouds) gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        gl::Uniform1i(u_.cloudTex, 0);
        const float cc[4] = {sky.cloudColor.r, sky.cloudColor.g, sky.cloudColor.b, clouds ? sky.cloudColor.a : 0};
        gl::Uniform4fv(u_.cloudColor, 1, cc);
        // Drift on game time: a paused game's sky stands still too.
        const float t = static_cast<float>(std::fmod(gameTime, 1000.0));
        gl::Uniform2f(u_.cloudDrift, t * 0.004f, t * 0.0015f);
    }
    gl::BindVertexArray(vao_);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    // Out of the corner into the texture; the world is drawn over the corner.
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, picture_);
    gl::CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width_, height_);
    gl::Viewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
}

void SkyPass::fill() {
    // At the far plane, where the depth is still the cleared far value: what the world left.
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_BLEND);
    gl::UseProgram(stretch_);
    gl::Uniform1i(uPicture_, 0);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, picture_);
    gl::BindVertexArray(vao_);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    gl::DepthMask(GL_TRUE);
}

}  // namespace sf
