/*
 * Turns WAV files into clips of interleaved 16-bit samples, accepting 8 to 32-bit PCM and 32 or
 * 64-bit float in mono or stereo. loadWavFile reads the bytes from disk and hands them to
 * decodeWav, which also works on bytes already in memory. decodeWav finds the format and data
 * chunks, checks the header fields against each other, and only then lets convert write samples.
 * Failures come back as false plus a message that begins with the source name, and the output clip
 * is assigned only on success.
 */
#include "audio/audio_clip.h"

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace sf {
namespace {

// Clips are short effects and loops; anything this big is not one of ours.
constexpr long kMaxFileBytes = 256L << 20;

// Extensible is not an encoding itself: decodeWav replaces it with the code held in the sub-format
// GUID before checking what it can read.
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// The tail shared by every standard WAVE_FORMAT_EXTENSIBLE sub-format GUID.
constexpr uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                   0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

uint16_t readU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
// Each byte is widened to unsigned before shifting, so a top byte of 0x80 or more does not pass
// through a signed int. Built byte by byte, the value is the same on any host and the pointer
// needs no alignment.
uint32_t readU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Compares exactly four bytes without checking length, so callers must first know that four are
// there.
bool sameTag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// Four bytes as printable text for messages; anything unprintable becomes '?'.
std::string tagText(const uint8_t* p) {
    std::string s(4, '?');
    for (int i = 0; i < 4; ++i)
        if (p[i] >= 0x20 && p[i] < 0x7F) s[i] = char(p[i]);
    return "'" + s + "'";
}

// Used for error text only; an unlisted code keeps its number, so 80 gives "format code 80".
std::string formatName(uint16_t tag) {
    switch (tag) {
        case 2: return "MS ADPCM";
        case 6: return "A-law";
        case 7: return "mu-law";
        case 0x11: return "IMA ADPCM";
        case 0x55: return "MP3";
        default: return "format code " + std::to_string(tag);
    }
}

int16_t floatToS16(double f) {
    // NaN becomes silence; out-of-range values clip rather than wrap.
    if (!(f == f)) return 0;
    if (f > 1.0) f = 1.0;
    if (f < -1.0) f = -1.0;
    double v = f * 32767.0;
    return int16_t(v >= 0 ? int(v + 0.5) : int(v - 0.5));
}

// One tight loop per sample layout: start-up loads every clip, so no per-sample dispatch.
void convert(const uint8_t* src, std::size_t count, uint16_t format, int bits, int16_t* dst) {
    // Relies on decodeWav having checked the format and bit size: any float size other than 32 is
    // read as 64, and an unlisted PCM size would write nothing. The count is samples over all
    // channels, not frames, and dst must have room for that many.
    if (format == kFormatFloat) {
        if (bits == 32) {
            for (std::size_t i = 0; i < count; ++i, src += 4) {
                uint32_t u = readU32(src);
                dst[i] = floatToS16(std::bit_cast<float>(u));
            }
        } else {
            for (std::size_t i = 0; i < count; ++i, src += 8) {
                // The low word comes first in the file, so the second four bytes form the upper
                // half.
                uint64_t u = uint64_t(readU32(src)) | (uint64_t(readU32(src + 4)) << 32);
                dst[i] = floatToS16(std::bit_cast<double>(u));
            }
        }
        return;
    }
    switch (bits) {
        case 8:  // unsigned, 128 is silence
            // Recentring before scaling maps 0 to -32768, 128 to 0 and 255 to 32512.
            for (std::size_t i = 0; i < count; ++i) dst[i] = int16_t((int(src[i]) - 128) * 256);
            break;
        case 16:
            if constexpr (std::endian::native == std::endian::little) {
                // The file's byte order matches the host's here, so a plain copy does, and it puts
                // no alignment demand on src.
                std::memcpy(dst, src, count * 2);
            } else {
                for (std::size_t i = 0; i < count; ++i, src += 2) dst[i] = int16_t(readU16(src));
            }
            break;
        case 24:  // keep the top 16 bits
            // The least significant byte comes first, so starting one byte in drops it; the 32-bit
            // case skips two for the same reason. The low bits are truncated, not rounded.
            for (std::size_t i = 0; i < count; ++i, src += 3) dst[i] = int16_t(readU16(src + 1));
            break;
        case 32:
            for (std::size_t i = 0; i < count; ++i, src += 4) dst[i] = int16_t(readU16(src + 2));
            break;
    }
}

// A view into the caller's bytes, which must outlive it. Null data means the chunk was not found;
// a chunk that is present but empty has non-null data and size 0.
struct Chunk {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
};

}  // namespace

bool decodeWav(std::span<const std::byte> bytes, std::string_view source, AudioClip& out, std::string& error,
               ClipData keep) {
    const auto* file = reinterpret_cast<const uint8_t*>(bytes.data());
    const std::size_t size = bytes.size();
    auto fail = [&](const std::string& what) {
        error = std::string(source) + ": " + what;
        return false;
    };

    if (size == 0) return fail("file is empty");
    // The tag is judged before the 12-byte length check, so a short file of another type is
    // reported as not RIFF rather than as truncated.
    if (size < 4 || !sameTag(file, "RIFF")) {
        if (size >= 4 && sameTag(file, "RIFX")) return fail("big-endian RIFX files are not supported");
        if (size >= 4 && sameTag(file, "RF64")) return fail("RF64 files are not supported");
        return fail("not a RIFF file (it does not start with 'RIFF')");
    }
    if (size < 12) return fail("truncated: the RIFF header needs 12 bytes, the file has " + std::to_string(size));
    if (!sameTag(file + 8, "WAVE")) return fail("RIFF file is not WAVE (form type " + tagText(file + 8) + ")");

    // Walk the chunks; the file's real size bounds them, since writers often get the RIFF size wrong.
    Chunk fmt, data;
    std::size_t pos = 12;
    // Fewer than 8 bytes left cannot hold a chunk header, so such a remainder ends the walk
    // without an error.
    while (pos + 8 <= size) {
        const uint8_t* header = file + pos;
        const uint32_t chunkSize = readU32(header + 4);
        const std::size_t body = pos + 8;
        const bool isFmt = sameTag(header, "fmt ");
        const bool isData = sameTag(header, "data");
        // The loop condition guarantees body <= size, so the subtraction cannot wrap. In a
        // 100-byte file, a chunk at 36 has its body at 44 and may declare at most 56 bytes.
        if (chunkSize > size - body) {
            // A cut-off trailer after complete audio (metadata, say) loses nothing.
            if (!isFmt && !isData && fmt.data && data.data) break;
            return fail("truncated: chunk " + tagText(header) + " at byte " + std::to_string(pos) + " declares " +
                        std::to_string(chunkSize) + " bytes but only " + std::to_string(size - body) +
                        " remain");
        }
        // The first chunk of each kind wins; later duplicates are skipped over.
        if (isFmt && !fmt.data) fmt = {file + body, chunkSize};
        if (isData && !data.data) data = {file + body, chunkSize};
        // A 5-byte chunk at 12 has its body at 20 and ends at 25, so the next header is at 26. A
        // missing final pad byte only pushes pos past the end, which stops the loop.
        pos = body + chunkSize + (chunkSize & 1);  // chunks are padded to even sizes
    }
    if (!fmt.data) return fail("no 'fmt ' chunk");
    if (!data.data) return fail("no 'data' chunk");
    if (fmt.size < 16) return fail("'fmt ' chunk is too short (" + std::to_string(fmt.size) + " bytes, needs 16)");

    uint16_t format = readU16(fmt.data);
    const int channels = readU16(fmt.data + 2);
    const uint32_t sampleRate = readU32(fmt.data + 4);
    const int blockAlign = readU16(fmt.data + 12);
    const int bits = readU16(fmt.data + 14);

    if (format == kFormatExtensible) {
        // The 16 basic bytes, a 2-byte extension size and the 22-byte extension make up the 40
        // needed; the GUID fills the last 16 of them.
        if (fmt.size < 40 || readU16(fmt.data + 16) < 22)
            return fail("extensible 'fmt ' chunk is too short (" + std::to_string(fmt.size) + " bytes, needs 40)");
        const uint8_t* guid = fmt.data + 24;
        if (std::memcmp(guid + 2, kGuidTail, sizeof kGuidTail) != 0)
            return fail("unsupported extensible sub-format (not a standard PCM or float GUID)");
        // The GUID's first two bytes carry the real format code, so the checks below apply to
        // plain and extensible files alike.
        format = readU16(guid);
    }
    if (format != kFormatPcm && format != kFormatFloat)
        return fail("unsupported encoding " + formatName(format) + " (only PCM and 32/64-bit float are read)");
    if (format == kFormatPcm && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return fail("unsupported PCM sample size of " + std::to_string(bits) + " bits (8, 16, 24 or 32)");
    if (format == kFormatFloat && bits != 32 && bits != 64)
        return fail("unsupported float sample size of " + std::to_string(bits) + " bits (32 or 64)");
    if (channels != 1 && channels != 2)
        return fail("unsupported channel count " + std::to_string(channels) + " (only mono or stereo)");
    // Ruling out zero protects the length division below, and the upper bound keeps the rate
    // within int.
    if (sampleRate == 0 || sampleRate > 1'000'000)
        return fail("invalid sample rate " + std::to_string(sampleRate));
    // For 16-bit stereo this is 2 * 16 / 8 = 4 bytes. The accepted bit sizes are whole bytes, so
    // the division is exact and the result is never zero.
    const int frameBytes = channels * bits / 8;
    if (blockAlign != frameBytes)
        return fail("block size " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) +
                    " channel(s) of " + std::to_string(bits) + " bits (" + std::to_string(frameBytes) + ")");
    if (data.size == 0) return fail("'data' chunk holds no samples");
    if (data.size % uint32_t(frameBytes) != 0)
        return fail("'data' chunk size " + std::to_string(data.size) + " is not a whole number of " +
                    std::to_string(frameBytes) + "-byte frames");

    const std::size_t frames = data.size / uint32_t(frameBytes);
    AudioClip clip;
    clip.name = std::filesystem::path(source).stem().string();
    clip.sampleRate = int(sampleRate);
    clip.channels = channels;
    // Counted in frames, so channels do not matter: 176400 bytes of 16-bit stereo are 44100
    // frames, one second at 44100 Hz.
    clip.length = float(double(frames) / double(sampleRate));
    // Without ClipData::Samples the same checks have run and the name, rate, channels and length
    // are set, but the sample vector stays empty.
    if (keep == ClipData::Samples) {
        clip.samples.resize(frames * std::size_t(channels));
        convert(data.data, clip.samples.size(), format, bits, clip.samples.data());
    }
    out = std::move(clip);
    return true;
}

bool loadWavFile(const std::filesystem::path& path, AudioClip& out, std::string& error, ClipData keep) {
    const std::string source = path.string();
    std::error_code ec;
    // Some platforms let fopen open a folder and fail only on reading, so this gives a clearer
    // message. The error_code overload does not throw; a missing path falls through to the fopen
    // error.
    if (std::filesystem::is_directory(path, ec)) {
        error = source + ": is a folder, not a file";
        return false;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(source.c_str(), "rb"), &std::fclose);
    if (!f) {
        error = source + ": cannot open (" + std::strerror(errno) + ")";
        return false;
    }
    // Read straight into place when the size is known; a pipe or similar falls back to chunks.
    std::vector<std::byte> bytes;
    // Stays -1 when the stream cannot seek, which selects the chunked read below.
    long known = -1;
    if (std::fseek(f.get(), 0, SEEK_END) == 0) {
        known = std::ftell(f.get());
        if (known > kMaxFileBytes) {
            error = source + ": too large for a sound clip (" + std::to_string(known) + " bytes)";
            return false;
        }
        std::rewind(f.get());
    }
    if (known >= 0) {
        bytes.resize(std::size_t(known));
        // Trims the buffer to what was actually read, so a short read leaves no zero bytes posing
        // as file content.
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f.get()));
    } else {
        std::byte buffer[16384];
        std::size_t got = 0;
        do {
            got = std::fread(buffer, 1, sizeof buffer, f.get());
            bytes.insert(bytes.end(), buffer, buffer + got);
        } while (got == sizeof buffer && bytes.size() <= std::size_t(kMaxFileBytes));
    }
    // A short read alone may just be the end of the file; only ferror tells a real failure apart,
    // so it is checked before decoding.
    if (std::ferror(f.get())) {
        error = source + ": read failed (" + std::strerror(errno) + ")";
        return false;
    }
    return decodeWav(bytes, source, out, error, keep);
}

}  // namespace sf
