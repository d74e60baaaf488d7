#pragma once
// GL textures for pictures (Sprite assets), font atlases and a plain white one, made on first use.
#include <unordered_map>

#include "engine/assets.h"
#include "render/font_atlas.h"
#include "render/gl_api.h"

namespace sf {

class TextureCache {
public:
    ~TextureCache() { clear(); }
    GLuint white();
    // A soft round spot (touch controls).
    GLuint disc();
    GLuint sprite(const Sprite& s);
    // Uploads the atlas once; single channel (red holds coverage).
    GLuint atlas(FontAtlas& a);
    void clear();

private:
    GLuint make(int w, int h, const void* pixels, bool singleChannel, bool smooth);
    GLuint white_ = 0, disc_ = 0;
    std::unordered_map<const Sprite*, GLuint> sprites_;
    std::vector<GLuint> atlases_;
};

}  // namespace sf
