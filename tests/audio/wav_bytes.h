#pragma once
// Builds WAV files byte by byte, so each test shows exactly which field is good or broken.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace sf::test {

using Bytes = std::vector<std::byte>;

inline void put16(Bytes& b, uint16_t v) {
    b.push_back(std::byte(v & 0xFF));
    b.push_back(std::byte(v >> 8));
}
inline void put32(Bytes& b, uint32_t v) {
    put16(b, uint16_t(v & 0xFFFF));
    put16(b, uint16_t(v >> 16));
}
inline void putTag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(std::byte(tag[i]));
}
inline Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// One chunk; odd bodies get their pad byte unless `pad` is false.
inline Bytes chunk(const char* tag, const Bytes& body, bool pad = true) {
    Bytes b;
    putTag(b, tag);
    put32(b, uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (pad && body.size() % 2) b.push_back(std::byte(0));
    return b;
}

// A chunk header declaring `declared` bytes followed by only `body`.
inline Bytes chunkClaiming(const char* tag, uint32_t declared, const Bytes& body) {
    Bytes b;
    putTag(b, tag);
    put32(b, declared);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// A 16-byte 'fmt ' body; blockAlign < 0 means the correct one.
inline Bytes fmtBody(uint16_t format, int channels, uint32_t rate, int bits, int blockAlign = -1) {
    const int align = blockAlign >= 0 ? blockAlign : channels * bits / 8;
    Bytes b;
    put16(b, format);
    put16(b, uint16_t(channels));
    put32(b, rate);
    put32(b, rate * uint32_t(align));
    put16(b, uint16_t(align));
    put16(b, uint16_t(bits));
    return b;
}

// WAVE_FORMAT_EXTENSIBLE: the sub-format's code goes in the GUID's first two bytes.
inline Bytes extensibleFmtBody(uint16_t subFormat, int channels, uint32_t rate, int bits, bool standardGuid = true) {
    Bytes b = fmtBody(0xFFFE, channels, rate, bits);
    put16(b, 22);                     // extension size
    put16(b, uint16_t(bits));         // valid bits
    put32(b, channels == 2 ? 3 : 4);  // speaker mask
    put16(b, subFormat);
    const uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    for (uint8_t t : tail) b.push_back(std::byte(standardGuid ? t : 0x42));
    return b;
}

// RIFF/WAVE around chunks; the RIFF size is the true one unless given.
inline Bytes riff(const Bytes& chunks, const char* form = "WAVE", long riffSize = -1) {
    Bytes b;
    putTag(b, "RIFF");
    put32(b, riffSize >= 0 ? uint32_t(riffSize) : uint32_t(4 + chunks.size()));
    putTag(b, form);
    b.insert(b.end(), chunks.begin(), chunks.end());
    return b;
}

inline Bytes s16(std::initializer_list<int16_t> v) {
    Bytes b;
    for (int16_t x : v) put16(b, uint16_t(x));
    return b;
}
inline Bytes u8(std::initializer_list<uint8_t> v) {
    Bytes b;
    for (uint8_t x : v) b.push_back(std::byte(x));
    return b;
}
inline Bytes s24(std::initializer_list<int32_t> v) {
    Bytes b;
    for (int32_t x : v)
        for (int i = 0; i < 3; ++i) b.push_back(std::byte((uint32_t(x) >> (8 * i)) & 0xFF));
    return b;
}
inline Bytes s32(std::initializer_list<int32_t> v) {
    Bytes b;
    for (int32_t x : v) put32(b, uint32_t(x));
    return b;
}
inline Bytes f32(std::initializer_list<float> v) {
    Bytes b;
    for (float x : v) {
        uint32_t u;
        std::memcpy(&u, &x, 4);
        put32(b, u);
    }
    return b;
}

// A plain 16-bit PCM file.
inline Bytes wav16(int channels, uint32_t rate, const Bytes& samples) {
    return riff(cat({chunk("fmt ", fmtBody(1, channels, rate, 16)), chunk("data", samples)}));
}

}  // namespace sf::test
