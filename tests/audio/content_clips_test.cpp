// The clips shipped in content/audio: all there, all loadable, and shaped as the game expects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "audio/audio_clip.h"

namespace sf {
namespace {

// The build has to define the macro as a string literal naming the content folder.
const std::filesystem::path kAudio = std::filesystem::path(STEELFALL_SOURCE_CONTENT) / "audio";

// Every clip the game asks for by name.
const char* const kGameClips[] = {
    "click",          "hurt_1",        "hurt_2",        "medkit",         "reload_1",       "reload_2",
    "grenade_throw",  "grenade_pin",   "footstep",      "headshot",       "pickup_grenade", "pickup_health",
    "pickup_weapon",  "coin",          "level_complete", "level_failed",  "victory",        "start_1",
    "start_2",        "start_3",       "kill_1",        "kill_2",         "kill_3",         "kill_4",
    "shot_pistol",    "shot_rifle",    "shot_smg",      "shot_shotgun",   "shot_sniper",    "shot_heavy",
    "dry_fire",       "robot_shot",    "zombie_attack", "zombie_groan",   "robot_hurt",     "explosion",
    "impact_metal",   "impact_flesh",  "bullet_whiz",   "music_menu",     "music_gameplay", "music_tdm",
    "countdown_beep", "match_end",
};

// Searching backwards from position 0 can only match at the very start, which makes this a prefix
// test.
bool isMusic(const std::string& name) { return name.rfind("music_", 0) == 0; }

// Widening to int before abs matters for -32768, whose magnitude 32768 does not fit in 16 bits. An
// empty clip gives 0.
int peakOf(const AudioClip& clip) {
    int peak = 0;
    for (int16_t s : clip.samples) peak = std::max(peak, std::abs(int(s)));
    return peak;
}

// Checks presence only; whether the files decode is left to the next test.
TEST(ContentClips, EveryGameClipIsThere) {
    for (const char* name : kGameClips)
        EXPECT_TRUE(std::filesystem::is_regular_file(kAudio / (std::string(name) + ".wav"))) << name;
}

// Walks the folder rather than the name list, so a clip that is not in the list has to meet the
// same limits.
TEST(ContentClips, EveryCommittedClipLoadsWithASaneShape) {
    std::set<std::string> seen;
    for (const auto& entry : std::filesystem::directory_iterator(kAudio)) {
        if (entry.path().extension() != ".wav") continue;
        AudioClip clip;
        std::string error;
        // A file that does not load ends the whole test here, since the shape checks below would
        // have nothing to look at.
        ASSERT_TRUE(loadWavFile(entry.path(), clip, error)) << error;
        const std::string& name = clip.name;
        seen.insert(name);
        SCOPED_TRACE(name);

        EXPECT_EQ(clip.sampleRate, 22050);
        EXPECT_EQ(clip.channels, 1);
        EXPECT_FLOAT_EQ(clip.length, float(clip.frames()) / 22050.0f);
        EXPECT_GT(peakOf(clip), 3000) << "nearly silent";
        if (isMusic(name)) {
            EXPECT_GE(clip.length, 8.0f);
            EXPECT_LE(clip.length, 12.0f);
            // 32768 / 4 is 8192, so together with the check above a music peak must lie between
            // 3001 and 8191.
            EXPECT_LT(peakOf(clip), 32768 / 4) << "music must sit under the effects";
            // It loops: the last sample runs into the first without an audible jump.
            EXPECT_LT(std::abs(int(clip.samples.front()) - int(clip.samples.back())), 300);
        } else {
            EXPECT_GE(clip.length, 0.02f);
            EXPECT_LE(clip.length, 3.0f);
        }
    }
    // An empty folder would skip the loop without a failure; this demands at least as many clips
    // as the 44 names listed.
    EXPECT_GE(seen.size(), std::size(kGameClips));
}

}  // namespace
}  // namespace sf
