// The device layer on OpenAL Soft's null output: voices start, report, stop and are shared out fairly;
// a silent output takes every call.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "audio/audio_output.h"
#include "engine/log.h"

namespace sf {
namespace {

// The sine advances 0.06 radians per sample, not per frame, so in a stereo clip the two channels
// are one step apart. The length comes from the truncated frame count: 0.002 s gives 44 frames,
// not 44.1.
AudioClip makeTone(float seconds, int channels = 1) {
    AudioClip clip;
    clip.name = "tone";
    clip.sampleRate = 22050;
    clip.channels = channels;
    const int frames = int(seconds * 22050);
    clip.samples.resize(std::size_t(frames * channels));
    for (int i = 0; i < frames * channels; ++i) clip.samples[std::size_t(i)] = int16_t(8000 * std::sin(i * 0.06));
    clip.length = float(frames) / 22050.0f;
    return clip;
}

// The driver choice is put in the environment before the first test opens a device. Each test gets
// its own output, already open. The shared clip lasts five seconds, so its one-shot voices do not
// run out while a test is still checking them.
class NullDevice : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 1); }
    void SetUp() override { ASSERT_TRUE(out_.open()); }

    AudioOutput out_;
    const AudioClip long_ = makeTone(5.0f);
};

TEST_F(NullDevice, PlaysReportsAndStops) {
    EXPECT_TRUE(out_.hasDevice());
    // The two flags after the numbers are loop and placed in space; the position follows. Id 0
    // means no voice, so a real one must differ from it.
    const VoiceId flat = out_.play(long_, 0.8f, 1.0f, false, false, {});
    const VoiceId placed = out_.play(long_, 0.5f, 1.2f, true, true, {3, 0, 4});
    ASSERT_NE(flat, 0u);
    ASSERT_NE(placed, 0u);
    EXPECT_NE(flat, placed);
    EXPECT_TRUE(out_.isPlaying(flat));
    EXPECT_TRUE(out_.isPlaying(placed));
    EXPECT_EQ(out_.activeVoices(), 2);

    out_.setGain(placed, 0.1f);
    out_.setPitch(placed, 0.5f);
    out_.setPosition(placed, {-1, 2, -3});
    EXPECT_TRUE(out_.isPlaying(placed));

    out_.stop(flat);
    EXPECT_FALSE(out_.isPlaying(flat));
    EXPECT_TRUE(out_.isPlaying(placed));
    out_.stop(placed);
    EXPECT_EQ(out_.activeVoices(), 0);
}

// The second sound may be given the source that the first one released. Ids therefore have to stay
// distinct, and calls with the old id must fall through without stopping the new voice.
TEST_F(NullDevice, AStaleIdNeverReachesTheVoiceThatReusedItsSource) {
    const VoiceId first = out_.play(long_, 1, 1, false, false, {});
    out_.stop(first);
    const VoiceId second = out_.play(long_, 1, 1, false, false, {});
    EXPECT_NE(second, first);
    out_.stop(first);
    out_.setGain(first, 0);
    EXPECT_FALSE(out_.isPlaying(first));
    EXPECT_TRUE(out_.isPlaying(second));
}

TEST_F(NullDevice, AFullPoolStealsTheOldestOneShotAndNeverALoop) {
    const VoiceId music = out_.play(long_, 1, 1, true, false, {});
    std::vector<VoiceId> shots;
    // Counting starts at 1 because the music already holds one voice, so this fills the pool
    // exactly.
    for (int i = 1; i < AudioOutput::kMaxVoices; ++i) shots.push_back(out_.play(long_, 1, 1, false, true, {}));
    ASSERT_EQ(out_.activeVoices(), AudioOutput::kMaxVoices);

    // The music is the oldest voice of all, so choosing by age alone would end it. The first
    // one-shot has to give way instead, and the total stays at the limit.
    const VoiceId extra = out_.play(long_, 1, 1, false, false, {});
    ASSERT_NE(extra, 0u);
    EXPECT_TRUE(out_.isPlaying(music));
    EXPECT_FALSE(out_.isPlaying(shots[0]));
    EXPECT_TRUE(out_.isPlaying(shots[1]));
    EXPECT_TRUE(out_.isPlaying(extra));
    EXPECT_EQ(out_.activeVoices(), AudioOutput::kMaxVoices);
}

// With no one-shot to take over, play returns 0 and every loop carries on.
TEST_F(NullDevice, WhenOnlyLoopsPlayANewSoundIsDropped) {
    std::vector<VoiceId> loops;
    for (int i = 0; i < AudioOutput::kMaxVoices; ++i) loops.push_back(out_.play(long_, 1, 1, true, false, {}));
    EXPECT_EQ(out_.play(long_, 1, 1, false, false, {}), 0u);
    for (VoiceId v : loops) EXPECT_TRUE(out_.isPlaying(v));
}

