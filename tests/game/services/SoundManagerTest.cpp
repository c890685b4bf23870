/*
 * Plays generated sounds through the game's sound manager and checks its on/off switch, effects,
 * music and pencil loop. SoundAssets writes WAV files and a scene into a temporary folder; the
 * fixture loads that scene on a null audio device and fetches the manager with its three sources.
 * Effects and loops stay silent until a test calls Setup, after which sounds are identified by
 * their level in one mixed sample. Time moves in fixed 1/60 s frames, so sound lengths can be
 * counted in frames.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdlib.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "game/services/ServicesComponents.h"
#include "game/services/SoundManager.h"

using ZoLib::SoundManager;
using kSe = App::Core::Define::kSe;

namespace {

// An asset folder with a one-second music loop, a 0.1 s effect for every kSe value (each at a
// level of its own, so a mixed sample tells which one sounds), a 0.2 s pencil loop and the scene
// that holds the sound manager the way the game's root scene does.
constexpr const char* kEffects[] = {"Clear", "Combine", "Bomb", "Knife", "Fall", "Blocked", "Click", "Miss"};
// Has to match the number of names in kEffects and of clips in the scene's list, and the order in
// both must follow the kSe values.
constexpr int kEffectCount = 8;
// Adding one keeps value 0 audible: it gives 0.01 and value 7 gives 0.08. All eight together sum
// to 0.36, well below full scale, so mixing them would not clip.
float LevelOf(kSe se) { return 0.01f * (static_cast<int>(se) + 1); }

class SoundAssets {
public:
    SoundAssets() {
        // mkdtemp rewrites the trailing X characters in place, so it needs a mutable string, and
        // the folder's real name is read back from the same buffer.
        std::string pattern = (std::filesystem::temp_directory_path() / "vorro-sound-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        std::filesystem::create_directories(root_ / "resources/Audio");
        std::filesystem::create_directories(root_ / "scenes");
        // Lengths are in samples at 48000 per second: 48000 is one second, 4800 is 0.1 s and 9600
        // is 0.2 s.
        engine::WriteWavFile((root_ / "resources/Audio/Music.wav").string(), std::vector<float>(48000, 0.1f), 1, 48000);
        for (int i = 0; i < kEffectCount; ++i)
            engine::WriteWavFile((root_ / "resources/Audio" / (std::string(kEffects[i]) + ".wav")).string(),
                                 std::vector<float>(4800, LevelOf(static_cast<kSe>(i))), 1, 48000);
        engine::WriteWavFile((root_ / "resources/Audio/Pencil.wav").string(), std::vector<float>(9600, 0.5f), 1, 48000);
        // The "ref" values tie the manager's fields to the sources with those ids. Each source has
        // playOnAwake off, so loading the scene starts nothing by itself.
        std::ofstream(root_ / "scenes/Sound.scene.json") << R"({"entiks": [
          {"name": "SoundManager", "components": [
             {"type": "SoundManager", "_mBgmSource": {"ref": "bgm"}, "_mSeSource": {"ref": "se"},
              "_mDrawSource": {"ref": "draw"},
              "_mClipSoundEffects": ["Audio/Clear", "Audio/Combine", "Audio/Bomb", "Audio/Knife", "Audio/Fall",
                                     "Audio/Blocked", "Audio/Click", "Audio/Miss"]}],
           "children": [
             {"name": "Bgm", "components": [{"type": "AudioSource", "id": "bgm", "clip": "Audio/Music",
                                             "loop": true, "playOnAwake": false, "volume": 0.6}]},
             {"name": "Se", "components": [{"type": "AudioSource", "id": "se", "playOnAwake": false}]},
             {"name": "Draw", "components": [{"type": "AudioSource", "id": "draw", "clip": "Audio/Pencil",
                                              "loop": true, "playOnAwake": false}]}]}
        ]})";
    }
    ~SoundAssets() {
        // The error_code overload reports a failed removal without throwing, which matters inside
        // a destructor.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    std::string root() const { return root_.string(); }

private:
    std::filesystem::path root_;
};

class SoundManagerTest : public ::testing::Test {
protected:
    // Component types and the audio device are set up before the scene loads, since loading
    // creates the manager and its sources. Only then can I() and the lookups by name find them.
    SoundManagerTest() {
        rt.SetFixedFrameTime(1.0f / 60.0f);
        engine::RegisterAudioAssets();
        engine::RegisterAudioComponents(engine::ComponentRegistry::Get());
        RegisterServicesComponents(engine::ComponentRegistry::Get());
        rt.Module<engine::AudioSystem>().OpenDevice(engine::AudioDeviceKind::Null);
        engine::InitAssets(assets.root());
        // EXPECT and not ASSERT, because a fatal assertion returns from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(rt.LoadSceneNow("Sound"));
        sound = SoundManager::I();
        bgm = engine::Entik::Find("Bgm")->GetComponent<engine::AudioSource>();
        se = engine::Entik::Find("Se")->GetComponent<engine::AudioSource>();
        draw = engine::Entik::Find("Draw")->GetComponent<engine::AudioSource>();
    }
    // The level of one mixed sample: the sum of what sounds now.
    float Level() {
        // One stereo sample frame takes two floats; the first channel is enough, as the generated
        // files are mono.
        float out[2] = {0, 0};
        rt.Module<engine::AudioSystem>().mixer().Mix(out, 1);
        return out[0];
    }
    // Declared before the runtime, so the folder is deleted only after the runtime has gone.
    SoundAssets assets;
    engine::Runtime rt;
    SoundManager* sound = nullptr;
    engine::AudioSource* bgm = nullptr;
    engine::AudioSource* se = nullptr;
    engine::AudioSource* draw = nullptr;
};

TEST_F(SoundManagerTest, NothingSoundsBeforeSetup) {
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(SoundManager::GetEnable());
    // There is no switch to observe before Setup, so a listener has to subscribe after it.
    EXPECT_EQ(sound->ObservableEnable(), nullptr);
    SoundManager::SetEnable(true);
    SoundManager::Toggle();
    EXPECT_FALSE(SoundManager::GetEnable());
    sound->PlaySe(kSe::Clear);
    sound->PlayBgm();
    EXPECT_FALSE(se->isPlaying());
    EXPECT_FALSE(bgm->isPlaying());
}

TEST_F(SoundManagerTest, EffectsOverlapAndAnIndexAtTheClipCountPlaysNothing) {
    sound->Setup(true);
    // Valid indices run from 0 to 7, so 8 is the first one that must be ignored.
    sound->PlaySe(kEffectCount);  // one past the last clip
    EXPECT_FALSE(se->isPlaying());
    sound->PlaySe(kSe::Bomb);
    // One frame is about 0.017 s and the effect lasts 0.1 s, so the first is still sounding when
    // the second starts.
    rt.Frame();
    sound->PlaySe(kSe::Knife);
    EXPECT_EQ(se->playingOneShotCount(), 2);
    sound->PlaySe(kEffectCount);
    EXPECT_EQ(se->playingOneShotCount(), 2);
}

TEST_F(SoundManagerTest, EveryButtonClicksAfterItsOwnActionAndOnlyWithSoundOn) {
    sound->Setup(true);
    auto* button = engine::Entik::Create("Button")->AddComponent<engine::Button>();
    button->Press();
    // The test adds no listener of its own, so this level shows that the manager makes the button
    // click.
    EXPECT_NEAR(Level(), LevelOf(kSe::Click), 1e-3f);  // 16-bit files
    // Ten frames are about 0.167 s, enough for the 0.1 s click to end.
    rt.RunFrames(10);
    ASSERT_FALSE(se->isPlaying());

    // A button that switches sound off is silent; the one that switches it on again clicks.
    button->onClick().AddListener([] { SoundManager::Toggle(); });
    // The toggle runs first, so the click finds sound already off and stays silent. On the next
    // press the toggle turns it on, and the click is heard.
    button->Press();
    EXPECT_FALSE(SoundManager::GetEnable());
    EXPECT_FALSE(se->isPlaying());
    button->Press();
    EXPECT_TRUE(SoundManager::GetEnable());
    EXPECT_NEAR(Level(), LevelOf(kSe::Click), 1e-3f);  // 16-bit files

    // A button that cannot be pressed does not click.
    rt.RunFrames(10);
    button->set_interactable(false);
    button->Press();
    EXPECT_FALSE(se->isPlaying());
}

TEST_F(SoundManagerTest, ThePencilLoopsUntilStoppedAndNeverWithSoundOff) {
    sound->Setup(false);
    sound->PlayDrawSe();
    EXPECT_FALSE(sound->IsDrawSePlaying());
    SoundManager::SetEnable(true);
    sound->PlayDrawSe();
    EXPECT_NEAR(Level(), 0.5f, 1e-3f);
    // Thirty frames are 0.5 s, two and a half times the 0.2 s loop.
    rt.RunFrames(30);  // past the loop's length
    EXPECT_TRUE(sound->IsDrawSePlaying());
    float at = draw->time();
    sound->PlayDrawSe();  // a running loop is not restarted
    EXPECT_FLOAT_EQ(draw->time(), at);
    sound->StopDrawSe();
    EXPECT_FALSE(sound->IsDrawSePlaying());
    EXPECT_EQ(Level(), 0.0f);
    // Switching sound off silences a running loop at once.
    sound->PlayDrawSe();
    // Neither StopDrawSe nor a frame comes before the check, so the switch itself must stop the
    // loop.
    SoundManager::Toggle();
    EXPECT_FALSE(sound->IsDrawSePlaying());
}

TEST_F(SoundManagerTest, SoundOffSilencesLaterEffectsButLetsPlayingOnesFinish) {
    sound->Setup(true);
    sound->PlaySe(kSe::Combine);
    SoundManager::SetEnable(false);
    sound->PlaySe(kSe::Fall);
    // Only the effect begun before the switch counts; the later one was never started.
    EXPECT_EQ(se->playingOneShotCount(), 1);
    // Five frames are about 0.083 s of the effect's 0.1 s; the sixth reaches its end.
    rt.RunFrames(5);
    EXPECT_TRUE(se->isPlaying());
    rt.Frame();
    EXPECT_FALSE(se->isPlaying());
}

TEST_F(SoundManagerTest, SwitchingSoundOffStopsTheMusicAndOnStartsItAgain) {
    sound->Setup(true);
    // The sound button's wiring: follow the switch.
    auto following = sound->ObservableEnable()->Subscribe([this](bool on) {
        if (on) sound->PlayBgm();
        else sound->StopBgm();
    });
    // Nothing has called PlayBgm directly: subscribing delivers the current value, true, at once
    // and so starts the music.
    EXPECT_TRUE(bgm->isPlaying());
    rt.RunFrames(30);
    SoundManager::Toggle();
    EXPECT_FALSE(SoundManager::GetEnable());
    EXPECT_FALSE(bgm->isPlaying());
    rt.RunFrames(10);
    EXPECT_FALSE(bgm->isPlaying());
    SoundManager::Toggle();
    EXPECT_TRUE(bgm->isPlaying());
    // The music had run for 0.5 s before the switch, so a time of 0 means a fresh start and not a
    // resume.
    EXPECT_EQ(bgm->time(), 0.0f);
}

TEST_F(SoundManagerTest, PlayBgmDoesNotRestartPlayingMusic) {
    sound->Setup(true);
    sound->PlayBgm();
    rt.RunFrames(30);
    float before = bgm->time();
    EXPECT_GT(before, 0.4f);
    sound->PlayBgm();
    EXPECT_FLOAT_EQ(bgm->time(), before);
    // Brings the total to 90 frames, or 1.5 s, beyond the one-second clip.
    rt.RunFrames(60);  // a looping clip keeps playing past its length
    EXPECT_TRUE(bgm->isPlaying());
}

TEST_F(SoundManagerTest, PlayBgmWithSoundOffStopsTheMusic) {
    sound->Setup(true);
    sound->PlayBgm();
    SoundManager::SetEnable(false);  // without the button's wiring
    // Unlike the pencil loop, music keeps playing when the switch goes off; stopping it is left to
    // whoever listens to the switch.
    EXPECT_TRUE(bgm->isPlaying());
    // A call to play with sound off acts as a stop.
    sound->PlayBgm();
    EXPECT_FALSE(bgm->isPlaying());
}

TEST_F(SoundManagerTest, AddBgmSpeedNeverPassesTheMaximum) {
    struct Case {
        float pitch, add, max, expected;
    };
    const Case cases[] = {
        {1.15f, 0.1f, 1.2f, 1.2f},
        {1.0f, 0.1f, 1.2f, 1.1f},
        {1.2f, 0.1f, 1.2f, 1.2f},
        {1.5f, 0.1f, 1.2f, 1.2f},  // already above: brought down to the maximum
        {1.2f, -0.3f, 1.2f, 0.9f},
    };
    sound->Setup(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pitch << " + " << c.add << " max " << c.max);
        // SetBgmSpeed applies no maximum, which lets the 1.5 case start above it. In the first
        // case 1.15 + 0.1 = 1.25 is cut to 1.2.
        sound->SetBgmSpeed(c.pitch);
        sound->AddBgmSpeed(c.add, c.max);
        EXPECT_FLOAT_EQ(bgm->pitch(), c.expected);
    }
}

TEST_F(SoundManagerTest, BgmSpeedIsThePlaybackRate) {
    sound->Setup(true);
    sound->PlayBgm();
    sound->SetBgmSpeed(1.5f);
    rt.RunFrames(30);
    // Half a second at rate 1.5 covers 0.75 s of the clip, short of its one-second end, so the
    // position has not wrapped.
    EXPECT_NEAR(bgm->time(), 0.75f, 1e-4f);
}

TEST(SoundManagerAlone, WithoutSourcesOrClipsEveryOperationIsSafe) {
    engine::Runtime rt;
    rt.CreateScene("Main");
    rt.Module<engine::AudioSystem>().OpenDevice(engine::AudioDeviceKind::Null);
    // This manager has no sources or clips assigned, and each call below must do nothing, without
    // a log line or a mixer voice.
    auto* empty = engine::Entik::Create("Empty")->AddComponent<SoundManager>();
    ASSERT_EQ(SoundManager::I(), empty);
    empty->Setup(true);
    engine::LogCapture capture;
    empty->PlaySe(kSe::Clear);
    empty->PlayBgm();
    empty->StopBgm();
    empty->SetBgmSpeed(2.0f);
    empty->AddBgmSpeed(0.1f, 1.2f);
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(rt.Module<engine::AudioSystem>().mixer().voiceCount(), 0u);
}

TEST_F(SoundManagerTest, TheSwitchNotifiesOnlyOnChange) {
    sound->Setup(false);
    std::vector<bool> heard;
    auto listening = sound->ObservableEnable()->Subscribe([&](bool on) { heard.push_back(on); });
    SoundManager::SetEnable(false);
    SoundManager::SetEnable(true);
    SoundManager::Toggle();
    // The first false is delivered on subscribing. SetEnable(false) changes nothing and adds no
    // entry; the next two calls add true and false.
    EXPECT_EQ(heard, (std::vector<bool>{false, true, false}));
}

}  // namespace
