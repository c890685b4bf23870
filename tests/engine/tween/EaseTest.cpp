/*
 * Checks the easing functions from three sides: sampled values against the standard curves, exact
 * end points, and the range between them. The loops walk the enumeration by its integer values and
 * use the reflected names to label failures. They rely on the values running without gaps from 0
 * to InOutBounce, so an ease added after that one would not be reached.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/Reflector.h"
#include "engine/tween/Ease.h"

using namespace engine;

namespace {

constexpr float kPi = 3.14159265358979f;

struct EaseCase {
    Ease ease;
    float t;
    float expected;  // from the standard curve formulas
};

class EaseValueTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValueTest, FollowsTheStandardCurve) {
    const auto& c = GetParam();
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-4f);
}

// Expected values are worked out by hand. InOutQuad at 0.75 is 1 - (2 * 0.25)² / 2 = 0.875.
// OutBounce at 0.2 lies on its first arc, which ends at 1 / 2.75, hence 7.5625 * 0.2². InBounce
// mirrors OutBounce: 1 - 0.765625 = 0.234375, and InOutBounce at 0.25 is half of that.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseValueTest,
    ::testing::Values(EaseCase{Ease::Linear, 0.3f, 0.3f},
                      EaseCase{Ease::InSine, 0.5f, 1.0f - std::cos(kPi / 4)},
                      EaseCase{Ease::OutSine, 0.5f, std::sin(kPi / 4)},
                      EaseCase{Ease::InOutSine, 0.25f, (1.0f - std::cos(kPi / 4)) / 2},
                      EaseCase{Ease::InQuad, 0.25f, 0.0625f},
                      EaseCase{Ease::OutQuad, 0.5f, 0.75f},
                      EaseCase{Ease::InOutQuad, 0.25f, 0.125f},
                      EaseCase{Ease::InOutQuad, 0.75f, 0.875f},
                      EaseCase{Ease::InCubic, 0.5f, 0.125f},
                      EaseCase{Ease::OutCubic, 0.5f, 0.875f},
                      EaseCase{Ease::InOutCubic, 0.75f, 0.9375f},
                      EaseCase{Ease::InQuart, 0.5f, 0.0625f},
                      EaseCase{Ease::OutQuart, 0.5f, 0.9375f},
                      EaseCase{Ease::InOutQuart, 0.25f, 0.03125f},
                      EaseCase{Ease::InQuint, 0.5f, 0.03125f},
                      EaseCase{Ease::OutQuint, 0.5f, 0.96875f},
                      EaseCase{Ease::InOutQuint, 0.75f, 1.0f - 0.015625f},
                      EaseCase{Ease::InExpo, 0.5f, 0.03125f},
                      EaseCase{Ease::OutExpo, 0.5f, 0.96875f},
                      EaseCase{Ease::InOutExpo, 0.25f, 0.015625f},
                      EaseCase{Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
                      EaseCase{Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
                      EaseCase{Ease::InOutCirc, 0.25f, (1.0f - std::sqrt(0.75f)) / 2},
                      EaseCase{Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
                      EaseCase{Ease::OutBack, 0.5f, 1.0f + 0.25f * (2.70158f * -0.5f + 1.70158f)},
                      EaseCase{Ease::InElastic, 0.5f, -0.015625f},
                      EaseCase{Ease::OutElastic, 0.5f, 1.015625f},
                      EaseCase{Ease::InBounce, 0.5f, 0.234375f},
                      EaseCase{Ease::OutBounce, 0.5f, 0.765625f},
                      EaseCase{Ease::OutBounce, 0.2f, 7.5625f * 0.04f},
                      EaseCase{Ease::InOutBounce, 0.25f, 0.5f * 0.234375f}));

// The comparison is exact because a finished tween should land on its target. Some formulas miss
// the ends by themselves: 1 - 2^(-10 * t) gives only about 0.99902 at t = 1.
TEST(EaseTest, EveryEaseStartsAtZeroAndEndsExactlyAtOne) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        auto ease = static_cast<Ease>(i);
        EXPECT_EQ(EvaluateEase(ease, 0.0f), 0.0f) << EnumNames<Ease>::names[i];
        EXPECT_EQ(EvaluateEase(ease, 1.0f), 1.0f) << EnumNames<Ease>::names[i];
    }
}

TEST(EaseTest, EasesWithoutOvershootStayWithinZeroAndOne) {
    // These leave the range by design; InElastic, for example, is -0.015625 at 0.5 in the table
    // above.
    const Ease overshooting[] = {Ease::InBack,    Ease::OutBack,    Ease::InOutBack,
                                 Ease::InElastic, Ease::OutElastic, Ease::InOutElastic};
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        auto ease = static_cast<Ease>(i);
        if (std::find(std::begin(overshooting), std::end(overshooting), ease) != std::end(overshooting)) continue;
        // Samples 0.01 to 0.99, as the end points have their own exact test. The tolerance of 1e-6
        // only absorbs float rounding.
        for (int k = 1; k < 100; ++k) {
            float v = EvaluateEase(ease, k / 100.0f);
            ASSERT_GE(v, -1e-6f) << EnumNames<Ease>::names[i] << " at " << k;
            ASSERT_LE(v, 1.0f + 1e-6f) << EnumNames<Ease>::names[i] << " at " << k;
        }
    }
}

TEST(EaseTest, NamesFollowTheEnumeration) {
    EXPECT_STREQ(EnumNames<Ease>::names[static_cast<int>(Ease::OutBack)], "OutBack");
    // One name per value keeps the names[i] lookups in the loops above within bounds.
    EXPECT_EQ(std::size(EnumNames<Ease>::names), static_cast<size_t>(Ease::InOutBounce) + 1);
}

}  // namespace
