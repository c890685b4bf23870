/*
 * Drives the mixer directly, without a device or runtime: start voices on generated clips, mix a
 * known number of output frames, then compare samples and voice positions. Expected values follow
 * from the clip's contents and the step by which a voice reads it. Voice settings are given in the
 * order volume, pitch, loop, and empty braces play the clip once, unchanged.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/audio/AudioMixer.h"

using namespace engine;
using audio_test::Ramp;

namespace {

// The result is interleaved stereo: frame k has its left sample at 2k and its right one at 2k + 1.
std::vector<float> Mix(AudioMixer& mixer, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2, -9.0f);  // Mix must overwrite, not add
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(AudioMixer, PitchOneAtTheOutputRateCopiesTheClipToBothChannels) {
    AudioMixer mixer(48000);
    auto clip = Ramp(100);
    VoiceId id = mixer.Start(clip, {});
    // The 20 frames past the clip's end must come out as silence, and the finished voice is
    // dropped during the same call.
    auto out = Mix(mixer, 120);
    for (int k = 0; k < 100; ++k) {
        EXPECT_FLOAT_EQ(out[2 * k], clip->Sample(k, 0)) << k;
        EXPECT_FLOAT_EQ(out[2 * k + 1], clip->Sample(k, 0)) << k;
    }
    for (int k = 100; k < 120; ++k) EXPECT_EQ(out[2 * k], 0.0f) << k;
    EXPECT_FALSE(mixer.IsPlaying(id));
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST(AudioMixer, PitchAndClipRateSetHowFastTheClipIsRead) {
    struct Case {
        const char* label;
        float pitch;
        int clipRate;
        double step;       // clip frames per output frame
        int framesToEnd;   // output frames until a 100-frame clip has played out
    };
    // The step is pitch * clipRate / 48000, so a 24 kHz clip at pitch 2 gives 1.0. The end comes
    // after 100 / step output frames: 200 for a step of 0.5.
    const Case cases[] = {
        {"double speed", 2.0f, 48000, 2.0, 50},
        {"half speed", 0.5f, 48000, 0.5, 200},
        {"24 kHz clip at pitch 1", 1.0f, 24000, 0.5, 200},
        {"24 kHz clip at pitch 2", 2.0f, 24000, 1.0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        AudioMixer mixer(48000);
        auto clip = Ramp(100, 0.0f, 0.01f, c.clipRate);
        VoiceId id = mixer.Start(clip, {1.0f, c.pitch, false});
        // Stops one frame short of the end. At half speed, 199 frames put the voice at 99.5 of
        // 100, still playing, and the single frame mixed below finishes it.
        auto out = Mix(mixer, c.framesToEnd - 1);
        // Linear interpolation between neighbours of a ramp gives the ramp at the fractional index.
        for (int k = 0; k < c.framesToEnd - 1; ++k) EXPECT_NEAR(out[2 * k], 0.01 * k * c.step, 1e-5) << k;
        EXPECT_TRUE(mixer.IsPlaying(id));
        Mix(mixer, 1);
        EXPECT_FALSE(mixer.IsPlaying(id));
    }
}

TEST(AudioMixer, LoopWrapsWithoutAGapAndKeepsPlaying) {
    AudioMixer mixer(48000);
    auto clip = Ramp(64);
    VoiceId id = mixer.Start(clip, {1.0f, 1.0f, true});
    // Three full passes and 10 frames more, so the position ends at 10 frames into the clip, not
    // at 202.
    auto out = Mix(mixer, 64 * 3 + 10);
    for (int k = 0; k < 64 * 3 + 10; ++k) EXPECT_FLOAT_EQ(out[2 * k], clip->Sample(k % 64, 0)) << k;
    EXPECT_TRUE(mixer.IsPlaying(id));
    EXPECT_NEAR(mixer.Position(id), 10.0 / 48000, 1e-9);
}

TEST(AudioMixer, LoopingAtAFractionalStepInterpolatesAcrossTheSeam) {
    AudioMixer mixer(48000);
    auto clip = AudioClip::Create("Seam", {0.0f, 0.2f, 0.4f, 0.6f}, 1, 48000);
    mixer.Start(clip, {1.0f, 1.25f, true});
    auto out = Mix(mixer, 5);
    // Positions 0, 1.25, 2.5, 3.75, 5 -> 1: between the last frame and the first, the loop
    // blends the two rather than falling to silence.
    const float expected[] = {0.0f, 0.25f, 0.5f, 0.15f, 0.2f};
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(out[2 * k], expected[k], 1e-6f) << k;
}

TEST(AudioMixer, StereoClipKeepsItsChannelsApart) {
    AudioMixer mixer(48000);
    // Four interleaved samples in two channels make two frames, so mixing two frames returns the
    // list unchanged.
    auto clip = AudioClip::Create("Stereo", {0.25f, -0.5f, 0.125f, -0.75f}, 2, 48000);
    mixer.Start(clip, {});
    auto out = Mix(mixer, 2);
    EXPECT_EQ(out, (std::vector<float>{0.25f, -0.5f, 0.125f, -0.75f}));
}

TEST(AudioMixer, VoicesSumAndTheLimiterReportsWhatWouldHaveClipped) {
    AudioMixer mixer(48000);
    auto loud = audio_test::Constant(0.01f, 0.6f);
    VoiceId a = mixer.Start(loud, {0.5f, 1.0f, false});
    auto out = Mix(mixer, 4);
    // A constant of 0.6 at volume 0.5 gives 0.3. With a second voice and both at full volume the
    // sum is 1.2, and peak keeps that value from before limiting.
    EXPECT_FLOAT_EQ(out[0], 0.3f);
    EXPECT_FLOAT_EQ(mixer.peak(), 0.3f);
    mixer.Start(loud, {1.0f, 1.0f, false});
    mixer.SetVolume(a, 1.0f);
    out = Mix(mixer, 4);
    EXPECT_FLOAT_EQ(out[0], 1.0f);  // 1.2 held at full scale, never wrapped
    EXPECT_FLOAT_EQ(mixer.peak(), 1.2f);
    mixer.ResetPeak();
    EXPECT_EQ(mixer.peak(), 0.0f);
}

TEST(AudioMixer, StopAndChangesAffectOnlyTheirVoice) {
    AudioMixer mixer(48000);
    auto clip = audio_test::Constant(0.01f, 0.25f);
    VoiceId a = mixer.Start(clip, {});
    VoiceId b = mixer.Start(clip, {});
    mixer.SetPitch(b, 2.0f);
    mixer.Stop(a);
    EXPECT_FALSE(mixer.IsPlaying(a));
    EXPECT_TRUE(mixer.IsPlaying(b));
    auto out = Mix(mixer, 10);
    // One voice at 0.25; if the stopped one were still mixed, this would be 0.5.
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    // At pitch 2, ten output frames advance the voice by 20 clip frames. A stopped voice reports
    // position 0.
    EXPECT_NEAR(mixer.Position(b), 20.0 / 48000, 1e-9);
    EXPECT_EQ(mixer.Position(a), 0.0);
}

TEST(AudioMixer, NonsensePitchAndVolumeAreHeldToSafeValues) {
    AudioMixer mixer(48000);
    auto clip = Ramp(100);
    VoiceId back = mixer.Start(clip, {1.0f, -3.0f, false});  // would read before the clip
    // A NaN pitch falls back to 1, so ten frames advance this voice by ten, while the negative
    // pitch is raised to kMinPitch.
    VoiceId nan = mixer.Start(clip, {std::nanf(""), std::nanf(""), false});
    Mix(mixer, 10);
    EXPECT_NEAR(mixer.Position(back), 10 * AudioMixer::kMinPitch / 48000.0, 1e-9);
    EXPECT_NEAR(mixer.Position(nan), 10.0 / 48000, 1e-9);
    // Id 0 stands for no voice and is returned for a null clip as well as for one without samples.
    EXPECT_EQ(mixer.Start(nullptr, {}), 0u);
    EXPECT_EQ(mixer.Start(AudioClip::Create("Empty", {}, 1, 48000), {}), 0u);
}

TEST(AudioMixer, WhilePausedTheMixIsSilentAndEveryVoiceHoldsItsPlace) {
    AudioMixer mixer(48000);
    auto clip = Ramp(100);
    VoiceId id = mixer.Start(clip, {});
    Mix(mixer, 10);
    // Ten frames have been read, so after the pause the next sample has to be number 10, with
    // nothing skipped or repeated.
    double held = mixer.Position(id);
    mixer.set_paused(true);
    auto out = Mix(mixer, 200);  // longer than the clip: it would have ended
    for (float v : out) EXPECT_EQ(v, 0.0f);
    EXPECT_TRUE(mixer.IsPlaying(id));
    EXPECT_EQ(mixer.Position(id), held);
    mixer.set_paused(false);
    out = Mix(mixer, 1);
    EXPECT_FLOAT_EQ(out[0], clip->Sample(10, 0));
}

}  // namespace
