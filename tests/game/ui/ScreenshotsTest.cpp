// Every screen over a real stage at the three screen shapes the game is made for, written as
// PNG files (build folder, "ui-screens/") to be looked at, with checks of what must hold on each.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "ScreensScene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "game/data/PlayingDataManager.h"
#include "game/stage/Ball.h"
#include "game/privacy/PrivacyTrackingConsentPrefs.h"
#include "game/stage/StageCreator.h"
#include "game/ui/OutGameManager.h"

namespace vorro_test {
namespace {

// One entry of the picture table: `show` puts the screens into the wanted state, and `name` ends
// up both in the file name and in the trace of a failed check.
struct Shot {
    const char* name;
    std::function<void(App::Core::OutGameManager&, ScreensScene&)> show;
    float seconds;  // how long the screen runs before the picture
};

// Screen size in pixels; the test world, the file names and the read-back frame all take their
// measures from it.
struct Size {
    int width, height;
};

// Each TEST_P below runs once for every Size listed in the instantiation at the end.
class ScreenshotsTest : public ::testing::TestWithParam<Size> {
protected:
    // Only builds the path; the caller has to create the folder before saving into it.
    static std::filesystem::path Folder() { return std::filesystem::path(VORRO_BINARY_DIR) / "ui-screens"; }
};

TEST_P(ScreenshotsTest, EveryScreenOverTheStage) {
    const Size size = GetParam();
    UiTestWorld world(size.width, size.height);
    // A player who has answered the consent dialog: the settings show the tracking switch.
    Qv::PTT::PrivacyTrackingConsentPrefs::ActivateConsentDialogShown();
    Qv::PTT::PrivacyTrackingConsentPrefs::ApproveTracking();
    ASSERT_TRUE(world.rt.LoadSceneNow("VorroStage"));
    // Has to come before the first frame, because that is when the stage prepares itself from the
    // chosen number.
    for (auto* creator : engine::Entik::FindObjectsOfType<App::Vorro::StageCreator>()) creator->set_DebugStageNo(3);
    world.rt.Frame();  // the stage prepares itself while it is the only scene
    ScreensScene screens(world);
    ASSERT_TRUE(screens.Load());
    world.rt.Frame();
    auto& og = *screens.outGame;
    const std::vector<Shot> shots = {
        {"title", [](auto& o, auto&) { o.Title(false); }, 0.5f},
        {"title-between-stages", [](auto& o, auto&) { o.Title(true); }, 0.5f},
        {"settings",
         [](auto& o, auto& s) {
             // The title must be up first: Tap only presses an element that is active in the
             // hierarchy.
             o.Title(false);
             s.Tap("BtnSettings");
         },
         0.3f},
        {"play",
         [](auto& o, auto&) {
             o.SetStageNo(12);
             o.Play(true);
             o.ChangeProgress(0.4f);
         },
         1.5f},
        {"clear", [](auto& o, auto&) { o.Clear(); }, 0.5f},
        {"gameover", [](auto& o, auto&) { o.GameOver(); }, 1.1f},
        {"offline", [](auto& o, auto&) { o.Offline(); }, 0.3f},
    };
    // Does not fail when the folder is already there, so the runs for the other sizes can share
    // it.
    std::filesystem::create_directories(Folder());
    auto& render = world.rt.Module<engine::RenderSystem>();
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.name);
        // All shots run in one world, so each begins by clearing away what the one before left on
        // screen.
        og.AllHide();
        // The settings shot opens its panel by a tap, so the panel is closed here before the next
        // screen is shown.
        if (auto* title = og.TitleController()) title->OnClickSettingsClose();
        shot.show(og, screens);
        world.Seconds(shot.seconds);
        // For example "play-750x1334.png"; the size keeps the pictures of the three runs apart.
        std::string file = std::string(shot.name) + "-" + std::to_string(size.width) + "x" +
                           std::to_string(size.height) + ".png";
        ASSERT_TRUE(render.SaveScreenshot((Folder() / file).string()));

