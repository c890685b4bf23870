// The settings panel's sound, vibration and privacy policy buttons on the real play scene,
// with the real sound manager and vibration switch, and their state across a restart.
#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "ScreensScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/OpenURL.h"
#include "engine/ui/Image.h"
#include "game/services/SoundManager.h"
#include "game/services/VibeHelper.h"
#include "game/ui/BtnPrivacyPolicy.h"

namespace vorro_test {
namespace {

using ZoLib::SoundManager;
using ZoLib::VibeHelper;

// One launch of the play scene: the sound manager of the root scene, both switches set up on
// as the game manager does, the screens, and the settings panel open.
class Launch {
public:
    // Builds a launch in the order the parts depend on each other: sound manager with its music,
    // both switches, then the screens, whose buttons show the state of those switches.
    explicit Launch(const std::filesystem::path& dataDir) : world(750, 1334, dataDir) {
        auto* e = engine::Entik::Create("SoundManager");
        // Kept inactive while the music child and the component are added, so the manager comes to
        // life as a whole.
        e->SetActive(false);
        music = engine::Entik::Create("Bgm", e->transform())->AddComponent<engine::AudioSource>();
        music->set_clip(engine::Resources::Load<engine::AudioClip>("Audio/Bgm"));
        music->set_loop(true);
        e->AddComponent<SoundManager>();
        e->SetActive(true);
        // Must come after the activation, as the manager is reached through I(), and before
        // PlayBgm, which needs a source to play.
        SetMusicSource(SoundManager::I(), music);
        // The true is only a starting value. A choice stored in the data folder by an earlier
        // launch wins over it, which the restart test relies on.
        SoundManager::I()->Setup(true);
        VibeHelper::I()->Setup(true);
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(screens.Load());
        world.rt.Frame();
        // Called whatever the switch says; with the sound stored as off, the music must stay
        // silent.
        SoundManager::I()->PlayBgm();
        screens.outGame->AllHide();
        screens.outGame->Title(false);
        // The panel is opened by a real tap, since the buttons in it can be tapped only while they
        // are active.
        EXPECT_TRUE(screens.Tap("BtnSettings"));
        world.rt.Frame();
    }
    // The field is set by name through reflection, and the cast must match its declared type.
    static void SetMusicSource(SoundManager* sound, engine::AudioSource* source) {
        engine::FieldList fields;
        sound->Reflect(fields);
        *static_cast<engine::Ref<engine::AudioSource>*>(fields.Find("_mBgmSource")->address) = source;
    }
    std::shared_ptr<engine::Texture2D> Sprite(const char* button) const {
        return ScreensScene::FindAny(button)->GetComponent<engine::Image>()->sprite();
    }
    // Sprites are compared as shared pointers, so a check holds only when the button has the very
    // texture object that loading by this name returns, not merely an equal picture.
    static std::shared_ptr<engine::Texture2D> Named(const char* name) {
        return engine::Resources::Load<engine::Texture2D>(std::string("UI/Sprites/") + name);
    }

