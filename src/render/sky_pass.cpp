#include "render/sky_pass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "engine/content.h"
#include "render/sky.h"

namespace sf {

namespace {

// A screen-covering triangle; the view ray is exact when interpolated (constant w at the far plane).
// The view turns only (no translation): the ray is the far plane's point.
const char* kSkyVs = R"(
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 q = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = q.xyz / q.w;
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

// The picture over the whole drawable, turned from the view it was drawn from to this one: the
// screen's far-plane point, as a direction, into the picture's clip space. That is linear in the
// screen position, so it is exact interpolated; the division is per pixel.
const char* kStretchVs = R"(
uniform mat4 uToPicture;
out vec3 vPicture;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vPicture = (uToPicture * vec4(p, 1.0, 1.0)).xyw;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
const char* kStretchFs = R"(
in vec3 vPicture;
uniform sampler2D uPicture;
out vec4 oColor;
void main() { oColor = texture(uPicture, vPicture.xy / vPicture.z * 0.5 + 0.5); }
)";

// The view without its place: the sky is as far in every direction from wherever the camera is.
glm::mat4 turnOnly(const glm::mat4& view) {
    glm::mat4 t = view;
    t[3] = Vec4(0, 0, 0, 1);
    return t;
}

// The projection seen wider by kMargin each way.
glm::mat4 widened(glm::mat4 proj, float margin) {
    proj[0][0] /= margin;
    proj[1][1] /= margin;
    return proj;
}

void setColour(GLint at, Color c) {
    const float v[3] = {c.r, c.g, c.b};
    gl::Uniform3fv(at, 1, v);
}

}  // namespace

glm::mat4 skyTurn(const glm::mat4& pictureViewProj, const glm::mat4& viewProj) {
    // A far-plane point is the direction itself (w > 0 in front); w = 0 keeps it a direction.
    glm::mat4 dropW(1);
    dropW[3][3] = 0;
    return pictureViewProj * dropW * glm::inverse(viewProj);
}

bool skyPictureCovers(const glm::mat4& turn, float reach) {
    for (const Vec2 c : {Vec2(-1, -1), Vec2(1, -1), Vec2(-1, 1), Vec2(1, 1)}) {
        const Vec4 q = turn * Vec4(c * reach, 1, 1);
        if (q.w <= 1e-6f || std::abs(q.x) > q.w || std::abs(q.y) > q.w) return false;
    }
    return true;
}

bool SkyPass::init(bool clouds, std::string& error) {
    clouds_ = clouds;
    const std::string fs = std::string("#define CLOUDS ") + (clouds ? "1\n" : "0\n") + kSkyFs;
    program_ = gl::buildProgram(kSkyVs, fs.c_str(), {}, error);
    stretch_ = program_ ? gl::buildProgram(kStretchVs, kStretchFs, {}, error) : 0;
    if (!stretch_) return false;
    uPicture_ = gl::GetUniformLocation(stretch_, "uPicture");
    uToPicture_ = gl::GetUniformLocation(stretch_, "uToPicture");

    auto U = [&](const char* n) { return gl::GetUniformLocation(program_, n); };
    u_ = {U("uInvViewProj"), U("uTop"),       U("uHorizon"),   U("uBottom"),
          U("uCloudTex"),    U("uCloudColor"), U("uCloudDrift")};
    gl::GenVertexArrays(1, &vao_);
    gl::GenTextures(1, &picture_);
    gl::GenFramebuffers(1, &framebuffer_);
    return true;
}

void SkyPass::shutdown() {
    for (GLuint p : {program_, stretch_})
        if (p) gl::DeleteProgram(p);
    if (vao_) gl::DeleteVertexArrays(1, &vao_);
    if (picture_) gl::DeleteTextures(1, &picture_);
    if (framebuffer_) gl::DeleteFramebuffers(1, &framebuffer_);
    program_ = stretch_ = vao_ = picture_ = framebuffer_ = 0;
    width_ = height_ = 0;
    havePicture_ = aheadWanted_ = false;
}

