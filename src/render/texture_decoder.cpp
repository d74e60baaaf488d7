/*
 * Decodes pictures on one worker thread and hands each to the caller once. Every texture has a
 * slot: the worker fills its picture and then sets done, and take() moves the picture out after
 * seeing done. The slot vector gets its full size before the thread starts and is not resized
 * afterwards, so both threads can use it without a lock.
 */
#include "render/texture_decoder.h"

#include <algorithm>
#include <utility>

#include <stb/stb_image.h>

namespace sf {

DecodedPicture decodePicture(const std::filesystem::path& file) {
    DecodedPicture out;
    DecodedPicture::Level top;
    int n = 0;
    uint8_t* px = stbi_load(file.string().c_str(), &top.width, &top.height, &n, 4);
    if (!px) {
        out.error = std::string("not a readable PNG (") + stbi_failure_reason() + ")";
        return out;
    }
    top.rgba.assign(px, px + static_cast<size_t>(top.width) * top.height * 4);
    stbi_image_free(px);
    out.levels.push_back(std::move(top));
    // Halves until both sides are 1, so a 5 x 3 picture gives 5 x 3, 2 x 1 and 1 x 1.
    while (out.levels.back().width > 1 || out.levels.back().height > 1)
        out.levels.push_back(halfLevel(out.levels.back()));
    return out;
}

DecodedPicture::Level halfLevel(const DecodedPicture::Level& from) {
    DecodedPicture::Level to;
    to.width = std::max(1, from.width / 2);
    to.height = std::max(1, from.height / 2);
    to.rgba.resize(static_cast<size_t>(to.width) * to.height * 4);
    // An odd last row or column folds into the texel before it, so no source texel is dropped.
    const auto span = [](int i, int to, int from) { return i + 1 < to ? std::pair{2 * i, 2 * i + 2} : std::pair{2 * i, from}; };
    // Going from width 5 to 2, texel 0 averages columns 0 to 1 and texel 1 columns 2 to 4. A side
    // already 1 long covers just its single row or column.
    for (int y = 0; y < to.height; ++y) {
        const auto [y0, y1] = span(y, to.height, from.height);
        for (int x = 0; x < to.width; ++x) {
            const auto [x0, x1] = span(x, to.width, from.width);
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int sy = y0; sy < y1; ++sy)
                    for (int sx = x0; sx < x1; ++sx) sum += from.rgba[(static_cast<size_t>(sy) * from.width + sx) * 4 + c];
                const int count = (y1 - y0) * (x1 - x0);
                // Adding half the count rounds to nearest: a sum of 10 over 4 texels gives 3, not
                // 2.
                to.rgba[(static_cast<size_t>(y) * to.width + x) * 4 + c] = static_cast<uint8_t>((sum + count / 2) / count);
            }
        }
    }
    return to;
}

TextureDecoder::TextureDecoder(std::vector<const Texture*> textures) : slots_(textures.size()) {
    for (size_t i = 0; i < textures.size(); ++i) {
        slots_[i].texture = textures[i];
        index_.emplace(textures[i], i);
    }
    // Started last, because run() reads the texture pointers set in the loop above.
    worker_ = std::thread([this] { run(); });
}

TextureDecoder::~TextureDecoder() {
    // The worker looks at the flag between pictures, so the join can wait for one whole decode.
    stop_ = true;
    worker_.join();
}

void TextureDecoder::run() {
    for (Slot& s : slots_) {
        if (stop_) return;
        s.picture = decodePicture(s.texture->file);
        // The release pairs with the acquire in take() and nextReady(): whoever sees done also
        // sees the finished picture. A failed decode is marked done too, with its error set and no
        // levels.
        s.done.store(true, std::memory_order_release);
    }
}

std::optional<DecodedPicture> TextureDecoder::take(const Texture& t) {
    const auto it = index_.find(&t);
    if (it == index_.end()) return std::nullopt;
    Slot& s = slots_[it->second];
    if (s.taken || !s.done.load(std::memory_order_acquire)) return std::nullopt;
    s.taken = true;
    return std::move(s.picture);
}

const Texture* TextureDecoder::nextReady() const {
    for (const Slot& s : slots_)
        if (!s.taken && s.done.load(std::memory_order_acquire)) return s.texture;
    return nullptr;
}

}  // namespace sf
