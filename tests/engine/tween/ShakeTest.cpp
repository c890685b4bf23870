/*
 * Runs position shakes frame by frame and checks the offsets from the starting position: their
 * size, axes, fading, rounding and repeatability, and the exact return at the end. The fixture
 * fixes the frame at 0.01 s, so a duration translates directly into a number of offsets.
 * Directions are random, so the tests check bounds or compare whole recorded paths instead of
 * single expected positions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TweenTestSupport.h"

using namespace engine;
using engine::testing::TweenTest;

namespace {

class ShakeTest : public TweenTest {
protected:
    ShakeTest() { rt.SetFixedFrameTime(0.01f); }
    // Offsets from the start, one per frame, until the shake ends.
    std::vector<Vector3> Run(Transform* target, const Tween& shake) {
        Vector3 start = target->localPosition();
        std::vector<Vector3> offsets;
        // The limit of 1000 frames, 10 s here, stops the loop if a shake never ends. The frame
        // that ends the shake is still recorded, so a 0.5 s shake gives 50 offsets.
        for (int i = 0; i < 1000 && shake.IsActive(); ++i) {
            rt.Frame();
            offsets.push_back(target->localPosition() - start);
        }
        return offsets;
    }
};

// The strength is given per axis, and a zero keeps that axis still.
struct ShakeCase {
    Vector3 strength;
    int vibrato;
    float randomness;
};

class ShakeBoundsTest : public ShakeTest, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(ShakeBoundsTest, StaysWithinTheStrengthMovesOnlyOnItsAxesAndReturns) {
    const auto& c = GetParam();
    Transform* camera = NewTransform("Camera");
    camera->set_localPosition({3, 4, -10});
    auto shake = DoShakePosition(camera, 0.5f, c.strength, c.vibrato, c.randomness, false, true);
    auto offsets = Run(camera, shake);
    ASSERT_EQ(offsets.size(), 50u);
    Vector3 largest;
    for (auto& o : offsets)
        for (int i = 0; i < 3; ++i) {
            ASSERT_LE(std::fabs(o[i]), c.strength[i] + 1e-5f);
            largest[i] = std::max(largest[i], std::fabs(o[i]));
        }
    for (int i = 0; i < 3; ++i) {
        // An axis without strength must not move at all, hence the exact zero. The others must
        // exceed 5 percent of their strength at some point, so a shake that does nothing cannot
        // pass.
        if (c.strength[i] == 0.0f) EXPECT_EQ(largest[i], 0.0f) << "axis " << i;
        else EXPECT_GT(largest[i], 0.05f * c.strength[i]) << "axis " << i;
    }
    // Compared exactly, since a small remainder would add up over repeated shakes.
    EXPECT_EQ(camera->localPosition(), Vector3(3, 4, -10));
}

INSTANTIATE_TEST_SUITE_P(Strengths, ShakeBoundsTest,
                         ::testing::Values(ShakeCase{{0.2f, 0.2f, 0.0f}, 10, 90},  // x and y only
                                           ShakeCase{{1.0f, 0.0f, 1.0f}, 10, 90},  // x and z only
                                           ShakeCase{{0.2f, 0.2f, 0.2f}, 10, 90},
                                           ShakeCase{{0.5f, 0.0f, 0.0f}, 20, 180},
                                           ShakeCase{{0.3f, 0.1f, 0.0f}, 1, 0}));

TEST_F(ShakeTest, FadeOutShrinksTheShakeTowardItsEnd) {
    Transform* target = NewTransform();
    // 10 vibrations in 1 s: ten legs; during leg k the offset stays within (10 - k) / 10 of the strength.
    auto shake = DoShakePosition(target, 1.0f, Vector3{1, 1, 0}, 10, 90, false, true).SetEase(Ease::Linear);
    auto offsets = Run(target, shake);
    ASSERT_EQ(offsets.size(), 100u);
    for (size_t f = 0; f < offsets.size(); ++f) {
        // Integer division puts a frame that ends on a boundary into the earlier leg: frame 9 ends
        // at 0.10 s and has the bound 1.0, frame 10 ends at 0.11 s and has 0.9, and frame 99 has
        // 0.1.
        int leg = static_cast<int>(f) / 10;  // frame f ends at time (f + 1) / 100
        float bound = static_cast<float>(10 - leg) / 10.0f;
        EXPECT_LE(std::fabs(offsets[f].x), bound + 1e-5f) << "frame " << f;
        EXPECT_LE(std::fabs(offsets[f].y), bound + 1e-5f) << "frame " << f;
    }
}

TEST_F(ShakeTest, SnappingMovesByWholeUnits) {
    Transform* target = NewTransform();
    // Starting off the grid at 0.5 shows that the offset is rounded and not the resulting
    // position.
    target->set_localPosition({0.5f, 0, 0});
    auto shake = DoShakePosition(target, 0.5f, Vector3{4, 4, 0}, 10, 90, true, false);
    for (auto& o : Run(target, shake)) {
        EXPECT_EQ(o.x, std::round(o.x));
        EXPECT_EQ(o.y, std::round(o.y));
        EXPECT_LE(std::fabs(o.x), 4.0f);
    }
}

TEST_F(ShakeTest, SameSeedShakesTheSameWay) {
    // Each recording gets its own Runtime, seeded before the shake is created, so both runs with
    // the same seed draw the same random numbers.
    auto record = [](uint64_t seed) {
        Runtime other;
        other.SetFixedFrameTime(0.01f);
        other.random().Seed(seed);
        other.CreateScene("Main");
        Transform* t = Entik::Create("T")->transform();
        DoShakePosition(t, 0.3f, 1.0f);
        std::vector<Vector3> path;
        for (int i = 0; i < 30; ++i) {
            other.Frame();
            path.push_back(t->localPosition());
        }
        return path;
    };
    EXPECT_EQ(record(7), record(7));
    EXPECT_NE(record(7), record(8));
}

TEST_F(ShakeTest, StoppingAShakeAndRestoringThePositionLeavesNoDrift) {
    // The camera pattern: kill the running shake, put the camera back, shake again.
    Transform* camera = NewTransform("Camera");
    Vector3 home{0, 1, -10};
    camera->set_localPosition(home);
    Tween shake = DoShakePosition(camera, 0.5f, Vector3{1, 0, 1});
    rt.RunFrames(10);
    shake.Kill();
    // Kill leaves the camera at its last offset. Without this line the next shake would take that
    // displaced position as its start and return there.
    camera->set_localPosition(home);
    shake = DoShakePosition(camera, 0.5f, Vector3{1, 0, 1});
    Run(camera, shake);
    EXPECT_EQ(camera->localPosition(), home);
}

}  // namespace
