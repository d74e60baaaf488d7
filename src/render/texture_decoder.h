#pragma once
// Decodes texture files on a thread of its own, so that a scene's first frame finds its pictures
// ready instead of decoding them between two frames.
#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/assets.h"

namespace sf {

// A picture and its smaller levels down to 1 x 1, each half the one before (rounded down), made on
// the CPU: the driver's own mipmap pass costs a software renderer many milliseconds a texture.
struct DecodedPicture {
    struct Level {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;  // width * height * 4
    };
    std::vector<Level> levels;  // none when the file could not be decoded
    std::string error;          // why not
};

// Reads and decodes a PNG on the calling thread, with its levels.
DecodedPicture decodePicture(const std::filesystem::path& file);
// The level half the size of `from`: each texel the mean of the 2 x 2 it covers.
DecodedPicture::Level halfLevel(const DecodedPicture::Level& from);

class TextureDecoder {
public:
    // Starts decoding `textures`, in order; they must outlive the decoder.
    explicit TextureDecoder(std::vector<const Texture*> textures);
    ~TextureDecoder();
    TextureDecoder(const TextureDecoder&) = delete;
    TextureDecoder& operator=(const TextureDecoder&) = delete;

    // The texture's pixels once decoded, handed over once; nothing while it is still on the way.
    std::optional<DecodedPicture> take(const Texture& t);
    // The next decoded texture not yet taken, if any.
    const Texture* nextReady() const;

private:
    struct Slot {
        const Texture* texture;
        DecodedPicture picture;
        std::atomic<bool> done{false};
        bool taken = false;
    };
    void run();
    std::vector<Slot> slots_;
    std::unordered_map<const Texture*, size_t> index_;
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

}  // namespace sf