    // screens refers to world, so it has to be declared after it.
    UiTestWorld world;
    ScreensScene screens{world};
    engine::AudioSource* music = nullptr;
};

class SettingsButtonsTest : public ::testing::Test {
protected:
    SettingsButtonsTest() {
        // The process id and the fixture's address keep test programs that run side by side out of
        // each other's folder.
        dataDir = std::filesystem::temp_directory_path() /
                  ("vorro-settings-test-" + std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        // Clears anything an earlier run left under the same name, so that the first launch finds
        // no stored choices.
        std::filesystem::remove_all(dataDir);
    }
    ~SettingsButtonsTest() override {
        // The error code keeps remove_all from throwing on a file system error, which would end
        // the program if it escaped from a destructor.
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    std::filesystem::path dataDir;
};

TEST_F(SettingsButtonsTest, SoundButtonTappedTwiceStopsThenRestartsTheMusic) {
    Launch launch(dataDir);
    ASSERT_TRUE(SoundManager::GetEnable());
    ASSERT_TRUE(launch.music->isPlaying());
    EXPECT_EQ(launch.Sprite("BtnSound"), Launch::Named("BtnSoundOn"));

    ASSERT_TRUE(launch.screens.Tap("BtnSound"));
    EXPECT_FALSE(SoundManager::GetEnable());
    EXPECT_FALSE(launch.music->isPlaying());
    EXPECT_EQ(launch.Sprite("BtnSound"), Launch::Named("BtnSoundOff"));

    // The second tap must start the music again by itself; the test does not call PlayBgm a second
    // time.
    ASSERT_TRUE(launch.screens.Tap("BtnSound"));
    EXPECT_TRUE(SoundManager::GetEnable());
    EXPECT_TRUE(launch.music->isPlaying());
    EXPECT_EQ(launch.Sprite("BtnSound"), Launch::Named("BtnSoundOn"));
}

TEST_F(SettingsButtonsTest, VibrationButtonFlipsTheSwitchAndItsSprite) {
    Launch launch(dataDir);
    ASSERT_TRUE(VibeHelper::GetEnable());
    ASSERT_TRUE(launch.screens.Tap("BtnVibe"));
    EXPECT_FALSE(VibeHelper::GetEnable());
    EXPECT_EQ(launch.Sprite("BtnVibe"), Launch::Named("BtnVibeOff"));
    // A change made elsewhere (the debug panel) shows on the button too.
    VibeHelper::SetEnable(true);
    // No frame runs between the change and this check, so the button has to follow the switch at
    // once instead of looking at it every frame.
    EXPECT_EQ(launch.Sprite("BtnVibe"), Launch::Named("BtnVibeOn"));
}

TEST_F(SettingsButtonsTest, ChoicesSurviveARestartOfTheProgram) {
    {
        // The inner blocks end each launch before the next one starts. Only the data folder is
        // common to them, so what the next launch knows must come from there.
        Launch first(dataDir);
        ASSERT_TRUE(first.screens.Tap("BtnSound"));
        ASSERT_TRUE(first.screens.Tap("BtnVibe"));
        ASSERT_FALSE(SoundManager::GetEnable());
        ASSERT_FALSE(VibeHelper::GetEnable());
    }
    {
        Launch second(dataDir);
        // This launch called Setup(true) as well, so off here proves that the stored choice was
        // read.
        EXPECT_FALSE(SoundManager::GetEnable()) << "sound stays off after the restart";
        EXPECT_FALSE(second.music->isPlaying());
        EXPECT_FALSE(VibeHelper::GetEnable());
        EXPECT_EQ(second.Sprite("BtnSound"), Launch::Named("BtnSoundOff"));
        EXPECT_EQ(second.Sprite("BtnVibe"), Launch::Named("BtnVibeOff"));
        // Turns both back on for the third launch. If this change were not stored, the off from
        // the first launch would still be there.
        ASSERT_TRUE(second.screens.Tap("BtnSound"));
        ASSERT_TRUE(second.screens.Tap("BtnVibe"));
    }
    {
        Launch third(dataDir);
        EXPECT_TRUE(SoundManager::GetEnable());
        EXPECT_TRUE(third.music->isPlaying());
        EXPECT_TRUE(VibeHelper::GetEnable());
    }
}

TEST_F(SettingsButtonsTest, PrivacyPolicyOpensItsAddressThroughTheSafeOpener) {
    Launch launch(dataDir);
    // Created before the tap, so that the address the button opens is recorded and can be read
    // back.
    engine::OpenURLRecorder recorder;
    ASSERT_TRUE(launch.screens.Tap("BtnPrivacyPolicy"));
    ASSERT_EQ(recorder.urls().size(), 1u);
    EXPECT_EQ(recorder.urls()[0], ScreensScene::FindAny("BtnPrivacyPolicy")->GetComponent<ZoLib::BtnPrivacyPolicy>()->Url);
    EXPECT_TRUE(recorder.urls()[0].starts_with("https://"));
    // The same policy the consent dialog links to: a player meets one privacy policy.
    std::ifstream info(std::string(VORRO_ASSET_DIR) + "/resources/Privacy/DeveloperInfo.developerInfo.json");
    // With exceptions turned off, a missing or malformed file gives a discarded value, which the
    // next check reports as a plain failure.
    nlohmann::json developer = nlohmann::json::parse(info, nullptr, false);
    ASSERT_FALSE(developer.is_discarded());
    EXPECT_EQ(recorder.urls()[0], developer.value("_privacyPolicyUrl", ""));

    // An address that is not http(s) is refused, not handed to the system.
    auto* button = ScreensScene::FindAny("BtnPrivacyPolicy")->GetComponent<ZoLib::BtnPrivacyPolicy>();
    button->Url = "file:///etc/passwd";
    button->OnClick();
    // The count is still the 1 from the first tap, so the second click opened nothing.
    EXPECT_EQ(recorder.urls().size(), 1u);
}

}  // namespace
}  // namespace vorro_test