        // What every picture must show: the bars frame 4:3 screens and nothing else.
        engine::RenderTexture frame(size.width, size.height);
        // Reads the picture back from the renderer, so the check below needs no PNG decoding.
        render.backend().ReadPixels({0, 0, size.width, size.height}, frame);
        // Two pixels in from the left, halfway up. At 1536x2048 the designed view is 2048 * 750 /
        // 1334, about 1151 wide, which leaves bars of about 192 pixels, so this point lies well
        // inside one.
        engine::Color32 edge = frame.GetPixel(2, size.height / 2);
        bool barColour = edge.r == 0xD5 && edge.g == 0xC3 && edge.b == 0xA3;
        // Compares width / height with 750 / 1334 in whole numbers, so equal shapes compare
        // exactly: 750x1334 gives 1000500 > 1000500, false, and 1536x2048 gives 2049024 > 1536000,
        // true. The equality works both ways: a missing bar fails, and so does a bar on a phone
        // shape.
        EXPECT_EQ(barColour, size.width * 1334 > size.height * 750) << "left edge " << int(edge.r) << " "
                                                                    << int(edge.g) << " " << int(edge.b);
    }
}

// The gesture hint shows on the first stages over the stage itself: its caption must leave
// every ball of those stages in sight.
TEST_P(ScreenshotsTest, TheHintCaptionCoversNoBallOfTheStagesItShowsOn) {
    const Size size = GetParam();
    for (int stage : {1, 2}) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        // A new world for each stage, so nothing of stage 1 is left when stage 2 is measured.
        UiTestWorld world(size.width, size.height);
        ASSERT_TRUE(world.rt.LoadSceneNow("VorroStage"));
        for (auto* creator : engine::Entik::FindObjectsOfType<App::Vorro::StageCreator>())
            creator->set_DebugStageNo(stage);
        world.rt.Frame();
        ScreensScene screens(world);
        ASSERT_TRUE(screens.Load());
        // The stage creator and the playing data are told the stage separately; both must name the
        // same one, or the hint would be judged over the wrong layout.
        App::Core::PlayingDataManager::I()->SetStage(stage);
        screens.outGame->AllHide();
        screens.outGame->Title(true);
        world.rt.Frame();
        engine::Entik* hint = engine::Entik::Find("HintSwipeToStart");
        ASSERT_TRUE(hint && hint->activeInHierarchy());
        engine::Vector3 corners[4];
        // The corners are compared directly with screen points below, which relies on the canvas
        // using screen pixels as its world units.
        hint->transform()->Find("Caption")->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
        auto* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        auto balls = engine::Entik::FindObjectsOfType<App::Vorro::Ball>();
        // Without this check a stage with no balls would pass, since the loop would test nothing.
        ASSERT_GE(balls.size(), 2u);
        for (auto* ball : balls) {
            engine::Vector3 c = ball->transform()->position();
            // The ball is taken as a box of one world unit around its centre, whatever its own
            // scale says.
            engine::Vector3 low = camera->WorldToScreenPoint({c.x - 0.5f, c.y - 0.5f, c.z});
            engine::Vector3 high = camera->WorldToScreenPoint({c.x + 0.5f, c.y + 0.5f, c.z});
            // Two boxes are apart as soon as one of the four sides leaves a gap. With a caption
            // from y 300 to 360, a ball whose low.y is 361 is apart even if their x ranges
            // overlap; at exactly 360 they touch, which counts as covering.
            bool apart = high.x < corners[0].x || low.x > corners[2].x || high.y < corners[0].y || low.y > corners[2].y;
            EXPECT_TRUE(apart) << ball->entik()->name() << " at " << low.x << "," << low.y << " - " << high.x << ","
                               << high.y << "; caption " << corners[0].x << "," << corners[0].y << " - "
                               << corners[2].x << "," << corners[2].y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenshotsTest,
                         ::testing::Values(Size{750, 1334}, Size{1080, 2340}, Size{1536, 2048}),
                         [](const auto& info) {
                             // Gives names such as "1536x2048". GoogleTest wants them unique and
                             // made of letters, digits and underscores, so the separator is an
                             // "x".
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace vorro_test
