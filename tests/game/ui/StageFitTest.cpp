// The stage scene fitted to the screen: the designed width on tall phones, side bars on tablets,
// and no line drawn into the bars.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "UiTestWorld.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "game/stage/Ball.h"
#include "game/stage/GameController.h"
#include "game/stage/GameServiceLocator.h"
#include "game/stage/Line.h"
#include "game/stage/StageCreator.h"

namespace vorro_test {
namespace {

class StageFitTest : public ::testing::Test {
protected:
    // The stage scene alone with layout `stage`, run until play starts.
    engine::ScriptedInput* Play(UiTestWorld& world, int stage) {
        auto* script = world.rt.Module<engine::InputSystem>().SetBackend(std::make_unique<engine::ScriptedInput>());
        EXPECT_TRUE(world.rt.LoadSceneNow("VorroStage"));
        for (auto* creator : engine::Entik::FindObjectsOfType<App::Vorro::StageCreator>()) creator->set_DebugStageNo(stage);
        auto* controller = dynamic_cast<App::Vorro::GameController*>(GameServiceLocator::GetGameController());
        EXPECT_NE(controller, nullptr);
        for (int i = 0; i < 200 && controller && controller->ObservableStatus().value() != kInGameStatus::Playing; ++i)
            world.rt.Frame();
        return script;
    }
    static std::vector<App::Vorro::Line*> Lines() { return engine::Entik::FindObjectsOfType<App::Vorro::Line>(); }
};

// Every ball of the designed layouts lies inside the picture of a 9:19.5 phone.
TEST_F(StageFitTest, EveryBallOfEveryLayoutIsInsideATallPhonePicture) {
    const std::filesystem::path stages = std::filesystem::path(VORRO_ASSET_DIR) / "resources/Stages";
    int checked = 0;
    for (int stage = 1; std::filesystem::exists(stages / ("Stage" + std::to_string(stage) + ".prefab.json")); ++stage) {
        ++checked;
        SCOPED_TRACE("stage " + std::to_string(stage));
        UiTestWorld world(1080, 2340);
        Play(world, stage);
        auto* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        if (stage == 3 || stage == 5 || stage == 7 || stage == 9) {
            // The layouts that lost walls and balls on tall phones before the fitting; look at them.
            auto folder = std::filesystem::path(VORRO_BINARY_DIR) / "ui-screens";
            std::filesystem::create_directories(folder);
            world.rt.Frame();
            EXPECT_TRUE(world.rt.Module<engine::RenderSystem>().SaveScreenshot(
                (folder / ("stage" + std::to_string(stage) + "-1080x2340.png")).string()));
        }
        auto balls = engine::Entik::FindObjectsOfType<App::Vorro::Ball>();
        ASSERT_GE(balls.size(), 2u);
        for (auto* ball : balls) {
            engine::Vector3 c = ball->transform()->position();
            for (float dx : {-0.5f, 0.5f}) {
                engine::Vector3 edge = camera->WorldToScreenPoint({c.x + dx, c.y, c.z});
                EXPECT_GE(edge.x, 0.0f) << ball->entik()->name();
                EXPECT_LE(edge.x, 1080.0f) << ball->entik()->name();
            }
        }
    }
    EXPECT_GE(checked, 12);
}

TEST_F(StageFitTest, ALineStopsAtTheSideBarOfATablet) {
    UiTestWorld world(1536, 2048);
    auto* script = Play(world, 1);
    auto* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    // The designed view's edge on this screen: the bars start there.
    float barStart = (1536.0f - 2048.0f * 750.0f / 1334.0f) / 2.0f;
    long long f = world.rt.time().frameCount + 2;
    // From the middle of the stage to the left, well into the bar, and back.
    script->MouseDown(f, {768, 700});
    for (int i = 1; i <= 20; ++i) script->MouseMove(f + i, {768 - 38.0f * i, 700});
    script->MouseUp(f + 21, {8, 700});
    for (int i = 0; i < 30; ++i) world.rt.Frame();
    auto lines = Lines();
    ASSERT_FALSE(lines.empty()) << "the stroke drew a line";
    float leftmost = 1e9f;
    for (auto* line : lines)
        for (auto p : line->Points()) leftmost = std::min(leftmost, camera->WorldToScreenPoint(p).x);
    EXPECT_GT(leftmost, barStart - 12.0f) << "no point lies in the bar (bar ends at " << barStart << ")";
    EXPECT_LT(leftmost, barStart + 60.0f) << "the line reaches the bar";
}

TEST_F(StageFitTest, AStrokeStartedOnASideBarDrawsNothing) {
    UiTestWorld world(1536, 2048);
    auto* script = Play(world, 1);
    long long f = world.rt.time().frameCount + 2;
    script->MouseDown(f, {40, 700});
    for (int i = 1; i <= 10; ++i) script->MouseMove(f + i, {40 + 60.0f * i, 700});
    script->MouseUp(f + 11, {640, 700});
    for (int i = 0; i < 20; ++i) world.rt.Frame();
    for (auto* line : Lines()) EXPECT_FALSE(line->IsDraw());
}

}  // namespace
}  // namespace vorro_test