TEST_F(NullDevice, AFinishedVoiceIsReportedAndReclaimed) {
    // The wait below is bounded at 500 sleeps of 10 ms, about five seconds, so a voice that never
    // ends fails the test instead of hanging it.
    const AudioClip blip = makeTone(0.002f);
    const VoiceId v = out_.play(blip, 1, 1, false, false, {});
    ASSERT_NE(v, 0u);
    // The null device mixes in real time; a 2 ms clip ends within a mixing period or two.
    for (int i = 0; i < 500 && out_.isPlaying(v); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(out_.isPlaying(v));
    // A finished voice stops reporting as playing at once but keeps its place in the count until
    // update() reclaims it.
    EXPECT_EQ(out_.activeVoices(), 1);
    out_.update();
    EXPECT_EQ(out_.activeVoices(), 0);
}

TEST_F(NullDevice, AClipWhoseSamplesChangedIsUploadedAfresh) {
    AudioClip clip = makeTone(5.0f);
    const VoiceId before = out_.play(clip, 1, 1, false, false, {});
    clip.samples = makeTone(4.0f).samples;  // new storage at the same clip address
    const VoiceId after = out_.play(clip, 1, 1, false, false, {});
    ASSERT_NE(after, 0u);
    EXPECT_FALSE(out_.isPlaying(before)) << "the old upload was dropped, and its voice with it";
    EXPECT_TRUE(out_.isPlaying(after));

    // Forgetting a clip also ends the voice playing it, yet the clip itself stays usable: the next
    // play has to succeed again.
    out_.forget(clip);
    EXPECT_FALSE(out_.isPlaying(after));
    EXPECT_NE(out_.play(clip, 1, 1, false, false, {}), 0u);
}

// Three clips fail for one reason each: no samples, four channels, a sample rate of 0. The stereo
// clip at the end is the counterpart that must get a voice.
TEST_F(NullDevice, UnplayableClipsGiveNoVoice) {
    AudioClip empty;
    empty.sampleRate = 22050;
    empty.channels = 1;
    AudioClip quad = makeTone(0.1f);
    quad.channels = 4;
    AudioClip noRate = makeTone(0.1f);
    noRate.sampleRate = 0;
    EXPECT_EQ(out_.play(empty, 1, 1, false, false, {}), 0u);
    EXPECT_EQ(out_.play(quad, 1, 1, false, false, {}), 0u);
    EXPECT_EQ(out_.play(noRate, 1, 1, false, false, {}), 0u);
    EXPECT_NE(out_.play(makeTone(0.1f, 2), 1, 1, false, false, {}), 0u);
}

TEST_F(NullDevice, OddArgumentsAreSanitised) {
    const float nan = std::nanf("");
    const VoiceId v = out_.play(long_, nan, 0.0f, false, true, {nan, 0, 0});
    ASSERT_NE(v, 0u);
    out_.setPitch(v, -3.0f);
    out_.setGain(v, -1.0f);
    // The forward vector has no length and the up vector is not a number, so neither gives a
    // usable direction.
    out_.setListener({0, 0, 0}, {0, 0, 0}, {nan, nan, nan});
    EXPECT_TRUE(out_.isPlaying(v));
    // OpenAL keeps an error until it is read, so this one check also catches an error left behind
    // by an earlier call in the test.
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(NullDevice, ListenerIsConvertedToOpenAlsRightHandedSpace) {
    out_.setListener({1, 2, 3}, {0, 0, 1}, {0, 1, 0});
    // AL_ORIENTATION fills six floats, forward in 0 to 2 and up in 3 to 5, so index 2 is forward z
    // and index 4 is up y.
    ALfloat pos[3], orientation[6];
    alGetListenerfv(AL_POSITION, pos);
    alGetListenerfv(AL_ORIENTATION, orientation);
    EXPECT_FLOAT_EQ(pos[0], 1);
    EXPECT_FLOAT_EQ(pos[1], 2);
    EXPECT_FLOAT_EQ(pos[2], -3);
    EXPECT_FLOAT_EQ(orientation[2], -1);  // our forward (+z) is OpenAL's -z
    EXPECT_FLOAT_EQ(orientation[4], 1);
}

// Closing ends even a looping voice, and play gives 0 until the next open. Ids must not start over
// after reopening, or the old `v` would name the new voice.
TEST_F(NullDevice, CloseSilencesAndReopenWorks) {
    const VoiceId v = out_.play(long_, 1, 1, true, false, {});
    out_.close();
    EXPECT_FALSE(out_.hasDevice());
    EXPECT_FALSE(out_.isPlaying(v));
    EXPECT_EQ(out_.play(long_, 1, 1, false, false, {}), 0u);
    ASSERT_TRUE(out_.open());
    const VoiceId again = out_.play(long_, 1, 1, false, false, {});
    EXPECT_NE(again, 0u);
    EXPECT_NE(again, v);
    EXPECT_TRUE(out_.isPlaying(again));
}

// The output is never opened here. Id 7 was never handed out and 0 is the no-voice id; both must
// be ignored by every call that takes a voice.
TEST(SilentOutput, AcceptsEveryCall) {
    AudioOutput out;
    const AudioClip clip = makeTone(0.1f);
    EXPECT_FALSE(out.hasDevice());
    EXPECT_EQ(out.play(clip, 1, 1, false, true, {1, 2, 3}), 0u);
    out.stop(0);
    out.stop(7);
    out.setGain(7, 0.5f);
    out.setPitch(7, 2);
    out.setPosition(7, {1, 1, 1});
    EXPECT_FALSE(out.isPlaying(0));
    EXPECT_FALSE(out.isPlaying(7));
    out.setListener({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    out.update();
    out.forget(clip);
    out.close();
    EXPECT_EQ(out.activeVoices(), 0);
}

TEST(NoDevice, OpenLogsOneLineAndStaysSilent) {
    // A fresh process, because OpenAL reads its driver list once.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style runs the binary again for the child, which sets its own driver name
    // before opening. Only the exit status comes back, so the three conditions are folded into it;
    // the empty pattern accepts any error output.
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            log().setEcho(false);
            const std::size_t before = log().lines().size();
            AudioOutput out;
            const bool opened = out.open();
            const bool oneLine = log().lines().size() == before + 1 &&
                                 log().lines().back().find("no output device") != std::string::npos;
            const bool silent = out.play(makeTone(0.1f), 1, 1, false, false, {}) == 0 && !out.hasDevice();
            std::exit(!opened && oneLine && silent ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace sf
