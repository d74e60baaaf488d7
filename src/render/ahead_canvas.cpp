#include "render/ahead_canvas.h"

#include <algorithm>

namespace sf {

namespace {

void clampedLinear(bool compare) {
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (!compare) return;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
}

}  // namespace

bool AheadCanvas::fit(int depthSide, glm::ivec2 colour, std::string& error) {
    const glm::ivec2 want(std::max(depthSide, colour.x), std::max(depthSide, colour.y));
    if (framebuffer_ && want.x <= size_.x && want.y <= size_.y) return false;
    size_ = glm::max(want, size_);
    if (!framebuffer_) {
        gl::GenFramebuffers(1, &framebuffer_);
        gl::GenTextures(1, &depth_);
        gl::GenTextures(1, &colour_);
    }
    gl::BindTexture(GL_TEXTURE_2D, depth_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size_.x, size_.y, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                   nullptr);
    clampedLinear(true);
    gl::BindTexture(GL_TEXTURE_2D, colour_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size_.x, size_.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    clampedLinear(false);
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        error = "the off-screen canvas (depth and colour) is not supported";
    return true;
}

void AheadCanvas::release() {
    if (framebuffer_) gl::DeleteFramebuffers(1, &framebuffer_);
    for (GLuint* t : {&depth_, &colour_})
        if (*t) gl::DeleteTextures(1, t);
    framebuffer_ = depth_ = colour_ = 0;
    size_ = glm::ivec2(0);
}

}  // namespace sf
