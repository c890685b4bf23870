/*
 * Checks on which frame a delayed call runs, and when it is dropped instead. The fixture fixes
 * each frame at 0.1 s and Mark notes the frame number at the moment the action runs, so a delay
 * can be checked as a count of frames. The calls belong to a component: its destruction or
 * deactivation ends them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/core/CallAfter.h"
#include "game/core/FloatExtension.h"

namespace {

// Has no behaviour of its own; it only gives the calls an owner.
struct Owner : engine::Component {
    VORRO_COMPONENT(Owner)
};

class CallAfterTest : public ::testing::Test {
protected:
    CallAfterTest() {
        rt.SetFixedFrameTime(0.1f);
        rt.CreateScene("Main");
        owner = engine::Entik::Create("Owner")->AddComponent<Owner>();
    }
    // Records the frame on which the call ran.
    std::function<void()> Mark() {
        return [this] { ranOn.push_back(engine::Time::frameCount()); };
    }
    engine::Runtime rt;
    Owner* owner = nullptr;
    std::vector<long long> ranOn;
};

TEST_F(CallAfterTest, DelayZeroRunsOnTheNextFrameNotInsideTheCall) {
    rt.Frame();
    // The call is made after frame 1, so the next frame is number 2.
    ZoLib::CallAfter(owner, 0.0f, Mark());
    EXPECT_TRUE(ranOn.empty());
    rt.Frame();
    EXPECT_EQ(ranOn, (std::vector<long long>{2}));
    rt.RunFrames(3);
    EXPECT_EQ(ranOn.size(), 1u);  // once only
}

struct DelayCase {
    float delay;
    float timeScale;
    int frames;  // frames after the call's frame until the call runs
};

class CallAfterDelayTest : public CallAfterTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(CallAfterDelayTest, RunsWhenTheScaledDelayHasPassed) {
    const auto& c = GetParam();
    engine::Time::set_timeScale(c.timeScale);
    rt.Frame();
    ZoLib::CallAfter(owner, c.delay, Mark());
    // Stops one frame short of the due time, so that a call that comes too early is noticed.
    rt.RunFrames(c.frames - 1);
    EXPECT_TRUE(ranOn.empty());
    rt.Frame();
    EXPECT_EQ(ranOn, (std::vector<long long>{1 + c.frames}));
}

// Delays are measured in scaled time and end on a whole frame. A delay of 0.05 is over within one
// frame of 0.1. At scale 0.5 a frame counts 0.05, so 0.5 takes 10 frames; at scale 2 it counts
// 0.2, so 1.0 takes 5.
INSTANTIATE_TEST_SUITE_P(Delays, CallAfterDelayTest,
                         ::testing::Values(DelayCase{0.5f, 1.0f, 5}, DelayCase{0.05f, 1.0f, 1},
                                           DelayCase{0.5f, 0.5f, 10}, DelayCase{1.0f, 2.0f, 5}));

TEST_F(CallAfterTest, DelayStretchedByTheTimeScaleLastsTheSameRealTime) {
    for (float scale : {0.5f, 1.0f, 2.0f}) {
        engine::Time::set_timeScale(scale);
        ranOn.clear();
        long long start = engine::Time::frameCount();
        // The stretched delay depends on the time scale at this moment, so the scale must be set
        // first. At scale 2 the wait is 1.0 and a frame counts 0.2, which again makes 5 frames.
        ZoLib::CallAfter(owner, ZoLib::FloatExtension::WithTimeScale(0.5f), Mark());
        rt.RunFrames(10);
        ASSERT_EQ(ranOn.size(), 1u) << "scale " << scale;
        EXPECT_EQ(ranOn[0] - start, 5) << "scale " << scale;
    }
}

TEST_F(CallAfterTest, DestroyedOwnerDropsThePendingCall) {
    ZoLib::CallAfter(owner, 0.3f, Mark());
    // One of the three frames of the delay has passed, so the call is still pending when its owner
    // goes.
    rt.Frame();
    engine::Object::Destroy(owner);
    rt.RunFrames(5);
    EXPECT_TRUE(ranOn.empty());
}

TEST_F(CallAfterTest, DeactivatedOwnerDropsThePendingCallForGood) {
    ZoLib::CallAfter(owner, 0.3f, Mark());
    rt.Frame();
    owner->entik()->SetActive(false);
    rt.Frame();
    // Activating the owner again does not bring the call back, though more than the whole delay
    // passes afterwards.
    owner->entik()->SetActive(true);
    rt.RunFrames(5);
    EXPECT_TRUE(ranOn.empty());
}

TEST_F(CallAfterTest, InactiveOwnerCannotScheduleAndSaysSo) {
    owner->entik()->SetActive(false);
    engine::LogCapture log;
    ZoLib::CallAfter(owner, 0.0f, Mark());
    ZoLib::CallAfter(nullptr, 0.0f, Mark());
    rt.RunFrames(2);
    EXPECT_TRUE(ranOn.empty());
    // One error for the inactive owner and one for the null owner; neither call throws or runs its
    // action.
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_TRUE(log.Contains("CallAfter: no owner"));
}

TEST_F(CallAfterTest, DelayMethodIsTheWaitThenTheAction) {
    // Started before frame 1, a wait of 0.2 s ends on frame 2. The routine is finished in that
    // same frame, which the running count below confirms.
    owner->StartCoroutine(ZoLib::DelayMethod(0.2f, Mark()));
    rt.Frame();
    EXPECT_TRUE(ranOn.empty());
    rt.Frame();
    EXPECT_EQ(ranOn, (std::vector<long long>{2}));
    EXPECT_EQ(rt.runningRoutineCount(), 0u);
}

TEST_F(CallAfterTest, CallsRunInTheOrderTheyFallDue) {
    std::vector<int> order;
    ZoLib::CallAfter(owner, 0.3f, [&] { order.push_back(3); });
    ZoLib::CallAfter(owner, 0.1f, [&] { order.push_back(1); });
    ZoLib::CallAfter(owner, 0.1f, [&] { order.push_back(2); });
    // The call due on frame 3 was made first and still runs last. The two due on frame 1 keep the
    // order in which they were made.
    rt.RunFrames(4);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

}  // namespace
