/*
 * Plays the game's bundled sound clips through the real mixer on a null device and measures what
 * comes out: duration, peak level, silence at the end, the music's loop seam and how distinct the
 * effects are. The fixture registers the audio loaders and points the asset system at the shipped
 * folder, and its tests then load clips by resource name. The last two tests use a temporary
 * folder instead, where they write a scene file and, in one case, a WAV, to check how an audio
 * source is built from data. In every test the runtime has to exist before assets are registered
 * or scenes loaded.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AudioTestSupport.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EntikFile.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// -1 dBFS: the ceiling the clips are mastered under, leaving room for resampling overshoot.
constexpr float kCeiling = 0.891f;

class ShippedClipsTest : public ::testing::Test {
protected:
    // The world member is built before this body runs, so the runtime, its scene and the null
    // device are already in place when the assets are registered.
    ShippedClipsTest() {
        RegisterAudioAssets();
        InitAssets(VORRO_ASSET_DIR);
    }
    audio_test::NullAudioRuntime world;
    Runtime& rt = world.rt;
};

TEST_F(ShippedClipsTest, EveryClipRendersThroughTheNullDeviceBelowFullScale) {
    for (const char* name : {"Audio/Clear", "Audio/Combine", "Audio/Bomb", "Audio/Knife", "Audio/Fall", "Audio/Bgm"}) {
        SCOPED_TRACE(name);
        auto clip = Resources::Load<AudioClip>(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->frequency(), 48000);
        Entik* e = Entik::Create(name);
        auto* source = e->AddComponent<AudioSource>();
        auto& device = world.device();
        // Device and mixer are shared by the whole loop. Dropping the captured samples and the
        // peak here keeps the previous clip out of this clip's measurements.
        device.ClearCaptured();
        device.SetCapture(true);
        world.audio().mixer().ResetPeak();
        source->PlayOneShot(clip);
        int frames = 0;
        // The cap of 1800 frames is 30 seconds at 60 frames a second. A source that never stops
        // then fails the check below instead of hanging the test.
        while (source->isPlaying() && frames < 60 * 30) {
            rt.Frame();
            ++frames;
        }
        device.SetCapture(false);
        EXPECT_FALSE(source->isPlaying());
        // The end of playback is noticed once per frame, so the measured time may differ from the
        // clip's length by up to one frame.
        EXPECT_NEAR(frames / 60.0f, clip->length(), 1.0f / 60.0f);

        float peak = world.audio().mixer().peak();  // before the limiter: clipping would show here
        EXPECT_LT(peak, kCeiling);
        EXPECT_GT(peak, 0.25f) << "too quiet to be heard over the music";
        EXPECT_NEAR(peak, clip->Peak(), 1e-6f);
        // Ends in silence: the last millisecond is (almost) zero, so stopping makes no click.
        const auto& out = device.captured();
        // With two interleaved channels at 48 kHz, 96 values are 48 frames, which is one
        // millisecond. The min keeps the start index from wrapping below zero when less was
        // captured.
        size_t tail = std::min<size_t>(out.size(), 96);
        float tailPeak = 0.0f;
        for (size_t i = out.size() - tail; i < out.size(); ++i) tailPeak = std::max(tailPeak, std::fabs(out[i]));
        // The music is made to loop, so it need not fade to silence; its seam has a test of its
        // own.
        if (std::string(name) != "Audio/Bgm") {
            EXPECT_LT(tailPeak, 0.01f);
        }
        // Destruction is deferred to the end of a frame, so this entik goes away during the first
        // frame of the next clip.
        Object::Destroy(e);
    }
}

TEST_F(ShippedClipsTest, MusicLoopsWithoutAClickAtTheSeam) {
    auto bgm = Resources::Load<AudioClip>("Audio/Bgm");
    ASSERT_NE(bgm, nullptr);
    ASSERT_EQ(bgm->channels(), 2);
    EXPECT_GE(bgm->length(), 8.0f);
    EXPECT_LE(bgm->length(), 16.5f);
    // The step from the last frame to the first must look like any step inside the music.
    std::vector<float> steps;
    int n = bgm->samples();
    for (int k = 1; k < n; ++k) steps.push_back(std::fabs(bgm->Sample(k, 0) - bgm->Sample(k - 1, 0)));
    std::sort(steps.begin(), steps.end());
    // The 99th percentile of the sorted steps: with 1000 steps this is index 990. A few sharp
    // attacks therefore do not raise the limit. The steps come from the first channel, but the
    // seam is checked on both.
    float typical = steps[steps.size() * 99 / 100];
    for (int c = 0; c < 2; ++c) EXPECT_LT(std::fabs(bgm->Sample(0, c) - bgm->Sample(n - 1, c)), typical) << c;
}

TEST_F(ShippedClipsTest, EffectsAreEachTheirOwnSound) {
    // Told apart at once: no two effects share both a similar length and a similar brightness
    // (zero crossings per second over the loud part).
    struct Shape {
        const char* name;
        float length;
        float crossings;
    };
    std::vector<Shape> shapes;
    for (const char* name : {"Audio/Clear", "Audio/Combine", "Audio/Bomb", "Audio/Knife", "Audio/Fall"}) {
        auto clip = Resources::Load<AudioClip>(name);
        ASSERT_NE(clip, nullptr);
        int loud = 0, crossings = 0;
        // Samples below 5% of the peak are skipped, so faint noise in a fading tail does not count
        // as brightness.
        const float quiet = 0.05f * clip->Peak();
        for (int k = 1; k < clip->samples(); ++k) {
            if (std::fabs(clip->Sample(k, 0)) < quiet) continue;
            ++loud;
            if ((clip->Sample(k, 0) < 0) != (clip->Sample(k - 1, 0) < 0)) ++crossings;
        }
        // For example, 200 crossings in 9600 loud samples give 200 * 48000 / 9600 = 1000 per
        // second. The max avoids dividing by zero for a clip with no loud samples.
        shapes.push_back({name, clip->length(), crossings * 48000.0f / std::max(loud, 1)});
    }
    for (size_t a = 0; a < shapes.size(); ++a)
        for (size_t b = a + 1; b < shapes.size(); ++b) {
            bool sameLength = std::fabs(shapes[a].length - shapes[b].length) < 0.1f;
            // Half an octave either way, a factor of about 1.41: 1000 and 1300 crossings count as
            // similar (0.38), 1000 and 1500 do not (0.58).
            bool sameBrightness = std::fabs(std::log2(shapes[a].crossings / shapes[b].crossings)) < 0.5f;
            EXPECT_FALSE(sameLength && sameBrightness) << shapes[a].name << " and " << shapes[b].name;
        }
}

TEST(AudioAssets, SceneFileSetsTheSourceAndItPlaysOnAwake) {
    audio_test::NullAudioRuntime world;
    audio_test::TempAssets assets;
    RegisterAudioAssets();
    RegisterAudioComponents(ComponentRegistry::Get());
    // 4800 mono frames at 24 kHz last 0.2 seconds, the length expected below.
    assets.Write("resources/Sfx/Hum.wav", EncodeWav16(std::vector<float>(4800, 0.25f), 1, 24000));
    assets.Write("scenes/Room.scene.json", std::string(R"({"entiks": [{"name": "Speaker", "components": [
        {"type": "AudioSource", "clip": "Sfx/Hum", "loop": true, "volume": 0.5, "pitch": 2, "playOnAwake": true}]}]})"));
    InitAssets(assets.root());
    LogCapture capture;
    ASSERT_TRUE(world.rt.LoadSceneNow("Room"));
    // The streamed message is evaluated only when the check fails, so index 0 is read only when
    // there is an error to show.
    EXPECT_TRUE(capture.Errors().empty()) << capture.Errors()[0];
    auto* source = Entik::Find("Speaker")->GetComponent<AudioSource>();
    ASSERT_NE(source->clip(), nullptr);
    EXPECT_FLOAT_EQ(source->clip()->length(), 0.2f);
    EXPECT_TRUE(source->loop());
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
    EXPECT_TRUE(source->isPlaying());
    world.device().SetCapture(true);
    world.rt.Frame();
    // The sample level 0.25 times the volume 0.5. The tolerance leaves room for the rounding to 16
    // bits in the file.
    EXPECT_NEAR(world.device().captured()[0], 0.125f, 1e-4f);
    // Pitch 2 on a 24 kHz clip reads one clip frame per output frame.
    EXPECT_NEAR(source->time(), 800 / 24000.0f, 1e-6f);
    EXPECT_EQ(Resources::Load<AudioClip>("Sfx/Hum"), source->clip());  // cached, shared
}

TEST(AudioAssets, VolumeAndPitchFromAFileAreCheckedLikeValuesSetInCode) {
    audio_test::NullAudioRuntime world;
    audio_test::TempAssets assets;
    RegisterAudioComponents(ComponentRegistry::Get());
    assets.Write("scenes/Room.scene.json", std::string(R"({"entiks": [{"name": "Speaker", "components": [
        {"type": "AudioSource", "volume": 7, "pitch": 99}]}]})"));
    InitAssets(assets.root());
    LogCapture capture;
    ASSERT_TRUE(world.rt.LoadSceneNow("Room"));
    auto* source = Entik::Find("Speaker")->GetComponent<AudioSource>();
    // The file's 7 is brought down to the top of the volume range, and the pitch of 99 to the
    // mixer's maximum; the pitch also has to leave a log line.
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    EXPECT_FLOAT_EQ(source->pitch(), AudioMixer::kMaxPitch);
    EXPECT_TRUE(capture.Contains("pitch"));
}

}  // namespace
