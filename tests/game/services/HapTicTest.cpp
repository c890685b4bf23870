/*
 * Checks two haptic components by counting the requests that HapticManager records as frames go
 * by. One pulses once per interval while it plays; the other fires frame after frame until its
 * duration is up and then removes itself. The fixture switches vibration on and empties the
 * request list, which is static and so outlives a single test. Tests then create a component, run
 * a known number of frames, and compare the count.
 */
#include <gtest/gtest.h>

#include "engine/core/Entik.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/services/HapTicWithDuration.h"
#include "game/services/HapTicWithInterval.h"
#include "game/services/VibeHelper.h"
#include "platform/haptics/HapticManager.h"

using App::Core::HapTicWithDuration;
using App::Core::HapTicWithInterval;
using HapticPlugin::HapticManager;
using HapticPlugin::HapticRequest;
using ZoLib::VibeHelper;
using kType = HapTicWithDuration::kType;

namespace {

// Frames of 1/32 s and an interval of 1/16 s: binary fractions, so the sums are exact and a
// pulse falls on a known frame.
constexpr float kFrame = 1.0f / 32.0f;
constexpr float kInterval = 1.0f / 16.0f;

class HapTicTest : public ::testing::Test {
protected:
    HapTicTest() {
        rt.SetFixedFrameTime(kFrame);
        rt.CreateScene("Stage");
        container = engine::Entik::Create("StageContainer");
        VibeHelper::I()->Setup(true);
        // Cleared last, so that requests left by an earlier test or made during setup are not
        // counted.
        HapticManager::ClearRequests();
    }
    static int Pulses() { return static_cast<int>(HapticManager::Requests().size()); }
    // The ticker is created paused unless autoPlay is passed as true.
    HapTicWithInterval* Ticker(bool autoPlay = false) {
        return HapTicWithInterval::Create(kType::Medium, kInterval, container->transform(), autoPlay);
    }