bool SkyPass::fit(Vec2 size) {
    const int w = std::max(1, static_cast<int>(std::ceil(size.x / kScale)));
    const int h = std::max(1, static_cast<int>(std::ceil(size.y / kScale)));
    if (w == width_ && h == height_) return true;
    gl::BindTexture(GL_TEXTURE_2D, picture_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture_, 0);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    width_ = w;
    height_ = h;
    havePicture_ = false;
    return false;
}

void SkyPass::prepare(const SkyMaterial& sky, const glm::mat4& view, const glm::mat4& proj, Vec2 size,
                      double gameTime, TextureCache& textures, const ContentLibrary& content) {
    const Look look{sky.top, sky.horizon, sky.bottom, sky.cloudColor};
    const glm::mat4 turn = turnOnly(view), viewProj = proj * turn;
    const bool sameSize = fit(size);
    aheadLook_ = look;
    aheadViewProj_ = widened(proj, kMargin) * turn;
    aheadWanted_ = true;
    toPicture_ = skyTurn(pictureViewProj_, viewProj);
    if (!sameSize || !havePicture_ || !(pictureLook_ == look) || !skyPictureCovers(toPicture_)) {
        drawPicture(look, aheadViewProj_, gameTime, textures, content);
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        toPicture_ = skyTurn(pictureViewProj_, viewProj);
    }
    gl::Viewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
}

bool SkyPass::wantsAhead(double gameTime) const {
    if (!aheadWanted_) return false;
    const bool fresh = havePicture_ && pictureLook_ == aheadLook_ && std::abs(gameTime - pictureTime_) < kRefreshSeconds;
    return !fresh || !skyPictureCovers(toPicture_, 1 + (kMargin - 1) / 2);
}

void SkyPass::drawAhead(double gameTime, bool alone, TextureCache& textures, const ContentLibrary& content) {
    const bool due = wantsAhead(gameTime);
    aheadWanted_ = false;  // a frame without the sky prepares no view: nothing is drawn after it
    if (!due) return;
    if (alone) gl::Finish();
    drawPicture(aheadLook_, aheadViewProj_, gameTime, textures, content);
}

void SkyPass::drawPicture(const Look& look, const glm::mat4& viewProj, double gameTime, TextureCache& textures,
                          const ContentLibrary& content) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl::Viewport(0, 0, width_, height_);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    gl::UseProgram(program_);
    const glm::mat4 inv = glm::inverse(viewProj);
    gl::UniformMatrix4fv(u_.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
    setColour(u_.top, look.top);
    setColour(u_.horizon, look.horizon);
    setColour(u_.bottom, look.bottom);
    if (clouds_) {
        const Texture* clouds = content.get<Texture>("clouds");
        gl::ActiveTexture(GL_TEXTURE0);
        gl::BindTexture(GL_TEXTURE_2D, clouds ? textures.texture(*clouds, true) : textures.white());
        gl::Uniform1i(u_.cloudTex, 0);
        const float cc[4] = {look.clouds.r, look.clouds.g, look.clouds.b, clouds ? look.clouds.a : 0};
        gl::Uniform4fv(u_.cloudColor, 1, cc);
        // Drift on game time: a paused game's sky stands still too.
        const float t = static_cast<float>(std::fmod(gameTime, 1000.0));
        gl::Uniform2f(u_.cloudDrift, t * 0.004f, t * 0.0015f);
    }
    gl::BindVertexArray(vao_);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    pictureLook_ = look;
    pictureTime_ = gameTime;
    pictureViewProj_ = viewProj;
    havePicture_ = true;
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
    gl::UniformMatrix4fv(uToPicture_, 1, GL_FALSE, glm::value_ptr(toPicture_));
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, picture_);
    gl::BindVertexArray(vao_);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    gl::DepthMask(GL_TRUE);
}

}  // namespace sf
