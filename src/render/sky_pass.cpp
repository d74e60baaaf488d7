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
// Screen-linear, as the triangle's w is 1 everywhere: no perspective correction per pixel (which
// OpenGL ES 3.0 cannot leave out).
#define SF_SCREEN_LINEAR "#ifdef GL_ES\n#define SCREEN_LINEAR\n#else\n#define SCREEN_LINEAR noperspective\n#endif\n"
const char* kStretchVs = SF_SCREEN_LINEAR R"(
uniform mat4 uToPicture;
SCREEN_LINEAR out vec3 vPicture;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vPicture = (uToPicture * vec4(p, 1.0, 1.0)).xyw;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
const char* kStretchFs = SF_SCREEN_LINEAR R"(
SCREEN_LINEAR in vec3 vPicture;
uniform sampler2D uPicture;
uniform vec4 uArea;  // the picture's share of the texture; the last texel centre it may read
out vec4 oColor;
void main() { oColor = texture(uPicture, min((vPicture.xy / vPicture.z * 0.5 + 0.5) * uArea.xy, uArea.zw)); }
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

SkyPass::Source SkyPass::pictureSource(bool clouds) {
    return {kSkyVs, std::string("#define CLOUDS ") + (clouds ? "1\n" : "0\n") + kSkyFs};
}

SkyPass::Source SkyPass::stretchSource() { return {kStretchVs, kStretchFs}; }

bool SkyPass::init(bool clouds, std::string& error) {
    clouds_ = clouds;
    const Source picture = pictureSource(clouds), stretch = stretchSource();
    program_ = gl::buildProgram(picture.vertex.c_str(), picture.fragment.c_str(), {}, error);
    stretch_ = program_ ? gl::buildProgram(stretch.vertex.c_str(), stretch.fragment.c_str(), {}, error) : 0;
    if (!stretch_) return false;
    uPicture_ = gl::GetUniformLocation(stretch_, "uPicture");
    uToPicture_ = gl::GetUniformLocation(stretch_, "uToPicture");
    uArea_ = gl::GetUniformLocation(stretch_, "uArea");

    auto U = [&](const char* n) { return gl::GetUniformLocation(program_, n); };
    u_ = {U("uInvViewProj"), U("uTop"),       U("uHorizon"),   U("uBottom"),
          U("uCloudTex"),    U("uCloudColor"), U("uCloudDrift")};
    gl::GenVertexArrays(1, &vao_);
    gl::GenTextures(1, &ownTexture_);
    gl::BindTexture(GL_TEXTURE_2D, ownTexture_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The attachment holds however often the texture is sized anew (fit).
    gl::GenFramebuffers(1, &framebuffer_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, ownTexture_, 0);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void SkyPass::shutdown() {
    for (GLuint p : {program_, stretch_})
        if (p) gl::DeleteProgram(p);
    if (vao_) gl::DeleteVertexArrays(1, &vao_);
    if (ownTexture_) gl::DeleteTextures(1, &ownTexture_);
    if (framebuffer_) gl::DeleteFramebuffers(1, &framebuffer_);
    program_ = stretch_ = vao_ = ownTexture_ = framebuffer_ = 0;
    size_ = glm::ivec2(0);
    own_ = Picture{};
    for (Picture& p : ahead_) p = Picture{};
    reading_ = nullptr;
}

glm::ivec2 SkyPass::pictureSize(Vec2 size) {
    return {std::max(1, static_cast<int>(std::ceil(size.x / kScale))),
            std::max(1, static_cast<int>(std::ceil(size.y / kScale)))};
}

void SkyPass::fit(Vec2 size) {
    const glm::ivec2 want = pictureSize(size);
    if (want == size_) return;
    size_ = want;
    // A picture of another size no longer fits the view's screen.
    own_ = Picture{};
    for (Picture& p : ahead_) p = Picture{};
    gl::BindTexture(GL_TEXTURE_2D, ownTexture_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size_.x, size_.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

bool SkyPass::serves(const Picture& picture, const Look& look, const glm::mat4& viewProj, float reach) {
    return picture.drawn && picture.look == look && skyPictureCovers(skyTurn(picture.viewProj, viewProj), reach);
}

SkyPass::Look SkyPass::lookOf(const SkyMaterial& sky) { return {sky.top, sky.horizon, sky.bottom, sky.cloudColor}; }

void SkyPass::prepare(const SkyMaterial& sky, const glm::mat4& view, const glm::mat4& proj, Vec2 size,
                      double gameTime, int readable, TextureCache& textures, const ContentLibrary& content) {
    const Look look = lookOf(sky);
    const glm::mat4 viewProj = proj * turnOnly(view);
    fit(size);
    reading_ = nullptr;
    for (const Picture* p : {readable >= 0 ? &ahead_[readable] : nullptr, &own_})
        if (p && serves(*p, look, viewProj) && (!reading_ || p->order > reading_->order)) reading_ = p;
    if (!reading_) {
        gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        own_.texture = ownTexture_;
        own_.area = Vec2(1);
        own_.texel = Vec2(0);
        drawPicture(own_, look, widened(proj, kMargin) * turnOnly(view), gameTime, textures, content);
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        reading_ = &own_;
    }
    toPicture_ = skyTurn(reading_->viewProj, viewProj);
    gl::Viewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
}

bool SkyPass::due(const SkyMaterial& sky, const glm::mat4& view, const glm::mat4& proj, Vec2 size, double gameTime) {
    fit(size);
    const Picture* newest = &own_;
    for (const Picture& p : ahead_)
        if (p.order > newest->order) newest = &p;
    return !serves(*newest, lookOf(sky), proj * turnOnly(view), 1 + (kMargin - 1) / 2) ||
           std::abs(gameTime - newest->time) >= kRefreshSeconds;
}

void SkyPass::drawAhead(int index, const SkyCanvas& canvas, const SkyMaterial& sky, const glm::mat4& view,
                        const glm::mat4& proj, Vec2 size, double gameTime, TextureCache& textures,
                        const ContentLibrary& content) {
    fit(size);
    if (canvas.width < size_.x || canvas.height < size_.y) return;
    Picture& p = ahead_[index];
    p.texture = canvas.texture;
    const Vec2 whole(static_cast<float>(canvas.width), static_cast<float>(canvas.height));
    p.area = Vec2(size_) / whole;
    p.texel = Vec2(1) / whole;
    drawPicture(p, lookOf(sky), widened(proj, kMargin) * turnOnly(view), gameTime, textures, content);
}

void SkyPass::drawPicture(Picture& picture, const Look& look, const glm::mat4& viewProj, double gameTime,
                          TextureCache& textures, const ContentLibrary& content) {
    gl::Viewport(0, 0, size_.x, size_.y);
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
    picture.drawn = true;
    picture.order = ++drawings_;
    picture.look = look;
    picture.time = gameTime;
    picture.viewProj = viewProj;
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
    const Vec2 last = reading_->area - reading_->texel * 0.5f;
    const float area[4] = {reading_->area.x, reading_->area.y, last.x, last.y};
    gl::Uniform4fv(uArea_, 1, area);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, reading_->texture);
    gl::BindVertexArray(vao_);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    gl::DepthMask(GL_TRUE);
}

}  // namespace sf
