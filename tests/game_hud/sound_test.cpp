// The sound-effect handler, the music volume and the sources exempt from the master volume.
#include "game/hud/ignore_audio_listener.h"
#include "game/hud/music_volume_adjust_script.h"
#include "game/hud/sound_handler.h"
#include "hud_fixture.h"

namespace sf::test {
namespace {

using game::IgnoreAudioListener;
using game::musicVolumeAdjustScript;
using game::SoundHandler;

// Plays the effect handler, the music volume script and the exempt list against made-up clips, and
// reads the results from the record of started sounds and from the sources' volumes. The handler's
// fixture fills in its source and clips before activating it, because activation also begins the
// wait for the start line. Trigger calls play at once, while start and kill lines come later in
// game time. Tests that count kill lines therefore run past the start line and clear the record
// first. The master volume reaches ordinary sources but not the listed ones.
class SoundHandlerTest : public HudTest {
protected:
    SoundHandlerTest() {
        GameObject& o = dormant("SoundHandler");
        source = &o.addComponent<AudioSource>();
        handler = &o.addComponent<SoundHandler>();
        handler->aSource = source;
        handler->Atstart = {fakeClip("start_1"), fakeClip("start_2"), fakeClip("start_3")};
        handler->hitEnemy = {fakeClip("kill_1"), fakeClip("kill_2")};
        handler->reoading = {fakeClip("reload_1")};
        handler->Boombsound = {fakeClip("grenade_throw")};
        handler->Medkitsound = fakeClip("medkit");
        handler->clicksound = fakeClip("click");
        o.setActive(true);
    }
    // Kill and start lines are picked at random, so the counts add up all the clips of a list and
    // do not depend on the pick.
    int voiceLines() const { return soundStarts("kill_1") + soundStarts("kill_2"); }
    int startLines() const { return soundStarts("start_1") + soundStarts("start_2") + soundStarts("start_3"); }

