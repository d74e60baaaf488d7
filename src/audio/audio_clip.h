#pragma once
// Sound clips in memory and their loading from WAV files.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sf {

// Decoded sound: interleaved signed 16-bit samples, whatever the file held.
struct AudioClip {
    std::string name;            // the file's stem ("shot_rifle" for shot_rifle.wav)
    int sampleRate = 0;          // frames per second
    int channels = 0;            // 1 (mono) or 2 (stereo, left first)
    float length = 0.0f;         // seconds: frames / sampleRate
    std::vector<int16_t> samples;  // frames * channels values

    // Number of frames (samples per channel).
    std::size_t frames() const { return channels > 0 ? samples.size() / std::size_t(channels) : 0; }
};

// What a load keeps. Without an output device nothing plays the samples, so a headless game checks
// each file completely but keeps only its shape (rate, channels, length) and leaves `samples` empty.
enum class ClipData { Samples, ShapeOnly };

// Reads a RIFF/WAVE file: PCM 8/16/24/32-bit or 32/64-bit float, mono or stereo; converts to 16-bit.
// On failure returns false, leaves `out` untouched and sets `error` to "FILE: what is wrong".
bool loadWavFile(const std::filesystem::path& path, AudioClip& out, std::string& error,
                 ClipData keep = ClipData::Samples);

// Same decoding from bytes already in memory; `source` names them in error messages.
bool decodeWav(std::span<const std::byte> bytes, std::string_view source, AudioClip& out, std::string& error,
               ClipData keep = ClipData::Samples);

}  // namespace sf
