#pragma once
// GL textures for pictures (Sprite assets), font atlases and a plain white one, made on first use.
#include <memory>
#include <unordered_map>

#include "engine/assets.h"
#include "render/font_atlas.h"
#include "render/gl_api.h"
#include "render/texture_decoder.h"

namespace sf {

class ContentLibrary;

class TextureCache {
public:
    ~TextureCache() { clear(); }
    GLuint white();
    // A soft round spot (touch controls).
    GLuint disc();
    GLuint sprite(const Sprite& s);
    // A surface texture (repeating, mipmapped) or a light map (clamped), made ahead (see prepare)
    // or else from its file on first use; white, with the reason logged once, when it cannot be read.
    GLuint texture(const Texture& t, bool repeat);
    // Starts decoding every texture of `content` off the frame, so that uploadAhead() can make
    // them before a scene first draws them.
    void prepare(const ContentLibrary& content);
    // Makes at most one decoded texture a frame, bounding what the ahead work adds to a frame.
    void uploadAhead();
    // Uploads the atlas once, and anew once it is repacked; single channel (red holds coverage).
    GLuint atlas(FontAtlas& a);
    // The frame's draws are all issued: an atlas texture replaced during it may go now (the 2D
    // batch draws at the frame's end, some of it with the texture the atlas had before).
    void endFrame();
    void clear();

private:
    GLuint make(int w, int h, const void* pixels, bool singleChannel, bool smooth);
    // The texture's pixels (decoded ahead or now) with all its levels, bound; 0 when unreadable.
    GLuint upload(const Texture& t);
    GLuint white_ = 0, disc_ = 0;
    std::unordered_map<const Sprite*, GLuint> sprites_;
    std::unordered_map<const Texture*, GLuint> textures_;
    std::unordered_map<const Texture*, GLuint> uploaded_;  // made ahead, not yet drawn (wrap not set)
    std::unique_ptr<TextureDecoder> decoder_;
    std::vector<GLuint> atlases_, retired_;
};

}  // namespace sf
