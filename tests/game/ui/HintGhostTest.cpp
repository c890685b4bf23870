// The hint's ghost: the recorded solution's strokes drawn where a replay would draw them at any
// screen size, growing at the recorded pace, twice, then faded; and the reading of solutions into
// strokes. Pictures of the ghost over its stage land in "ui-screens/hint/".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "ScreensScene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/stage/StageCreator.h"
#include "game/stage/StageSolution.h"
#include "game/ui/UIHintGhost.h"

namespace vorro_test {
namespace {

using App::Vorro::StageSolution;
using engine::Vector2;

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a;
    float len2 = ab.x * ab.x + ab.y * ab.y;
    float k = len2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * k)).magnitude();
}

float DistanceToPolylines(Vector2 p, const std::vector<std::vector<Vector2>>& lines) {
    float best = std::numeric_limits<float>::max();
    for (const auto& line : lines)
        for (size_t i = 0; i + 1 < line.size(); ++i) best = std::min(best, DistanceToSegment(p, line[i], line[i + 1]));
    return best;
}

// The stage scene with layout `stage`, at this world's screen size; the camera it fitted.
engine::Camera* LoadStage(UiTestWorld& world, int stage, engine::Scene** scene) {
    if (!world.rt.LoadSceneNow("VorroStage")) return nullptr;
    for (auto* creator : engine::Entik::FindObjectsOfType<App::Vorro::StageCreator>()) creator->set_DebugStageNo(stage);
    world.rt.Frame();
    *scene = engine::SceneManager::GetActiveScene();
    return engine::Camera::main();
}

struct Case {
    int stage;
    int width, height;
};

class HintGhostPlacementTest : public ::testing::TestWithParam<Case> {};

// Where the recorded strokes lie on the stage, found through the stage camera as it stands at the
// recorded size, then seen through the camera as it stands at the size under test: each dot of
// the ghost must lie on those strokes.
TEST_P(HintGhostPlacementTest, TheGhostLiesOnTheStrokesAsTheStageShowsThem) {
    const Case c = GetParam();
    auto solution = [&] {
        UiTestWorld probe(540, 960);
        probe.rt.application().assetsPath = VORRO_ASSET_DIR;
        return StageSolution::Load(c.stage);
    }();
    ASSERT_TRUE(solution.has_value());
    ASSERT_EQ(solution->screen, (Vector2{540, 960}));

    std::vector<std::vector<engine::Vector3>> world;
    {
        UiTestWorld recorded(540, 960);
        engine::Scene* scene = nullptr;
        engine::Camera* camera = LoadStage(recorded, c.stage, &scene);
        ASSERT_NE(camera, nullptr);
        for (const auto& stroke : solution->strokes) {
            auto& line = world.emplace_back();
            for (const auto& p : stroke.points)
                line.push_back(camera->ScreenPointToRay({p.position.x, p.position.y, 0}).GetPoint(15.0f));
        }
    }

    UiTestWorld now(c.width, c.height);
    now.rt.application().assetsPath = VORRO_ASSET_DIR;
    engine::Scene* stageScene = nullptr;
    engine::Camera* camera = LoadStage(now, c.stage, &stageScene);
    ASSERT_NE(camera, nullptr);
    ScreensScene screens(now);
    ASSERT_TRUE(screens.Load());
    // As the game manager leaves it: the stage scene active, the play screen up.
    now.rt.SetActiveScene(stageScene);
    screens.outGame->AllHide();
    screens.outGame->Play(false);
    auto* play = screens.outGame->PlayController();
    play->SetHintStage(c.stage);
    ASSERT_TRUE(play->IsHintButtonShown());
    App::Core::UIHintGhost* ghost = play->HintGhost();
    ASSERT_NE(ghost, nullptr);
    ghost->Play(*solution);
    // To the end of the first pass, every stroke drawn whole.
    now.Seconds(solution->Duration() + 0.1f);
    ASSERT_EQ(ghost->CurrentPass(), 0);

    std::vector<std::vector<Vector2>> expected;
    for (const auto& line : world) {
        auto& screen = expected.emplace_back();
        for (const auto& w : line) screen.push_back(camera->WorldToScreenPoint(w).xy());
    }
    auto drawn = ghost->DrawnPoints();
    ASSERT_GT(drawn.size(), 10u);
    for (Vector2 p : drawn) EXPECT_LE(DistanceToPolylines(p, expected), 2.0f) << "dot at " << p.x << "," << p.y;
    // And the dots run the whole way: each stroke's ends have a dot near them.
    const float spacing = ghost->DotSpacing * (static_cast<float>(c.width) / 750.0f) * 1.01f + 2.0f;
    for (const auto& line : expected)
        for (Vector2 end : {line.front(), line.back()}) {
            float nearest = std::numeric_limits<float>::max();
            for (Vector2 p : drawn) nearest = std::min(nearest, (p - end).magnitude());
            EXPECT_LE(nearest, spacing) << "stroke end " << end.x << "," << end.y;
        }

    const auto folder = std::filesystem::path(VORRO_BINARY_DIR) / "ui-screens/hint";
    std::filesystem::create_directories(folder);
    std::string file = "stage" + std::to_string(c.stage) + "-" + std::to_string(c.width) + "x" +
                       std::to_string(c.height) + ".png";
    EXPECT_TRUE(now.rt.Module<engine::RenderSystem>().SaveScreenshot((folder / file).string()));
}

