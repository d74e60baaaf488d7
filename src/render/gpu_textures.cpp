#include "render/gpu_textures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/content.h"
#include "engine/log.h"

namespace sf {

// Leaves the new texture bound, which upload() and texture() rely on when they add levels and set
// wrapping.
GLuint TextureCache::make(int w, int h, const void* pixels, bool single, bool smooth) {
    GLuint t = 0;
    gl::GenTextures(1, &t);
    gl::BindTexture(GL_TEXTURE_2D, t);
    // Rows are packed without padding. At GL's default alignment of 4, a one-channel row 5 wide
    // would be read as 8 bytes.
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, single ? GL_R8 : GL_RGBA8, w, h, 0, single ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
                   pixels);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

GLuint TextureCache::white() {
    if (!white_) {
        const uint8_t px[4] = {255, 255, 255, 255};
        white_ = make(1, 1, px, false, false);
    }
    return white_;
}

GLuint TextureCache::disc() {
    if (!disc_) {
        const int n = 64;
        std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4, 255);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
                const float d = std::sqrt(dx * dx + dy * dy);
                // (1 - d) * 32 is the distance to the rim in texels, so alpha fades over the last
                // one: d = 0.984375 gives 0.5, stored as 127, and corners beyond d = 1 clamp to 0.
                const float a = std::clamp((1 - d) * n * 0.5f, 0.0f, 1.0f);
                px[static_cast<size_t>(y * n + x) * 4 + 3] = static_cast<uint8_t>(a * 255);
            }
        disc_ = make(n, n, px.data(), false, true);
    }
    return disc_;
}

GLuint TextureCache::sprite(const Sprite& s) {
    auto it = sprites_.find(&s);
    if (it != sprites_.end()) return it->second;
    // A short buffer would let GL read past its end; 2x2 needs 16 bytes. White is not stored under
    // this sprite, so pixels filled in later are still picked up.
    if (s.width <= 0 || s.height <= 0 || s.rgba.size() < static_cast<size_t>(s.width) * s.height * 4) return white();
    return sprites_[&s] = make(s.width, s.height, s.rgba.data(), false, true);
}

void TextureCache::prepare(const ContentLibrary& content) {
    std::vector<const Texture*> all;
    for (const std::string& name : content.assetNames(AssetKind<Texture>::name))
        if (const Texture* t = content.get<Texture>(name)) all.push_back(t);
    decoder_ = std::make_unique<TextureDecoder>(std::move(all));
}

void TextureCache::uploadAhead() {
    if (!decoder_) return;
    const Texture* next = decoder_->nextReady();
    // Drawn before its turn came (decoded then on the spot): what was decoded ahead is dropped.
    for (; next && textures_.count(next); next = decoder_->nextReady())
        decoder_->take(*next);
    if (!next) return;
    // Wrapping is unknown until texture() is asked for this one, so it waits in uploaded_.
    if (const GLuint t = upload(*next)) uploaded_[next] = t;
    else textures_[next] = white();  // unreadable: logged once, drawn plain
}

GLuint TextureCache::upload(const Texture& tex) {
    // With no decoder, or nothing ready from it, the file is decoded here and the caller waits.
    std::optional<DecodedPicture> ready = decoder_ ? decoder_->take(tex) : std::nullopt;
    const DecodedPicture pic = ready ? std::move(*ready) : decodePicture(tex.file);
    if (pic.levels.empty()) {
        log().write("texture " + tex.file.string() + ": " + pic.error + "; drawn plain");
        return 0;
    }
    const DecodedPicture::Level& top = pic.levels.front();
    const GLuint t = make(top.width, top.height, top.rgba.data(), false, true);
    // A mipmapping filter needs the whole chain down to 1x1: 8x4 is followed by 4x2, 2x1 and 1x1.
    for (size_t i = 1; i < pic.levels.size(); ++i) {
        const DecodedPicture::Level& l = pic.levels[i];
        gl::TexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), GL_RGBA8, l.width, l.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                       l.rgba.data());
    }
    return t;
}

GLuint TextureCache::texture(const Texture& tex, bool repeat) {
    auto it = textures_.find(&tex);
    if (it != textures_.end()) return it->second;
    GLuint t = 0;
    if (const auto ahead = uploaded_.find(&tex); ahead != uploaded_.end()) {
        t = ahead->second;
        uploaded_.erase(ahead);
        gl::BindTexture(GL_TEXTURE_2D, t);
    } else if (!(t = upload(tex))) {
        return textures_[&tex] = white();
    }
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Seen at every distance, a surface reads its levels: they keep far walls from shimmering. One
    // level per pixel, the nearest, not a blend of two: it looks the same on these textures and
    // halves the software renderer's reads. A light map stretched over the ground reads only its
    // full-size level.
    if (repeat) gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    else gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    return textures_[&tex] = t;
}

GLuint TextureCache::atlas(FontAtlas& a) {
    if (a.texture && a.textureGeneration != a.generation()) {
        // Repacked for new characters: the old texture no longer matches its glyph places, but the
        // glyphs placed earlier this frame still read it.
        retired_.push_back(a.texture);
        // Moved, not copied: endFrame() deletes it, and clear() must not do so a second time.
        atlases_.erase(std::remove(atlases_.begin(), atlases_.end(), a.texture), atlases_.end());
        a.texture = 0;
    }
    if (!a.texture) {
        a.texture = make(a.width(), a.height(), a.bitmap().data(), true, true);
        a.textureGeneration = a.generation();
        atlases_.push_back(a.texture);
    }
    return a.texture;
}

void TextureCache::endFrame() {
    for (GLuint t : retired_) gl::DeleteTextures(1, &t);
    retired_.clear();
}

void TextureCache::clear() {
    // Without loaded GL functions there are no textures to delete, yet the destructor still comes
    // here.
    if (!gl::DeleteTextures) return;
    endFrame();
    for (auto& [_, t] : sprites_) gl::DeleteTextures(1, &t);
    // Unreadable textures are stored as white_, which is deleted once below.
    for (auto& [_, t] : textures_)
        if (t != white_) gl::DeleteTextures(1, &t);
    for (auto& [_, t] : uploaded_) gl::DeleteTextures(1, &t);
    for (GLuint t : atlases_) gl::DeleteTextures(1, &t);
    if (white_) gl::DeleteTextures(1, &white_);
    if (disc_) gl::DeleteTextures(1, &disc_);
    sprites_.clear();
    textures_.clear();
    uploaded_.clear();
    atlases_.clear();
    decoder_.reset();
    white_ = disc_ = 0;
}

}  // namespace sf
