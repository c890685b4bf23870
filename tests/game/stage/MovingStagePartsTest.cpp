// The moving parts as the shipped stage files set them up: every layout with moving parts loads
// without a problem, its parts wait for the first stroke, and a gate goes through its poses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "StageTestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "game/stage/MoveAlongPositionsController.h"
#include "game/stage/MoveRigidbodyAlongPositionsController.h"
#include "game/stage/RotationController.h"
#include "game/stage/StagePartStarter.h"

using namespace engine;
using App::Vorro::StagePartStarter;

namespace {

// What the end of the first stroke does: the balls, bombs and moving parts set off.
void ReleaseAll(Entik* root) {
    for (auto* object : root->GetComponentsInChildren<App::Vorro::IStageObject>()) object->PlayStart();
}

class MovingStagePartsTest : public ::testing::TestWithParam<int> {
protected:
    Entik* Load(int stage) { return world.Spawn("Stages/Stage" + std::to_string(stage), {0, 0, 0}); }
    vorro_test::StageTestWorld world;
};

TEST_P(MovingStagePartsTest, LoadsCleanlyAndItsMoversWaitForTheFirstStroke) {
    LogCapture capture;
    Entik* root = Load(GetParam());
    ASSERT_NE(root, nullptr);
    world.rt.RunFrames(3);
    EXPECT_TRUE(capture.Errors().empty()) << capture.Errors().front();
    auto starters = root->GetComponentsInChildren<StagePartStarter>();
    ASSERT_FALSE(starters.empty()) << "a layout of this range has moving parts";
    for (auto* starter : starters) {
        // Every moving part is a body the physics step drives or pushes.
        EXPECT_NE(starter->GetComponent<Rigidbody2D>(), nullptr) << starter->name();
        if (auto* mover = starter->GetComponent<App::Core::MoveAlongPositionsController>()) {
            EXPECT_TRUE(mover->HasPath()) << starter->name();
            EXPECT_EQ(mover->IsPlaying(), starter->Started()) << starter->name();
        }
        if (auto* spinner = starter->GetComponent<App::Core::RotationController>()) {
            EXPECT_EQ(spinner->IsPlaying(), starter->Started()) << starter->name();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, MovingStagePartsTest, ::testing::Range(13, 25),
                         [](const ::testing::TestParamInfo<int>& info) { return "Stage" + std::to_string(info.param); });

TEST(MovingStagePartsGateTest, TheGateOfStage17LiftsAndDropsAgainAfterTheFirstStroke) {
    vorro_test::StageTestWorld world;
    Entik* root = world.Spawn("Stages/Stage17", {0, 0, 0});
    ASSERT_NE(root, nullptr);
    Transform* gate = root->transform()->Find("Gate");
    ASSERT_NE(gate, nullptr);
    world.rt.RunFrames(5);
    const float closed = gate->position().y;
    ReleaseAll(root);
    world.rt.RunFrames(50);  // 1 s: still waiting for its delay
    EXPECT_NEAR(gate->position().y, closed, 1e-4f);
    float highest = closed;
    for (int i = 0; i < 60; ++i) {  // the lift takes 0.5 s and holds 1.2 s
        world.rt.Frame();
        highest = std::max(highest, gate->position().y);
    }
    EXPECT_NEAR(highest, 1.75f, 1e-3f) << "raised to its open pose";
    world.rt.RunFrames(80);
    EXPECT_NEAR(gate->position().y, closed, 1e-3f) << "and back down to the closed one";
}

TEST(MovingStagePartsGateTest, TheSweeperOfStage18PushesItsBallOffTheShelf) {
    vorro_test::StageTestWorld world;
    Entik* root = world.Spawn("Stages/Stage18", {0, 0, 0});
    ASSERT_NE(root, nullptr);
    Transform* sweeper = root->transform()->Find("Sweeper");
    Transform* ball = root->transform()->Find("BallSwept");
    ASSERT_NE(sweeper, nullptr);
    ASSERT_NE(ball, nullptr);
    world.rt.RunFrames(5);
    ReleaseAll(root);
    const float ballStart = ball->position().x;
    world.rt.RunFrames(200);  // 4 s at 1.6 units a second
    EXPECT_LT(sweeper->position().x, ballStart) << "it went the way of its route";
    EXPECT_LT(ball->position().y, 1.5f) << "and the ball is off the shelf";
}

}  // namespace
