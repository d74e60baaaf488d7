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
    // A surface texture (repeating, mipmapped) or a light map (clamped), decoded from its file on
    // first use; white, with the reason logged once, when the file cannot be read.
    GLuint texture(const Texture& t, bool repeat);
    // Uploads the atlas once, and anew once it is repacked; single channel (red holds coverage).
    GLuint atlas(FontAtlas& a);
    // The frame's draws are all issued: an atlas texture replaced during it may go now (the 2D
    // batch draws at the frame's end, some of it with the texture the atlas had before).
    void endFrame();
    void clear();

private:
    GLuint make(int w, int h, const void* pixels, bool singleChannel, bool smooth);
    GLuint white_ = 0, disc_ = 0;
    std::unordered_map<const Sprite*, GLuint> sprites_;
    std::unordered_map<const Texture*, GLuint> textures_;
    std::vector<GLuint> atlases_, retired_;
};

}  // namespace sf
