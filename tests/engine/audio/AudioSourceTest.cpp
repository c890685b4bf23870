/*
 * Tests audio sources as components, with the runtime's frames driving playback through a null
 * device. One frame at 60 per second mixes 800 output frames at 48000 Hz, so clip lengths convert
 * into whole frame counts and a sound's end can be checked exactly. The last two tests address the
 * audio system itself: its choice of device and its offline rendering.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Entik.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    // With playOnAwake set, the source plays as soon as it wakes, so it must already have its clip
    // when the entik is activated.
    AudioSource* NewSource(std::shared_ptr<AudioClip> clip = nullptr, bool playOnAwake = false) {
        Entik* e = Entik::Create("Speaker");
        e->SetActive(false);  // so the fields are set before the source wakes
        auto* s = e->AddComponent<AudioSource>();
        s->set_playOnAwake(playOnAwake);
        s->set_clip(std::move(clip));
        e->SetActive(true);
        return s;
    }
    audio_test::NullAudioRuntime world;
    // Bound to a member of world, so world has to be declared first.
    Runtime& rt = world.rt;
    // 0.1 s: six frames of 800 output frames at 60 frames a second.
    std::shared_ptr<AudioClip> tenth = audio_test::Constant(0.1f, 0.5f);
};

TEST_F(AudioSourceTest, NullDeviceAdvancesPlaybackByFrameTimeSoIsPlayingEndsOnTime) {
    auto* s = NewSource(tenth);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // Five frames mix 4000 of the clip's 4800 output frames; the sixth reaches the end, after
    // which time() returns to 0.
    rt.RunFrames(5);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 5 * 800 / 48000.0f, 1e-6f);
    rt.Frame();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    EXPECT_EQ(world.device().framesMixed(), 6 * 800);
}

TEST_F(AudioSourceTest, SoundIgnoresTheTimeScale) {
    auto* s = NewSource(tenth);
    // A playback clock that followed scaled time would stand still here, and the clip would never
    // end.
    Time::set_timeScale(0.0f);
    s->Play();
    rt.RunFrames(6);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, LoopingClipPlaysOnAndPitchChangesItsSpeedWhilePlaying) {
    auto* s = NewSource(tenth);
    s->set_loop(true);
    s->Play();
    // 60 frames of 800 are 48000 output frames, exactly ten passes of the 4800-frame clip, so the
    // position is back at 0.
    rt.RunFrames(60);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.0f, 1e-6f);  // 1 s is ten whole loops
    s->set_pitch(2.0f);
    rt.RunFrames(1);
    EXPECT_NEAR(s->time(), 2 * 800 / 48000.0f, 1e-6f);
    // Turning looping off also affects the voice already playing: it ends at the clip's end
    // instead of wrapping once more.
    s->set_loop(false);
    rt.RunFrames(2);  // 1600 + 3200 frames of 4800: the clip is now past its end
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsTheClip) {
    auto* s = NewSource(tenth);
    s->Play();
    rt.RunFrames(3);
    s->Play();
    EXPECT_EQ(s->time(), 0.0f);
    // Eight frames have run in total, more than the clip's six, so it can still be playing only
    // because the second Play started it over.
    rt.RunFrames(5);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheClip) {
    auto* s = NewSource(tenth);
    s->Play();
    auto shot = audio_test::Constant(0.05f, 0.25f);
    s->PlayOneShot(shot);
    rt.Frame();
    s->PlayOneShot(shot, 0.5f);
    EXPECT_EQ(s->playingOneShotCount(), 2);
    // Capturing begins after the first frame, so the first captured sample belongs to the second
    // frame, where all three sounds overlap.
    world.device().SetCapture(true);
    rt.Frame();
    // The clip (0.5) + the first shot (0.25) + the second shot at half volume (0.125).
    EXPECT_FLOAT_EQ(world.device().captured()[0], 0.875f);
    rt.Frame();  // the first 0.05 s shot has had its three frames, the second two of them
    EXPECT_EQ(s->playingOneShotCount(), 1);
    s->Play();  // restarting the clip leaves the shots alone
    EXPECT_EQ(s->playingOneShotCount(), 1);
    s->Stop();  // Stop silences everything of this source
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(world.audio().mixer().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, IsPlayingCountsOneShots) {
    // Has no clip of its own, so only the one-shot can make isPlaying true.
    auto* s = NewSource();
    s->PlayOneShot(tenth);
    EXPECT_TRUE(s->isPlaying());
    rt.RunFrames(6);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, VolumeAppliesToWhatIsAlreadyPlaying) {
    auto* s = NewSource(tenth);
    s->Play();
    s->PlayOneShot(tenth, 0.5f);
    s->set_volume(0.5f);
    world.device().SetCapture(true);
    rt.Frame();
    // The source's volume multiplies the clip and also the shot's own volume: 0.25 + 0.125 =
    // 0.375.
    EXPECT_FLOAT_EQ(world.device().captured()[0], 0.5f * 0.5f + 0.5f * 0.5f * 0.5f);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingTheSourceSilencesIt) {
    auto* a = NewSource(tenth);
    auto* b = NewSource(tenth);
    a->Play();
    b->Play();
    b->PlayOneShot(tenth);
    a->entik()->SetActive(false);
    EXPECT_FALSE(a->isPlaying());
    Object::Destroy(b->entik());
    // Destroy is followed by a frame before the count is checked. Zero then covers a's clip as
    // well as b's clip and one-shot.
    rt.Frame();
    EXPECT_EQ(world.audio().mixer().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenTheSourceIsEnabled) {
    auto* s = NewSource(tenth, true);
    EXPECT_TRUE(s->isPlaying());
    s->set_enabled(false);
    EXPECT_FALSE(s->isPlaying());
    // Enabling the source again starts the clip again, not just the first time.
    s->set_enabled(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, RefusedRequestsSayWhyOnceAndPlayNothing) {
    auto* s = NewSource(tenth);
    s->set_enabled(false);
    LogCapture capture;
    s->Play();
    s->set_enabled(true);
    s->PlayOneShot(nullptr);
    s->set_clip(nullptr);
    s->Play();
    s->set_pitch(-1.0f);
    // One line each for Play while disabled, the null one-shot, Play without a clip and the
    // negative pitch. Re-enabling the source and clearing its clip add none.
    EXPECT_EQ(capture.Lines().size(), 4u);
    EXPECT_TRUE(capture.Contains("disabled audio source"));
    EXPECT_TRUE(capture.Contains("no clip"));
    EXPECT_TRUE(capture.Contains("out of range"));
    // The pitch is raised to the minimum rather than left at its former value.
    EXPECT_FLOAT_EQ(s->pitch(), AudioMixer::kMinPitch);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldOne) {
    auto* s = NewSource(tenth);
    s->Play();
    s->set_clip(audio_test::Constant(0.2f, 0.1f));
    // The new clip does not start by itself; it waits for Play.
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(world.audio().mixer().voiceCount(), 0u);
}

TEST(AudioSystem, DummyDriverMeansTheNullDeviceAndSdlStillOpensOnRequest) {
    // CTest runs every test with SDL_AUDIODRIVER=dummy; set it here too for direct runs.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Runtime rt;
    auto& audio = rt.Module<AudioSystem>();
    EXPECT_TRUE(audio.isNullDevice());
    audio.OpenDevice(AudioDeviceKind::Sdl);
    EXPECT_STREQ(audio.device().name(), "sdl");
    rt.CreateScene("Main");
    Entik* e = Entik::Create("Speaker");
    auto* s = e->AddComponent<AudioSource>();
    s->PlayOneShot(audio_test::Constant(1.0f, 0.1f));
    rt.RunFrames(3);
    // The card's queue is kept a short lead ahead; a 1 s clip is still being fed.
    EXPECT_TRUE(s->isPlaying());
    // Id 1 is the mixer's first voice, here the one-shot. A voice that is not playing reports
    // position 0, so a larger value shows that the device is consuming samples.
    EXPECT_GT(audio.mixer().Position(1), 0.0);
}

TEST(AudioSystem, RenderMixesOfflineAndAdvancesPlayback) {
    audio_test::NullAudioRuntime world;
    auto& audio = world.audio();
    VoiceId id = audio.mixer().Start(audio_test::Ramp(1000), {});
    // 400 stereo frames make 800 samples. No runtime frame is run, so Render alone moves the voice
    // forward. The last left sample is at 2 * 399, where the ramp has reached 0.399.
    auto out = audio.Render(400);
    ASSERT_EQ(out.size(), 800u);
    EXPECT_FLOAT_EQ(out[2 * 399], 0.399f);
    EXPECT_NEAR(audio.mixer().Position(id), 400.0 / 48000, 1e-9);
    EXPECT_TRUE(audio.Render(0).empty());
}

}  // namespace
