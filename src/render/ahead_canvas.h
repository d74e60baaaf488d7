#pragma once
// What a frame draws first, for the frames after it, on one framebuffer: the sun's shadow map in
// its depth and the sky's picture in its colour. Mesa's software renderer rasterises each
// framebuffer's work as a batch of its own and wakes every one of its threads for it, which on a
// small machine costs as much as drawing either: one canvas, one batch.
// Both textures have one size, big enough for each: the shadow map's square in one corner of the
// depth, the sky's picture in the same corner of the colour.
#include <string>

#include "engine/math.h"
#include "render/gl_api.h"

namespace sf {

class AheadCanvas {
public:
    // Makes the textures hold a `depthSide`-texel square (0: no shadow map) and a colour picture of
    // `colour`; keeps them if they do. True if they were made anew (what they held is gone).
    // `error` is set if the framebuffer cannot be drawn on.
    bool fit(int depthSide, glm::ivec2 colour, std::string& error);
    void release();
    GLuint framebuffer() const { return framebuffer_; }
    // The depth texture, compared against a reference in lookups (a shadow sampler).
    GLuint depth() const { return depth_; }
    GLuint colour() const { return colour_; }
    glm::ivec2 size() const { return size_; }

private:
    GLuint framebuffer_ = 0, depth_ = 0, colour_ = 0;
    glm::ivec2 size_{0};
};

}  // namespace sf
