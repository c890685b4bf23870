/*
 * Plays ScaleAppear::Execute in fixed 0.01 s steps and samples the target's scale at chosen
 * moments: up to 1.2 at 0.2 s, back to 1 at 0.25 s, then the callback once. PlayTo takes times
 * measured from the start of the test, so Execute has to be called before the first PlayTo and the
 * times must not go backwards.
 */
#include <gtest/gtest.h>

#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/services/ScaleAppear.h"

using namespace engine;

namespace {

constexpr float kFrame = 0.01f;

class ScaleAppearTest : public ::testing::Test {
protected:
    ScaleAppearTest() { rt.SetFixedFrameTime(kFrame); }

    // Advances to `seconds` after the call; a tween made between frames first moves in the next
    // one.
    void PlayTo(float seconds) {
        // Adding 0.5 rounds to the nearest frame, since a float quotient such as 0.23 / 0.01 may
        // fall just below 23 and would be cut to 22. After PlayTo(0.2f), PlayTo(0.23f) runs the 3
        // frames still missing.
        int target = static_cast<int>(seconds / kFrame + 0.5f);
        rt.RunFrames(target - played_);
        played_ = target;
    }

    Runtime rt;
    int played_ = 0;
};

void ExpectScale(Transform* t, float s) {
    Vector3 v = t->localScale();
    EXPECT_NEAR(v.x, s, 1e-3f);
    EXPECT_NEAR(v.y, s, 1e-3f);
    EXPECT_NEAR(v.z, s, 1e-3f);
}

TEST_F(ScaleAppearTest, FromNothingItGrowsTo1Point2In0Point2SecondsAndSettlesAt1By0Point25) {
    auto* e = Entik::Create("Badge");
    e->transform()->set_localScale(Vector3::zero());
    int called = 0;
    ScaleAppear::Execute(e->transform(), [&] { ++called; });
    PlayTo(0.1f);
    float halfway = e->transform()->localScale().x;
    EXPECT_GT(halfway, 0.1f);
    EXPECT_LT(halfway, 1.2f);
    PlayTo(0.2f);
    ExpectScale(e->transform(), 1.2f);
    EXPECT_EQ(called, 0);
    PlayTo(0.23f);
    float settling = e->transform()->localScale().x;
    EXPECT_LT(settling, 1.2f);
    EXPECT_GT(settling, 1.0f);
    PlayTo(0.25f);
    ExpectScale(e->transform(), 1.0f);
    EXPECT_EQ(called, 1);
    PlayTo(0.5f);
    ExpectScale(e->transform(), 1.0f);
    EXPECT_EQ(called, 1);
}

TEST_F(ScaleAppearTest, AUiRectanglePopsInTheSameWayWithoutACallback) {
    auto* e = Entik::Create("Panel");
    auto* rect = e->AddComponent<RectTransform>();
    // Starting from 0.5 it must still peak at 1.2 and end at 1, so both are absolute scales;
    // multiples of the start would give 0.6 and 0.5.
    rect->set_localScale({0.5f, 0.5f, 0.5f});
    ScaleAppear::Execute(rect);
    PlayTo(0.2f);
    ExpectScale(e->transform(), 1.2f);
    PlayTo(0.25f);
    ExpectScale(e->transform(), 1.0f);
}

TEST_F(ScaleAppearTest, NoTargetScalesNothingButStillCallsBack) {
    LogCapture capture;
    int called = 0;
    ScaleAppear::Execute(static_cast<Transform*>(nullptr), [&] { ++called; });
    EXPECT_EQ(capture.Errors().size(), 1u);
    PlayTo(0.02f);
    // Without a target there is no movement to wait for, and the callback has come within two
    // frames.
    EXPECT_EQ(called, 1);
}

}  // namespace
