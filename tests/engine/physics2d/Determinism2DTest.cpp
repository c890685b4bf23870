/*
 * Runs one scene twice and compares the final poses byte for byte, so a difference in the last bit
 * of a float is enough to fail. Each run builds its own runtime and places its objects by fixed
 * formulas, with no clock or random source in the test's code. An impulse at half time brings
 * input into the comparison.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Physics2DTestKit.h"

using namespace engine;
using namespace engine::testing;

namespace {

// Three floats leave no padding, which lets memcmp compare whole arrays; a member that adds
// padding would bring in bytes of unspecified content.
struct Pose {
    float x, y, angle;
};

// A small stage: balls and drawn strips fall onto static parts, bump, merge-less, and settle.
std::vector<Pose> RunStage(int frames) {
    PhysicsRuntime p;
    std::vector<Entik*> moving;
    for (int i = 0; i < 5; ++i) MakeStaticBox({-6.0f + 3.0f * static_cast<float>(i), -1.0f + 0.3f * static_cast<float>(i)}, {2.5f, 0.5f});
    for (int i = 0; i < 4; ++i) moving.push_back(MakeBall({-4.0f + 2.5f * static_cast<float>(i), 3.0f + 0.5f * static_cast<float>(i)}, 0.4f));
    for (int k = 0; k < 6; ++k) {
        std::vector<Vector2> points;
        for (int i = 0; i < 15; ++i) {
            float x = -1.5f + 0.2f * static_cast<float>(i);
            points.push_back({x, 0.3f * std::sin(x * 2.0f + static_cast<float>(k))});
        }
        Entik* line = Entik::Create("Line");
        line->transform()->set_position({-3.0f + 1.3f * static_cast<float>(k), 6.0f + 0.7f * static_cast<float>(k), 0});
        auto* edge = line->AddComponent<EdgeCollider2D>();
        edge->SetPoints(points);
        edge->set_edgeRadius(0.05f);
        line->AddComponent<PolygonCollider2D>()->SetPath(0, StripOutline(points, 0.1f));
        line->AddComponent<Rigidbody2D>()->set_mass(10.0f);
        // Lines are added after the balls, so back() in the test is the sixth line, which starts
        // at y = 6 + 0.7 * 5 = 9.5.
        moving.push_back(line);
    }
    p.Frames(frames / 2);
    BodyOf(moving[0])->AddForce({30, 60}, ForceMode2D::Impulse);  // an input halfway
    // Subtracting keeps the total right for odd counts: 201 frames run as 100 and then 101.
    p.Frames(frames - frames / 2);
    std::vector<Pose> out;
    for (Entik* e : moving) {
        Vector3 at = e->transform()->position();
        out.push_back({at.x, at.y, BodyOf(e)->rotation()});
    }
    return out;
}

TEST(Determinism2DTest, TwoIdenticalRunsGiveTheSamePositionsBitForBit) {
    std::vector<Pose> first = RunStage(200);
    std::vector<Pose> second = RunStage(200);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Pose)), 0);
    // The scene did move: the comparison is not of two still worlds.
    EXPECT_LT(first.back().y, 5.0f);
}

}  // namespace