    engine::Runtime rt;
    engine::Entik* container = nullptr;
};

TEST_F(HapTicTest, IntervalTickerIsAChildThatPulsesOncePerIntervalWhilePlaying) {
    auto* ticker = Ticker();
    EXPECT_EQ(ticker->entik()->name(), "HapTicWithInterval");
    EXPECT_EQ(ticker->transform()->parent(), container->transform());
    rt.RunFrames(8);
    EXPECT_EQ(Pulses(), 0);  // created paused
    ticker->Restart();
    rt.Frame();
    EXPECT_EQ(Pulses(), 0);
    rt.Frame();
    ASSERT_EQ(Pulses(), 1);
    EXPECT_EQ(HapticManager::Requests()[0], (HapticRequest{HapticRequest::Kind::Impact, 1, true}));
    // An interval is two frames, so six more frames add three pulses to the first one.
    rt.RunFrames(6);
    EXPECT_EQ(Pulses(), 4);
}

TEST_F(HapTicTest, AFrameLongerThanTheIntervalGivesOnePulse) {
    Ticker(true);
    // Each frame now spans four intervals, yet three frames give 3 pulses and not 12: the overrun
    // is not made up for.
    rt.SetFixedFrameTime(0.25f);
    rt.RunFrames(3);
    EXPECT_EQ(Pulses(), 3);
}

TEST_F(HapTicTest, PauseKeepsTheElapsedTimeAndRestartDropsIt) {
    auto* ticker = Ticker(true);
    rt.Frame();
    ticker->Pause();
    rt.RunFrames(5);
    EXPECT_EQ(Pulses(), 0);
    EXPECT_FLOAT_EQ(ticker->elapsedTime(), kFrame);
    ticker->Resume();
    rt.Frame();  // the frame before the pause counts
    EXPECT_EQ(Pulses(), 1);

    rt.Frame();
    ticker->Pause();
    // One frame had already counted towards the interval. Had it been kept, the next frame would
    // pulse; after Restart two full frames are needed.
    ticker->Restart();  // starts a fresh interval
    rt.Frame();
    EXPECT_EQ(Pulses(), 1);
    rt.Frame();
    EXPECT_EQ(Pulses(), 2);
}

TEST_F(HapTicTest, VibrationOffStopsPulsesAtOnceAndFreezesTheTimer) {
    auto* ticker = Ticker(true);
    rt.Frame();
    VibeHelper::SetEnable(false);
    rt.RunFrames(10);
    EXPECT_EQ(Pulses(), 0);
    EXPECT_FLOAT_EQ(ticker->elapsedTime(), kFrame);
    // The frame before the switch-off still counts, so one more completes the interval.
    VibeHelper::SetEnable(true);
    rt.Frame();
    EXPECT_EQ(Pulses(), 1);
}

TEST_F(HapTicTest, DisposeAndTheParentsDestructionRemoveTheTicker) {
    // A Ref tests false once its object is destroyed, which a raw pointer could not tell.
    engine::Ref<HapTicWithInterval> a(Ticker(true));
    engine::Ref<HapTicWithInterval> b(Ticker(true));
    // Disposed before its first frame, so it never pulses and the single pulse counted below is
    // from b.
    a->Dispose();
    rt.Frame();
    EXPECT_FALSE(a);
    engine::Object::Destroy(container);
    rt.Frame();  // b's second frame: its one pulse, then it goes with the stage
    EXPECT_FALSE(b);
    EXPECT_EQ(Pulses(), 1);
    rt.RunFrames(4);
    EXPECT_EQ(Pulses(), 1);
}

TEST_F(HapTicTest, DurationFiresEveryFrameUntilItsTimeIsUpThenGoes) {
    engine::Ref<HapTicWithDuration> haptic(HapTicWithDuration::Create(kType::Light, 4 * kFrame, container->transform()));
    ASSERT_TRUE(haptic);
    EXPECT_EQ(haptic->entik()->name(), "HapTicWithDuration");
    rt.RunFrames(3);
    EXPECT_EQ(Pulses(), 3);
    // The fourth frame brings the elapsed time to the full 4/32 s. The component then goes without
    // firing, so a duration of four frames gives three pulses.
    rt.Frame();
    EXPECT_EQ(Pulses(), 3);
    EXPECT_FALSE(haptic);
    EXPECT_EQ(container->transform()->childCount(), 0u);
}

TEST_F(HapTicTest, DurationZeroGoesInItsFirstFrameWithoutFiring) {
    // Create accepts a duration of 0 and returns a component. Its time is already up in the first
    // frame, so it goes before it can fire.
    engine::Ref<HapTicWithDuration> haptic(HapTicWithDuration::Create(kType::Heavy, 0.0f, container->transform()));
    ASSERT_TRUE(haptic);
    rt.Frame();
    EXPECT_FALSE(haptic);
    EXPECT_EQ(Pulses(), 0);
}

TEST_F(HapTicTest, DurationIsNotCreatedWhileVibrationIsOff) {
    VibeHelper::SetEnable(false);
    // Callers have to expect null here. The child count shows that no empty object is left behind
    // either.
    EXPECT_EQ(HapTicWithDuration::Create(kType::Success, 1.0f, container->transform()), nullptr);
    EXPECT_EQ(container->transform()->childCount(), 0u);
}

TEST_F(HapTicTest, EveryKindMapsToItsGatewayCallAndAnUnknownKindToNone) {
    using K = HapticRequest::Kind;
    const std::pair<kType, HapticRequest> table[] = {
        {kType::Success, {K::Notification, 0, true}}, {kType::Warning, {K::Notification, 1, true}},
        {kType::Error, {K::Notification, 2, true}},   {kType::Light, {K::Impact, 0, true}},
        {kType::Medium, {K::Impact, 1, true}},        {kType::Heavy, {K::Impact, 2, true}},
        {kType::Selection, {K::Selection, 0, true}},
    };
    for (const auto& [type, expected] : table) {
        SCOPED_TRACE(static_cast<int>(type));
        // Cleared for each kind, so that request 0 is the one this kind made.
        HapticManager::ClearRequests();
        auto feedback = HapTicWithDuration::FeedbackFor(type);
        // An ASSERT, because the feedback is called next and an unknown kind yields an empty one.
        ASSERT_TRUE(feedback);
        feedback();
        ASSERT_EQ(HapticManager::Requests().size(), 1u);
        EXPECT_EQ(HapticManager::Requests()[0], expected);
    }
    EXPECT_FALSE(HapTicWithDuration::FeedbackFor(static_cast<kType>(7)));

    HapticManager::ClearRequests();
    auto* silent = HapTicWithInterval::Create(static_cast<kType>(42), kInterval, container->transform(), true);
    rt.RunFrames(4);
    EXPECT_EQ(Pulses(), 0);
    EXPECT_FLOAT_EQ(silent->elapsedTime(), 0.0f);  // it still keeps time
}

TEST_F(HapTicTest, DurationKindSetDirectlyOrFromAFileGetsItsFeedback) {
    // Made without Create, so the kind and duration arrive through the setters alone. With a
    // duration of two frames, the first frame fires once and the component has not yet run out.
    auto* haptic = engine::Entik::Create("Pulse")->AddComponent<HapTicWithDuration>();
    haptic->set_Type(kType::Selection);
    haptic->set_TargetDuration(2 * kFrame);
    rt.Frame();
    ASSERT_EQ(Pulses(), 1);
    EXPECT_EQ(HapticManager::Requests()[0].kind, HapticRequest::Kind::Selection);
}

}  // namespace