    AudioSource* source = nullptr;
    SoundHandler* handler = nullptr;
};

TEST_F(SoundHandlerTest, EachEffectPlaysOnceAtItsOwnLoudness) {
    const struct {
        void (*trigger)(SoundHandler&);  // plain functions: GCC 12's sanitizers trip over member pointers here
        const char* clip;
        float scale;
    } cases[] = {
        {[](SoundHandler& h) { h.TriggerReoadingSFX(); }, "reload_1", 0.5f},
        {[](SoundHandler& h) { h.TriggerBoombsoundSFX(); }, "grenade_throw", 0.6f},
        {[](SoundHandler& h) { h.TriggerMedkitsoundSFX(); }, "medkit", 1.0f},
        {[](SoundHandler& h) { h.TriggerClicksoundSFX(); }, "click", 1.0f},
        {[](SoundHandler& h) { h.TriggerHitenemySFX(); }, nullptr, 0.8f},
        {[](SoundHandler& h) { h.TriggerStartSFX(); }, nullptr, 0.7f},
    };
    for (const auto& c : cases) {
        // Clearing the record makes the first entry belong to this effect. No frames run in this
        // loop, so the delayed start line cannot slip in.
        audio().clearRecord();
        c.trigger(*handler);
        ASSERT_EQ(audio().started().size(), 1u);
        // A null clip marks an effect chosen from several clips, where just the number of starts
        // and the loudness can be foretold.
        if (c.clip) {
            EXPECT_EQ(audio().started()[0], c.clip);
        }
        EXPECT_FLOAT_EQ(handler->lastVolumeScale(), c.scale) << audio().started()[0];
    }
}

TEST_F(SoundHandlerTest, RandomPickCoversTheListAndHandlesOneOrNoClip) {
    // With an even pick among three, the chance that a given clip is missed in 60 tries is
    // (2/3)^60, far below one in a billion.
    for (int i = 0; i < 60; ++i) handler->TriggerStartSFX();
    EXPECT_GT(soundStarts("start_1"), 0);
    EXPECT_GT(soundStarts("start_2"), 0);
    EXPECT_GT(soundStarts("start_3"), 0);
    EXPECT_EQ(startLines(), 60);

    audio().clearRecord();
    for (int i = 0; i < 10; ++i) handler->TriggerReoadingSFX();  // one clip: always that one
    EXPECT_EQ(soundStarts("reload_1"), 10);
    EXPECT_EQ(audio().started().size(), 10u);

    audio().clearRecord();
    // An empty list and a null clip must both be passed over without starting anything.
    handler->Boombsound.clear();
    handler->Medkitsound = nullptr;
    handler->TriggerBoombsoundSFX();
    handler->TriggerMedkitsoundSFX();
    EXPECT_TRUE(audio().started().empty());
}

TEST_F(SoundHandlerTest, StartLineFollowsOneAndAHalfSecondsAfterTheStart) {
    EXPECT_EQ(SoundHandler::instance.get(), handler);
    // The start line is due at 1.5 s: nothing yet at 1.45, one line at 1.55, and no repeat in the
    // five seconds after.
    runFor(1.45);
    EXPECT_EQ(startLines(), 0);
    runFor(0.1);
    EXPECT_EQ(startLines(), 1);
    runFor(5);
    EXPECT_EQ(startLines(), 1);
}

TEST_F(SoundHandlerTest, ThreeQuickKillsGiveThreeLinesEachSevenTenthsLater) {
    runFor(2);  // past the start line
    audio().clearRecord();
    // The call books a line for 0.7 s later and returns. A later kill adds its own booking and
    // does not replace or delay an earlier one.
    handler->killedvoicever();
    runFor(0.2);
    handler->killedvoicever();
    runFor(0.2);
    handler->killedvoicever();
    // Kills at 0, 0.2 and 0.4 s: lines due at 0.7, 0.9 and 1.1 s.
    runFor(0.25);  // 0.65
    EXPECT_EQ(voiceLines(), 0);
    runFor(0.1);  // 0.75
    EXPECT_EQ(voiceLines(), 1);
    runFor(0.2);  // 0.95
    EXPECT_EQ(voiceLines(), 2);
    runFor(0.2);  // 1.15
    EXPECT_EQ(voiceLines(), 3);
}

TEST_F(SoundHandlerTest, AVoiceLineBookedBeforeAPauseWaitsForTheResume) {
    runFor(2);
    audio().clearRecord();
    handler->killedvoicever();
    // Half a second of the 0.7 s has passed when the pause begins. The paused time does not count,
    // so the 0.25 s after the resume covers the 0.2 s still owed.
    runFor(0.5);
    engine().time().timeScale = 0;
    runFor(3);
    EXPECT_EQ(voiceLines(), 0);
    engine().time().timeScale = 1;
    runFor(0.25);
    EXPECT_EQ(voiceLines(), 1);
}

TEST_F(SoundHandlerTest, TheFirstLiveHandlerStaysTheInstance) {
    GameObject& other = dormant("Second");
    auto& second = other.addComponent<SoundHandler>();
    second.aSource = &other.addComponent<AudioSource>();
    other.setActive(true);
    EXPECT_EQ(SoundHandler::instance.get(), handler);

    engine().destroy(handler->gameObject());
    // After the destroyed handler is gone the instance reads empty, so the next handler created
    // can claim it.
    engine().runFrame(1.0f / 60);
    EXPECT_FALSE(SoundHandler::instance);
    GameObject& third = engine().createObject("Third");
    auto& h3 = third.addComponent<SoundHandler>();
    EXPECT_EQ(SoundHandler::instance.get(), &h3);
}

class MusicVolumeTest : public HudTest {
protected:
    // A music object beside a player profile, as the play scenes have them.
    AudioSource& music(float startVolume) {
        GameObject& prefs = engine().createObject("Preferences");
        prefs.addComponent<game::playerPreferenceManagerScript>();
        // The object stays inactive until the script knows its profile. The stored setting is
        // applied during the activation, as the tests read the volume without running a frame.
        GameObject& o = dormant("Music");
        auto& src = o.addComponent<AudioSource>();
        src.volume = startVolume;
        auto& script = o.addComponent<musicVolumeAdjustScript>();
        script.playerPreference = &prefs;
        o.setActive(true);
        return src;
    }
};

TEST_F(MusicVolumeTest, WithoutAStoredValueTheMusicIsSilent) {
    // Starting from full volume shows that the script really wrote 0 and did not leave the source
    // untouched.
    AudioSource& src = music(1.0f);
    EXPECT_FLOAT_EQ(src.volume, 0.0f);
}

TEST_F(MusicVolumeTest, TheStoredMusicSettingBecomesTheSourceVolumeOnce) {
    store().setFloat("MusicSensitivity", 0.35f);
    AudioSource& src = music(1.0f);
    EXPECT_FLOAT_EQ(src.volume, 0.35f);
    EXPECT_EQ(store().getInt("totalGolds"), 200);  // the profile beside it was created too
    store().setFloat("MusicSensitivity", 0.9f);  // later changes belong to the settings slider
    runFor(0.5);
    EXPECT_FLOAT_EQ(src.volume, 0.35f);
}

class ExemptSourcesTest : public HudTest {};

TEST_F(ExemptSourcesTest, AListedSourceKeepsItsVolumeWhenTheMasterVolumeIsZero) {
    GameObject& win = dormant("WinSound");  // inactive, as the dialog sounds wait in the scene
    auto& exempt = win.addComponent<AudioSource>();
    exempt.volume = 0.8f;
    auto& other = engine().createObject("Shot").addComponent<AudioSource>();
    auto& ignore = engine().createObject("Exempt").addComponent<IgnoreAudioListener>();
    // The null entry must be skipped without stopping the list from being applied.
    ignore.ignorelistner = {&exempt, nullptr};
    engine().runFrame(1.0f / 60);  // starts

    audio().setGlobalVolume(0);
    EXPECT_TRUE(exempt.ignoreListenerVolume);
    EXPECT_FALSE(other.ignoreListenerVolume);
    // The exempt source keeps its own 0.8 although its object is inactive, while the other is
    // multiplied by the master volume of 0.
    EXPECT_FLOAT_EQ(exempt.effectiveGain(), 0.8f);
    EXPECT_FLOAT_EQ(other.effectiveGain(), 0.0f);
}

}  // namespace
}  // namespace sf::test