INSTANTIATE_TEST_SUITE_P(Sizes, HintGhostPlacementTest,
                         ::testing::Values(Case{1, 540, 960}, Case{1, 1080, 2340}, Case{13, 540, 960},
                                           Case{13, 1080, 2340}, Case{20, 1080, 2340}),
                         [](const auto& info) {
                             return "stage" + std::to_string(info.param.stage) + "_" + std::to_string(info.param.width) +
                                    "x" + std::to_string(info.param.height);
                         });

// One stroke from frame 10 to 40 (half a second) and, three seconds later, a second one.
StageSolution TwoStrokes() {
    engine::ScriptedInput script;
    script.MouseDown(10, {100, 500});
    for (int f = 11; f <= 39; ++f) script.MouseMove(f, {100.0f + (f - 10) * 10.0f, 500});
    script.MouseUp(40, {400, 500});
    script.MouseDown(220, {100, 300});
    script.MouseMove(221, {200, 300});
    script.MouseUp(250, {400, 300});
    return StageSolution::FromScript(script, {540, 960});
}

TEST(StageSolutionTest, StrokesKeepTheirPaceAndLongWaitsBetweenThemAreShortened) {
    engine::ScriptedInput script;
    script.MouseMove(3, {10, 10});        // hovering before the press draws nothing
    script.MouseDown(5, {50, 50});        // a tap: pressed and released in place
    script.MouseUp(6, {50, 50});
    script.MouseDown(10, {100, 500});
    script.MouseDown(12, {9, 9}, 1);      // another button is not drawing
    script.MouseMove(20, {250, 500});
    script.MouseUp(40, {400, 500});
    script.MouseDown(400, {100, 300});
    script.MouseUp(430, {400, 300});
    StageSolution s = StageSolution::FromScript(script, {540, 960});
    ASSERT_EQ(s.strokes.size(), 2u);
    const auto& first = s.strokes[0].points;
    ASSERT_EQ(first.size(), 3u);
    EXPECT_NEAR(first[0].time, 5.0f / 60.0f, 1e-4f) << "time runs from the first press";
    EXPECT_NEAR(first[1].time - first[0].time, 10.0f / 60.0f, 1e-4f) << "the recorded pace";
    EXPECT_NEAR(s.strokes[0].EndTime() - s.strokes[0].StartTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(s.strokes[1].StartTime() - s.strokes[0].EndTime(), StageSolution::kLongestPause, 1e-4f)
        << "six seconds of waiting become a short pause";
    EXPECT_NEAR(s.strokes[1].EndTime() - s.strokes[1].StartTime(), 0.5f, 1e-4f);
}

TEST(StageSolutionTest, EveryShippedLayoutWithASolutionReadsAsStrokes) {
    UiTestWorld world(540, 960);
    world.rt.application().assetsPath = VORRO_ASSET_DIR;
    int read = 0;
    for (int n = 1; StageSolution::Exists(n); ++n, ++read) {
        SCOPED_TRACE(n);
        auto s = StageSolution::Load(n);
        ASSERT_TRUE(s.has_value());
        EXPECT_GE(s->strokes.size(), 1u);
        EXPECT_GT(s->Duration(), 0.0f) << "a quick flick is short, but it has a length in time";
        EXPECT_LT(s->Duration(), 30.0f);
    }
    EXPECT_GE(read, 24);
    EXPECT_FALSE(StageSolution::Exists(0));
    EXPECT_FALSE(StageSolution::Load(100000).has_value()) << "no file: no solution, no crash";
}

class HintGhostTimingTest : public ::testing::Test {
protected:
    HintGhostTimingTest() {
        auto* canvas = UiTestWorld::Element("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* e = UiTestWorld::Element("Ghost", canvas);
        auto* rect = e->GetComponent<engine::RectTransform>();
        rect->set_anchorMin({0, 0});
        rect->set_anchorMax({1, 1});
        rect->set_sizeDelta({0, 0});
        ghost = e->AddComponent<App::Core::UIHintGhost>();
        world.rt.Frame();
    }
    // How far right the upper stroke's dots reach (-1: none of it drawn).
    float Reach() const {
        float x = -1;
        for (Vector2 p : ghost->DrawnPoints())
            if (std::fabs(p.y - 500) < 1) x = std::max(x, p.x);
        return x;
    }
    bool LowerDrawn() const {
        auto pts = ghost->DrawnPoints();
        return std::any_of(pts.begin(), pts.end(), [](Vector2 p) { return std::fabs(p.y - 300) < 1; });
    }

    UiTestWorld world{540, 960};
    App::Core::UIHintGhost* ghost = nullptr;
};

TEST_F(HintGhostTimingTest, EachStrokeGrowsAsItWasDrawnTwiceThenTheGhostFades) {
    StageSolution s = TwoStrokes();
    ghost->Play(s);
    EXPECT_TRUE(ghost->IsPlaying());
    world.Seconds(0.26f);
    EXPECT_NEAR(Reach(), 250, 25) << "half the first stroke after half its time";
    EXPECT_FALSE(LowerDrawn()) << "the second stroke waits its turn";
    world.Seconds(0.5f);
    EXPECT_NEAR(Reach(), 400, 1);
    world.Seconds(s.Duration() - 0.76f + 0.05f);
    EXPECT_TRUE(LowerDrawn());
    EXPECT_EQ(ghost->CurrentPass(), 0);
    EXPECT_FLOAT_EQ(ghost->Opacity(), 1.0f);

    world.Seconds(ghost->PauseSeconds + 0.1f);
    EXPECT_EQ(ghost->CurrentPass(), 1) << "the second showing starts afresh";
    EXPECT_LT(Reach(), 200);
    EXPECT_FALSE(LowerDrawn());

    world.Seconds(s.Duration() + ghost->PauseSeconds + ghost->FadeSeconds * 0.5f);
    EXPECT_TRUE(ghost->IsPlaying());
    EXPECT_GT(ghost->Opacity(), 0.2f);
    EXPECT_LT(ghost->Opacity(), 0.8f) << "fading";
    world.Seconds(ghost->FadeSeconds);
    EXPECT_FALSE(ghost->IsPlaying());
    EXPECT_TRUE(ghost->DrawnPoints().empty());
}

TEST_F(HintGhostTimingTest, TheGhostTakesNoTouch) {
    ghost->Play(TwoStrokes());
    world.Seconds(1.0f);
    ASSERT_FALSE(ghost->DrawnPoints().empty());
    for (Vector2 p : ghost->DrawnPoints()) EXPECT_FALSE(engine::UISystem::Current().IsPointerOverUi(p));
}

}  // namespace
}  // namespace vorro_test
