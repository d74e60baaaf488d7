// Reading WAV files: every supported layout decodes to the right 16-bit samples and length, and every
// broken file is refused with a message naming the file and the fault.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <unistd.h>

#include "audio/audio_clip.h"
#include "wav_bytes.h"

namespace sf {
namespace {

using namespace sf::test;

// Gives each test a scratch folder and removes it with everything in it afterwards. The process id
// in its name keeps test processes running side by side out of each other's files.
class WavFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("steelfall_wav_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // The stream closes when the function returns, so the bytes are flushed before a caller opens
    // the path.
    std::filesystem::path write(const std::string& name, const Bytes& bytes) {
        auto path = dir_ / name;
        std::ofstream f(path, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }

    // Uses EXPECT because gtest's ASSERT macros need a function returning void. After a failed
    // load the test therefore goes on with whatever is in the clip.
    AudioClip load(const std::string& name, const Bytes& bytes) {
        AudioClip clip;
        std::string error;
        EXPECT_TRUE(loadWavFile(write(name, bytes), clip, error)) << error;
        return clip;
    }

    std::filesystem::path dir_;
};

TEST_F(WavFiles, MonoSixteenBitKeepsEverySampleAndItsLength) {
    // An odd frame count at an odd rate: the length must come from frames, not be rounded.
    Bytes data;
    // The ramp climbs by 7 from -30000 and wraps round the 16-bit range: i = 8966 gives 32762 and
    // i = 8967 gives -32767. The last sample, 124350 before the cast, becomes -6722.
    for (int i = 0; i < 22051; ++i) put16(data, uint16_t(int16_t(i * 7 - 30000)));
    AudioClip clip = load("tone.wav", wav16(1, 22050, data));

    EXPECT_EQ(clip.name, "tone");
    EXPECT_EQ(clip.sampleRate, 22050);
    EXPECT_EQ(clip.channels, 1);
    ASSERT_EQ(clip.samples.size(), 22051u);
    EXPECT_EQ(clip.frames(), 22051u);
    EXPECT_FLOAT_EQ(clip.length, 22051.0f / 22050.0f);
    EXPECT_EQ(clip.samples[0], -30000);
    EXPECT_EQ(clip.samples[22050], int16_t(22050 * 7 - 30000));
}

// Eight samples in two channels are four frames, 0.5 ms at 8000 Hz; counting samples would double
// that.
TEST_F(WavFiles, StereoLengthCountsFramesNotSamples) {
    AudioClip clip = load("stereo.wav", wav16(2, 8000, s16({100, -100, 200, -200, 300, -300, 400, -400})));
    EXPECT_EQ(clip.channels, 2);
    EXPECT_EQ(clip.frames(), 4u);
    EXPECT_FLOAT_EQ(clip.length, 4.0f / 8000.0f);
    EXPECT_EQ(clip.samples, (std::vector<int16_t>{100, -100, 200, -200, 300, -300, 400, -400}));
}

// One row of the format table: the complete file as bytes and the 16-bit samples it must decode
// to, interleaved when there are several channels.
struct Conversion {
    const char* name;
    Bytes file;
    std::vector<int16_t> expected;
};

// gtest finds this overload by argument lookup, so it must stay in the namespace of the type.
// Failures then show the row's name instead of a dump of its bytes.
void PrintTo(const Conversion& c, std::ostream* os) { *os << c.name; }

class WavConversions : public WavFiles, public ::testing::WithParamInterface<Conversion> {};

TEST_P(WavConversions, DecodeToSixteenBit) {
    const Conversion& c = GetParam();
    // This call also writes the file that the shape-only load below reads again, so it has to come
    // first.
    AudioClip clip = load(std::string(c.name) + ".wav", c.file);
    EXPECT_EQ(clip.samples, c.expected);
    EXPECT_FLOAT_EQ(clip.length, float(clip.frames()) / float(clip.sampleRate));

    // Without a device only the shape is kept, and it is the same shape.
    AudioClip shape;
    std::string error;
    ASSERT_TRUE(loadWavFile(dir_ / (std::string(c.name) + ".wav"), shape, error, ClipData::ShapeOnly)) << error;
    EXPECT_TRUE(shape.samples.empty());
    EXPECT_EQ(shape.name, clip.name);
    EXPECT_EQ(shape.sampleRate, clip.sampleRate);
    EXPECT_EQ(shape.channels, clip.channels);
    // Exact equality, unlike the check above: both ways of loading must arrive at the very same
    // float.
    EXPECT_EQ(shape.length, clip.length);
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Expected values follow from the widths. An 8-bit x becomes (x - 128) * 256, so 255 gives 32512
// and 127 gives -256. 24-bit and 32-bit samples keep their top 16 bits, so 0x0000FF becomes 0 and
// -0x100 becomes -1. A float is scaled by 32767 and rounded: 0.5 gives 16383.5, hence 16384. The
// row names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Formats, WavConversions,
    ::testing::Values(
        // unsigned 8-bit: 128 is silence
        Conversion{"u8", riff(cat({chunk("fmt ", fmtBody(1, 1, 11025, 8)), chunk("data", u8({0, 128, 255, 1, 127}))})),
                   {-32768, 0, 32512, -32512, -256}},
        Conversion{"u8_stereo",
                   riff(cat({chunk("fmt ", fmtBody(1, 2, 11025, 8)), chunk("data", u8({0, 255, 128, 128}))})),
                   {-32768, 32512, 0, 0}},
        Conversion{"s24",
                   riff(cat({chunk("fmt ", fmtBody(1, 1, 48000, 24)),
                             chunk("data", s24({0x7FFFFF, -0x800000, 0x000100, -0x100, 0x0000FF}))})),
                   {32767, -32768, 1, -1, 0}},
        Conversion{"s32",
                   riff(cat({chunk("fmt ", fmtBody(1, 2, 48000, 32)),
                             chunk("data", s32({0x7FFFFFFF, int32_t(0x80000000), 0x00010000, -0x10000}))})),
                   {32767, -32768, 1, -1}},
        // float: full scale maps to +-32767, beyond it clips, NaN is silence
        Conversion{"f32",
                   riff(cat({chunk("fmt ", fmtBody(3, 1, 44100, 32)),
                             chunk("data", f32({1.0f, -1.0f, 0.5f, 0.0f, 2.0f, -7.0f, kNaN}))})),
                   {32767, -32767, 16384, 0, 32767, -32767, 0}},
        Conversion{"extensible_s16",
                   riff(cat({chunk("fmt ", extensibleFmtBody(1, 2, 44100, 16)), chunk("data", s16({5, -5}))})),
                   {5, -5}},
        Conversion{"extensible_f32",
                   riff(cat({chunk("fmt ", extensibleFmtBody(3, 1, 44100, 32)), chunk("data", f32({-0.5f}))})),
                   {-16384}},
        // chunk layout: an odd-sized chunk is padded, data may come before fmt, unknown chunks are skipped
        Conversion{"odd_chunk_first",
                   riff(cat({chunk("LIST", u8({1, 2, 3})), chunk("fmt ", fmtBody(1, 1, 8000, 16)),
                             chunk("data", s16({7, 8}))})),
                   {7, 8}},
        Conversion{"data_before_fmt",
                   riff(cat({chunk("data", s16({9, 10, 11})), chunk("fmt ", fmtBody(1, 1, 8000, 16))})), {9, 10, 11}},
        // a wrong RIFF size and a cut-off trailer after complete audio lose nothing
        Conversion{"wrong_riff_size_and_cut_trailer",
                   riff(cat({chunk("fmt ", fmtBody(1, 1, 8000, 16)), chunk("data", s16({1, 2})),
                             chunkClaiming("LIST", 500, u8({1, 2}))}),
                        "WAVE", 99999),
                   {1, 2}}),
    [](const ::testing::TestParamInfo<Conversion>& info) { return std::string(info.param.name); });

// One row of the fault table. `fault` is matched as a substring, so the rest of the message may
// change without breaking the row.
struct Broken {
    const char* name;
    Bytes file;
    const char* fault;  // part of the message that says what is wrong
};

void PrintTo(const Broken& b, std::ostream* os) { *os << b.name; }

class BrokenWavFiles : public WavFiles, public ::testing::WithParamInterface<Broken> {};

// The clip is filled beforehand so that a loader writing into it before finding the fault would be
// noticed. Both modes run on the same clip, so a shape-only load has to refuse the same files with
// the same fault.
TEST_P(BrokenWavFiles, AreRefusedWithTheFileAndTheFault) {
    const Broken& b = GetParam();
    const auto path = write(std::string(b.name) + ".wav", b.file);
    AudioClip clip;
    clip.name = "untouched";
    clip.samples = {1, 2, 3};
    std::string error;

    for (ClipData keep : {ClipData::Samples, ClipData::ShapeOnly}) {
        EXPECT_FALSE(loadWavFile(path, clip, error, keep));
        // Finding the text at position 0 means the message begins with the full path, a colon and
        // a blank.
        EXPECT_EQ(error.rfind(path.string() + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(b.fault), std::string::npos) << error;
        EXPECT_EQ(clip.name, "untouched");
        EXPECT_EQ(clip.samples, (std::vector<int16_t>{1, 2, 3}));
    }
}

// Well-formed building blocks for the table below: 16-bit mono at 8000 Hz, and four samples in 8
// bytes. Rows that use them put the fault elsewhere.
const Bytes kFmt16 = chunk("fmt ", fmtBody(1, 1, 8000, 16));
const Bytes kData = chunk("data", s16({1, 2, 3, 4}));

// Some rows rest on arithmetic. In "cut_in_data" the RIFF header takes 12 bytes and the fmt chunk
// 8 + 16, so the data chunk starts at byte 36, and three samples leave 6 bytes. "half_frame" puts
// 6 bytes into frames of 2 channels * 2 bytes. "surround" carries 24 bytes, two whole frames of
// 12, so only its channel count is at fault. "twelve_bit" passes its block size because 12 / 8
// would round down to 1.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenWavFiles,
    ::testing::Values(
        Broken{"empty", {}, "file is empty"},
        Broken{"mp3_renamed", u8({'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0, 0, 0}), "not a RIFF file"},
        Broken{"big_endian", cat({u8({'R', 'I', 'F', 'X'}), u8({0, 0, 0, 4}), u8({'W', 'A', 'V', 'E'})}), "RIFX"},
        Broken{"cut_in_header", u8({'R', 'I', 'F', 'F', 40, 0}), "truncated"},
        Broken{"not_wave", riff(kData, "AVI "), "is not WAVE (form type 'AVI ')"},
        Broken{"no_fmt", riff(kData), "no 'fmt ' chunk"},
        Broken{"no_data", riff(kFmt16), "no 'data' chunk"},
        Broken{"short_fmt", riff(cat({chunk("fmt ", u8({1, 0, 1, 0, 0x40, 0x1F, 0, 0})), kData})), "too short"},
        Broken{"adpcm", riff(cat({chunk("fmt ", fmtBody(2, 1, 8000, 4, 256)), kData})), "MS ADPCM"},
        Broken{"twelve_bit", riff(cat({chunk("fmt ", fmtBody(1, 1, 8000, 12, 2)), kData})), "12 bits"},
        Broken{"half_float", riff(cat({chunk("fmt ", fmtBody(3, 1, 8000, 16)), kData})), "float sample size of 16"},
        Broken{"surround", riff(cat({chunk("fmt ", fmtBody(1, 6, 8000, 16)), chunk("data", Bytes(24))})),
               "channel count 6"},
        Broken{"zero_rate", riff(cat({chunk("fmt ", fmtBody(1, 1, 0, 16)), kData})), "sample rate 0"},
        Broken{"bad_block_size", riff(cat({chunk("fmt ", fmtBody(1, 2, 8000, 16, 2)), kData})), "block size 2"},
        Broken{"odd_guid", riff(cat({chunk("fmt ", extensibleFmtBody(1, 1, 8000, 16, false)), kData})),
               "sub-format"},
        Broken{"cut_in_data", riff(cat({kFmt16, chunkClaiming("data", 100, s16({1, 2, 3}))})),
               "truncated: chunk 'data' at byte 36 declares 100 bytes but only 6 remain"},
        Broken{"cut_in_fmt", riff(chunkClaiming("fmt ", 16, u8({1, 0, 1}))), "truncated: chunk 'fmt '"},
        Broken{"half_frame", riff(cat({chunk("fmt ", fmtBody(1, 2, 8000, 16)), chunk("data", s16({1, 2, 3}))})),
               "not a whole number of 4-byte frames"},
        Broken{"silent_nothing", riff(cat({kFmt16, chunk("data", {})})), "holds no samples"}),
    [](const ::testing::TestParamInfo<Broken>& info) { return std::string(info.param.name); });

TEST_F(WavFiles, MissingFileAndFolderAreReportedByName) {
    AudioClip clip;
    std::string error;
    EXPECT_FALSE(loadWavFile(dir_ / "nowhere.wav", clip, error));
    // The text in brackets is the system's own wording for a missing file, so this comparison
    // depends on the platform's message.
    EXPECT_EQ(error, (dir_ / "nowhere.wav").string() + ": cannot open (No such file or directory)");

    // The folder carries a .wav name on purpose: the refusal has to come from what the path is,
    // not from its extension.
    std::filesystem::create_directory(dir_ / "folder.wav");
    EXPECT_FALSE(loadWavFile(dir_ / "folder.wav", clip, error));
    EXPECT_EQ(error, (dir_ / "folder.wav").string() + ": is a folder, not a file");
}

}  // namespace
}  // namespace sf
