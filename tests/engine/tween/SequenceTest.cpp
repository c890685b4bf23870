/*
 * Builds sequences of tweens, pauses and callbacks, moves the runtime's clock forward and checks
 * the animated values and the order of callbacks. A sequence is filled before it first plays; from
 * then on it drives its members, so time, delay, easing and killing act through the sequence. Most
 * tests use linear tweens on local floats, which makes each expected value a simple share of the
 * elapsed time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "TweenTestSupport.h"

using namespace engine;
using engine::testing::TweenTest;

namespace {

// Three floats the sequences below animate.
struct Values {
    float x = 0, y = 0, z = 0;
};

// The lambdas hold a reference to the field, so the field must outlive the tween. With linear
// easing, 0.2 s of a 0.5 s tween from 0 to 1 gives 0.4.
Tween Linear(float& field, float to, float duration) {
    return DoFloat([&field] { return field; }, [&field](float v) { field = v; }, to, duration).SetEase(Ease::Linear);
}

class SequenceTimelineTest : public TweenTest {
protected:
    // x: 0→1 over [0, 1]; y: 0→1 over [0, 0.5] (joined); z: 0→1 over [0.2, 0.4] (inserted);
    // a pause to 1.5, a callback at 1.5, then x: 1→0 over [1.5, 2.0].
    SequenceTimelineTest() {
        seq = Sequence::Create();
        seq.Append(Linear(v.x, 1.0f, 1.0f))
            .Join(Linear(v.y, 1.0f, 0.5f))
            .Insert(0.2f, Linear(v.z, 1.0f, 0.2f))
            .AppendInterval(0.5f)
            .AppendCallback([this] { calledAt = Time::time(); })
            .Append(Linear(v.x, 0.0f, 0.5f));
    }
    Values v;
    Sequence seq;
    // A negative value means the callback has not run yet.
    float calledAt = -1.0f;
};

struct TimelinePoint {
    float at;
    float x, y, z;
};

class SequenceTimelineValues : public SequenceTimelineTest, public ::testing::WithParamInterface<TimelinePoint> {};

TEST_P(SequenceTimelineValues, ValuesAtTimeFollowTheTimeline) {
    const auto& p = GetParam();
    Advance(p.at);
    EXPECT_NEAR(v.x, p.x, 1e-4f);
    EXPECT_NEAR(v.y, p.y, 1e-4f);
    EXPECT_NEAR(v.z, p.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Timeline, SequenceTimelineValues,
                         ::testing::Values(TimelinePoint{0.1f, 0.1f, 0.2f, 0.0f}, TimelinePoint{0.3f, 0.3f, 0.6f, 0.5f},
                                           TimelinePoint{0.5f, 0.5f, 1.0f, 1.0f}, TimelinePoint{1.0f, 1.0f, 1.0f, 1.0f},
                                           TimelinePoint{1.4f, 1.0f, 1.0f, 1.0f}, TimelinePoint{1.8f, 0.4f, 1.0f, 1.0f},
                                           TimelinePoint{2.5f, 0.0f, 1.0f, 1.0f}));

TEST_F(SequenceTimelineTest, DurationCoversEveryPartAndTheCallbackRunsOnTime) {
    // The joined and inserted tweens end within the first second and add nothing: 1.0 + 0.5 + 0.5
    // = 2.0.
    EXPECT_NEAR(seq.Duration(), 2.0f, 1e-6f);
    Advance(1.4f);
    EXPECT_LT(calledAt, 0.0f);
    Advance(0.1f);
    EXPECT_NEAR(calledAt, 1.5f, 1e-4f);
    Advance(0.6f);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_TRUE(seq.IsComplete());
}

TEST_F(SequenceTimelineTest, JumpingPastSeveralMembersInOneFrameChainsThem) {
    // One long frame: the second x tween must start from where the first one ended.
    rt.time().maximumDeltaTime = 10.0f;
    rt.SetFixedFrameTime(1.8f);
    rt.Frame();
    // The first x tween must be brought to 1 before the second reads its start: 1 - 0.3 / 0.5 =
    // 0.4. A start read as 0 would leave x at 0.
    EXPECT_NEAR(v.x, 0.4f, 1e-4f);
    // The callback is due at 1.5 but sees the time of the frame that ran it, 1.8.
    EXPECT_NEAR(calledAt, 1.8f, 1e-4f);
}

TEST_F(TweenTest, MembersCallbacksComeInTimelineOrderBeforeTheSequences) {
    std::vector<std::string> calls;
    float a = 0, b = 0;
    auto seq = Sequence::Create();
    seq.Append(Linear(a, 1, 0.2f).OnComplete([&] { calls.push_back("a complete"); }))
        .AppendCallback([&] { calls.push_back("callback"); })
        .Append(Linear(b, 1, 0.2f).OnComplete([&] { calls.push_back("b complete"); }))
        .OnComplete([&] { calls.push_back("sequence complete"); })
        .OnKill([&] { calls.push_back("sequence kill"); });
    Advance(1.0f);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"a complete", "callback", "b complete", "sequence complete", "sequence kill"}));
}

TEST_F(TweenTest, PopSequenceGrowsThenSettles) {
    // Scale to 1.2 in 0.2 s, then to 1 in 0.05 s, then the callback.
    rt.SetFixedFrameTime(0.05f);
    Transform* rect = NewTransform("Title");
    rect->set_localScale(Vector3::zero());
    bool done = false;
    auto seq = Sequence::Create();
    seq.Append(DoScale(rect, 1.2f, 0.2f)).Append(DoScale(rect, 1.0f, 0.05f)).AppendCallback([&] { done = true; });
    // Four frames of 0.05 s fill the first 0.2 s exactly, so the peak is visible and the callback
    // has not run. The fifth frame covers the whole second tween.
    rt.RunFrames(4);
    EXPECT_NEAR(rect->localScale().x, 1.2f, 1e-5f);
    EXPECT_FALSE(done);
    rt.RunFrames(1);
    EXPECT_EQ(rect->localScale(), Vector3::one());
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, SequenceDelayAndEaseShapeTheWholeTimeline) {
    float x = 0;
    auto seq = Sequence::Create();
    // The ease bends the sequence's own progress, while the member stays linear. After the 0.5 s
    // delay and half of the 1 s timeline, the progress is 0.5² = 0.25.
    seq.Append(Linear(x, 1.0f, 1.0f)).SetDelay(0.5f).SetEase(Ease::InQuad);
    Advance(0.5f);
    EXPECT_EQ(x, 0.0f);
    Advance(0.5f);
    EXPECT_NEAR(x, 0.25f, 1e-4f);
    Advance(0.5f);
    EXPECT_EQ(x, 1.0f);
}

TEST_F(TweenTest, KilledSequenceRunsNoLaterMember) {
    float x = 0;
    bool called = false;
    auto seq = Sequence::Create();
    seq.Append(Linear(x, 1.0f, 0.5f)).AppendCallback([&] { called = true; });
    Advance(0.2f);
    // A plain Kill leaves x where it was, at 0.2 / 0.5 = 0.4.
    seq.Kill();
    Advance(1.0f);
    EXPECT_NEAR(x, 0.4f, 1e-4f);
    EXPECT_FALSE(called);
}

TEST_F(TweenTest, KilledSequenceCompletingRunsEveryMemberToTheEnd) {
    float x = 0, y = 0;
    std::vector<std::string> calls;
    auto seq = Sequence::Create();
    seq.Append(Linear(x, 1.0f, 0.5f))
        .AppendCallback([&] { calls.push_back("callback"); })
        .Append(Linear(y, 2.0f, 0.5f))
        .OnComplete([&] { calls.push_back("complete"); });
    Advance(0.1f);
    // Completing also covers members that had not started: y goes straight to 2 and the pending
    // callback runs once, before the sequence's own completion.
    seq.Kill(true);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 2.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"callback", "complete"}));
}

TEST_F(TweenTest, MemberTargetDestroyedStopsTheWholeSequenceSilently) {
    Transform* eye = NewTransform("Eye");
    std::vector<std::string> calls;
    auto seq = Sequence::Create();
    seq.Append(DoLocalMove(eye, {1, 0, 0}, 0.5f))
        .AppendCallback([&] { calls.push_back("callback"); })
        .OnComplete([&] { calls.push_back("complete"); })
        .OnKill([&] { calls.push_back("kill"); });
    Advance(0.2f);
    // Losing the target midway ends the sequence without its remaining callback, its completion or
    // even its OnKill.
    Object::DestroyImmediate(eye->entik());
    Advance(1.0f);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, MemberTweensFollowTheSequenceNotTheirOwnClock) {
    float x = 0;
    Tween member = Linear(x, 1.0f, 0.5f);
    auto seq = Sequence::Create();
    seq.AppendInterval(0.5f).Append(member);
    Advance(0.5f);
    EXPECT_EQ(x, 0.0f);  // playing alone it would have finished
    LogCapture log;
    // The call only logs a message; the member still finishes with the sequence below.
    member.Kill();  // members are controlled through their sequence
    EXPECT_TRUE(log.Contains("kill the sequence instead"));
    Advance(0.5f);
    EXPECT_EQ(x, 1.0f);
}

TEST_F(TweenTest, SequencesNestInsideSequences) {
    float x = 0, y = 0;
    auto inner = Sequence::Create();
    inner.Append(Linear(x, 1.0f, 0.2f)).Append(Linear(y, 1.0f, 0.2f));
    auto outer = Sequence::Create();
    outer.AppendInterval(0.3f).Append(inner);
    // The inner sequence starts at 0.3, so at 0.5 its first tween has just ended and its second is
    // at its start.
    Advance(0.5f);
    EXPECT_NEAR(x, 1.0f, 1e-5f);
    EXPECT_EQ(y, 0.0f);
    Advance(0.2f);
    EXPECT_EQ(y, 1.0f);
    EXPECT_FALSE(outer.IsActive());
}

TEST_F(TweenTest, SequenceRefusesChangesOnceItPlays) {
    float x = 0;
    auto seq = Sequence::Create();
    seq.Append(Linear(x, 1.0f, 1.0f));
    Advance(0.1f);
    LogCapture log;
    float y = 0;
    seq.Append(Linear(y, 1.0f, 0.1f));
    EXPECT_TRUE(log.Contains("already playing"));
    // The refused tween adds nothing, so the length is still that of the first one.
    EXPECT_NEAR(seq.Duration(), 1.0f, 1e-6f);
}

TEST_F(TweenTest, StartedTweenCannotJoinASequence) {
    float x = 0;
    Tween running = Linear(x, 1.0f, 1.0f);
    Advance(0.1f);
    LogCapture log;
    auto seq = Sequence::Create();
    // The refused tween keeps its own clock, and the sequence stays empty with a duration of 0.
    seq.Append(running);
    EXPECT_TRUE(log.Contains("already started"));
    EXPECT_EQ(seq.Duration(), 0.0f);
    Advance(0.1f);
    EXPECT_NEAR(x, 0.2f, 1e-5f);  // it keeps playing on its own
}

TEST_F(TweenTest, EmptySequenceOfCallbacksRunsThemOnItsFirstFrame) {
    std::vector<int> order;
    auto seq = Sequence::Create();
    seq.AppendCallback([&] { order.push_back(1); }).AppendCallback([&] { order.push_back(2); });
    // Adding a callback never runs it, even though the timeline has no length; both wait for the
    // first frame and then run in the order they were added.
    EXPECT_TRUE(order.empty());
    rt.Frame();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
