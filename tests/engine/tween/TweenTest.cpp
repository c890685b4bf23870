/*
 * Runs tweens through a stepped runtime and checks the values they write, the order of their
 * callbacks and the ways they end. A test starts a tween with one of the Do functions, chains
 * settings on the returned handle, then calls Advance, which turns seconds into whole 0.1 s
 * frames. Setters and callbacks write into locals of the test, so the checks read plain variables
 * once the frames have run. A tween first moves on the frame after its creation, so three frames
 * after the call mean three steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "TweenTestSupport.h"

using namespace engine;
using engine::testing::TweenTest;

namespace {

// A component target, reached through a raw pointer. Its life is tied to its entik, which lets the
// link test destroy it under a running tween.
struct Graphic : Component {
    VORRO_COMPONENT(Graphic)
    Color tint = Color::white();
    Color color() const { return tint; }
    void set_color(Color c) { tint = c; }
};

// Not a component but a plain object held by shared_ptr. It offers the same color and set_color
// pair as Graphic, which is what lets a colour tween work on it.
struct MaterialLike {
    Color value = Color::red();
    Color color() const { return value; }
    void set_color(Color c) { value = c; }
};

// ---------------------------------------------------------------------------------------------
// Values over time

struct ValueCase {
    Ease ease;
    float at;        // seconds after the tween's first frame
    float expected;  // of a tween from 0 to 10 over 1 s
};

class TweenValueTest : public TweenTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(TweenValueTest, ValueAtTimeFollowsTheEase) {
    const auto& c = GetParam();
    float value = 0.0f;
    DoFloat([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f).SetEase(c.ease);
    // The step count is rounded: 0.3 s becomes three frames, and 2 s becomes twenty, well past the
    // 1 s duration.
    Advance(c.at);
    EXPECT_NEAR(value, c.expected, 1e-4f);
}

// The expected values are the ease curve at that time, times 10. OutQuad at half time is 1 - 0.5 *
// 0.5 = 0.75, so 7.5, and InCubic is 0.5 cubed, so 1.25. OutBack runs past its goal before it
// settles, hence a value above 10. The OutElastic case looks after the end, where the value must
// rest on the goal.
INSTANTIATE_TEST_SUITE_P(Eases, TweenValueTest,
                         ::testing::Values(ValueCase{Ease::Linear, 0.3f, 3.0f}, ValueCase{Ease::Linear, 1.0f, 10.0f},
                                           ValueCase{Ease::OutQuad, 0.5f, 7.5f}, ValueCase{Ease::InQuad, 0.5f, 2.5f},
                                           ValueCase{Ease::InCubic, 0.5f, 1.25f},
                                           ValueCase{Ease::InOutSine, 0.5f, 5.0f},
                                           ValueCase{Ease::OutBack, 0.5f, 10.876975f},
                                           ValueCase{Ease::OutBounce, 0.5f, 7.65625f},
                                           ValueCase{Ease::OutElastic, 2.0f, 10.0f}));

TEST_F(TweenTest, WithoutAnEaseATweenUsesOutQuad) {
    float value = 0.0f;
    DoFloat([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
    Advance(0.5f);
    // The default curve gives 1 - 0.5 * 0.5 = 0.75 at half time, where Linear would give 0.5.
    EXPECT_NEAR(value, 0.75f, 1e-5f);
}

TEST_F(TweenTest, TweenFirstAdvancesOnTheFrameAfterItsCreation) {
    rt.Frame();
    float value = 0.0f;
    // A duration of 0.3 s is three frames. The value stays at 0 until the next frame, then goes to
    // 1/3, 2/3 and 1.
    auto t = DoFloat([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.3f).SetEase(Ease::Linear);
    EXPECT_EQ(value, 0.0f);
    rt.Frame();
    EXPECT_NEAR(value, 1.0f / 3.0f, 1e-5f);
    rt.Frame();
    EXPECT_TRUE(t.IsActive());
    rt.Frame();
    // Compared exactly, since the last step must land on the goal itself and not on a sum of
    // rounded frame times. The handle then reports complete but no longer active.
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    float value = 0.0f;
    DoFloat([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Advance(0.3f);
    EXPECT_EQ(value, 0.0f);
    // The start value is picked up after 0.5 s of delay, so the tween runs from 4 to 10 and not
    // from 0. Half a second later it is at 4 + 6 * 0.5 = 7.
    value = 4.0f;  // changed while the tween waits
    Advance(0.2f);
    EXPECT_NEAR(value, 4.0f, 1e-5f);
    Advance(0.5f);
    EXPECT_NEAR(value, 7.0f, 1e-4f);
    Advance(0.5f);
    EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenTest, ScaledTimeStopsAtTimeScaleZeroUnscaledTimeGoesOn) {
    float scaled = 0.0f, unscaled = 0.0f;
    DoValue(0.0f, 1.0f, 1.0f, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
    DoValue(0.0f, 1.0f, 1.0f, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUnscaled();
    Time::set_timeScale(0.5f);
    // Advance counts frames and takes no notice of the time scale: 0.4 s is four frames, worth 0.2
    // s of scaled time at a scale of 0.5.
    Advance(0.4f);
    EXPECT_NEAR(scaled, 0.2f, 1e-5f);
    EXPECT_NEAR(unscaled, 0.4f, 1e-5f);
    Time::set_timeScale(0.0f);
    Advance(0.4f);
    EXPECT_NEAR(scaled, 0.2f, 1e-5f);
    EXPECT_NEAR(unscaled, 0.8f, 1e-5f);
}

// ---------------------------------------------------------------------------------------------
// Callbacks and kill

TEST_F(TweenTest, CallbacksRunUpdateEachStepThenCompleteThenKill) {
    std::vector<std::string> calls;
    float value = 0.0f;
    DoValue(0.0f, 1.0f, 0.2f, [&](float v) { value = v; })
        .OnUpdate([&] { calls.push_back("update " + std::to_string(value).substr(0, 3)); })
        .OnComplete([&] { calls.push_back("complete"); })
        .OnKill([&] { calls.push_back("kill"); });
    // At 0.1 s of 0.2 s the default ease gives 0.75, which the three-character cut turns into
    // "0.7". The update text already holds the new value, so the setter runs before OnUpdate. The
    // three frames left after the end must add no calls.
    Advance(0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"update 0.7", "update 1.0", "complete", "kill"}));
}

TEST_F(TweenTest, KillWithoutCompletingLeavesTheValueAndSkipsComplete) {
    std::vector<std::string> calls;
    float value = 0.0f;
    auto t = DoValue(0.0f, 1.0f, 1.0f, [&](float v) { value = v; })
                 .SetEase(Ease::Linear)
                 .OnComplete([&] { calls.push_back("complete"); })
                 .OnKill([&] { calls.push_back("kill"); });
    Advance(0.4f);
    // Kill without an argument freezes the value where it is. The ten frames that follow would
    // finish the tween if it were still alive.
    t.Kill();
    Advance(1.0f);
    EXPECT_NEAR(value, 0.4f, 1e-5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"kill"}));
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsComplete());
}

TEST_F(TweenTest, KillCompletingJumpsToTheEndAndRunsComplete) {
    std::vector<std::string> calls;
    Transform* target = NewTransform();
    auto t = DoLocalMove(target, {4, 0, 0}, 1.0f)
                 .OnComplete([&] { calls.push_back("complete"); })
                 .OnKill([&] { calls.push_back("kill"); });
    Advance(0.2f);
    t.Kill(true);
    EXPECT_EQ(target->localPosition(), Vector3(4, 0, 0));
    // A second kill of a finished tween must change nothing, so each callback appears once in the
    // list.
    t.Kill(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"complete", "kill"}));
}

TEST_F(TweenTest, KillingFromInsideItsOwnCallbackStopsIt) {
    int updates = 0;
    // Declared before the tween starts because the callback captures it by reference. The handle
    // is assigned by the time OnUpdate first runs, a frame later.
    Tween t;
    t = DoValue(0.0f, 1.0f, 1.0f, [](float) {}).OnUpdate([&] {
        if (++updates == 2) t.Kill(true);
    });
    Advance(1.0f);
    // The jump to the end made by Kill(true) must not call OnUpdate again, or the count would
    // reach 3.
    EXPECT_EQ(updates, 2);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, CallbackMayStartAnotherTweenOnTheSameTarget) {
    Transform* target = NewTransform();
    DoLocalMove(target, {1, 0, 0}, 0.2f).SetEase(Ease::Linear).OnComplete([target] {
        DoLocalMove(target, {1, 2, 0}, 0.2f).SetEase(Ease::Linear);
    });
    // The first move ends on frame 2 and its callback starts the second, which first steps on
    // frame 3. That step covers half of 0.2 s, so y is 1 of 2.
    Advance(0.3f);
    EXPECT_NEAR(target->localPosition().y, 1.0f, 1e-5f);
    Advance(0.1f);
    EXPECT_EQ(target->localPosition(), Vector3(1, 2, 0));
    EXPECT_EQ(TweenManager::Get().playingCount(), 0u);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
    Transform* a = NewTransform("A");
    Transform* b = NewTransform("B");
    DoLocalMove(a, {1, 0, 0}, 1.0f);
    DoScale(a, 2.0f, 1.0f);
    DoLocalMove(b, {1, 0, 0}, 1.0f);
    // The call returns how many tweens it stopped, here the move and the scale. No frame has run
    // yet, so the first target keeps its starting position.
    EXPECT_EQ(TweenManager::Get().Kill(a), 2);
    Advance(1.0f);
    EXPECT_EQ(a->localPosition(), Vector3::zero());
    EXPECT_EQ(b->localPosition(), Vector3(1, 0, 0));
}

// ---------------------------------------------------------------------------------------------
// Targets

TEST_F(TweenTest, DestroyedTargetStopsTheTweenSilently) {
    Transform* target = NewTransform();
    std::vector<std::string> calls;
    auto t = DoMove(target, {5, 0, 0}, 1.0f)
                 .OnUpdate([&] { calls.push_back("update"); })
                 .OnComplete([&] { calls.push_back("complete"); })
                 .OnKill([&] { calls.push_back("kill"); });
    Advance(0.2f);
    Object::Destroy(target->entik());  // takes effect at the end of the next frame
    Advance(1.0f);
    // Two updates come from the first 0.2 s and the third from the frame in which the destroy is
    // still pending. Neither OnComplete nor OnKill runs when the target goes away.
    EXPECT_EQ(calls, (std::vector<std::string>{"update", "update", "update"}));
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(TweenManager::Get().playingCount(), 0u);
}

TEST_F(TweenTest, LinkedOwnerDestroyedStopsAValueTween) {
    auto* owner = Entik::Create("Owner")->AddComponent<Graphic>();
    int steps = 0;
    // A value tween has no target of its own to watch, so SetLink names the object whose end stops
    // it.
    DoValue(0.0f, 1.0f, 1.0f, [&](float) { ++steps; }).SetLink(owner);
    Advance(0.3f);
    Object::DestroyImmediate(owner);
    Advance(1.0f);
    EXPECT_EQ(steps, 3);
}

TEST_F(TweenTest, NullTargetLogsAndGivesAnEmptyHandle) {
    LogCapture log;
    // Chaining on the empty handle must work, so a caller need not test the result before adding
    // settings or callbacks.
    auto t = DoMove(nullptr, {1, 1, 1}, 1.0f).OnComplete([] { FAIL() << "an empty handle runs nothing"; });
    Advance(1.5f);
    EXPECT_FALSE(t.valid());
    EXPECT_TRUE(log.Contains("DoMove: no target"));
}

TEST_F(TweenTest, WorldMoveAccountsForTheParent) {
    Transform* parent = NewTransform("Parent");
    parent->set_position({10, 0, 0});
    Transform* child = Entik::Create("Child", parent)->transform();
    // The parent grows while the child moves; each step places the child in world space anew.
    DoScale(parent, 3.0f, 0.5f);
    DoMove(child, {12, 4, 0}, 0.5f);
    // Both tweens end together. With the parent at x 10 and scale 3, the child needs the local
    // position (2/3, 4/3, 0) to stand at (12, 4, 0) in the world.
    Advance(0.5f);
    EXPECT_NEAR(child->position().x, 12.0f, 1e-4f);
    EXPECT_NEAR(child->position().y, 4.0f, 1e-4f);
    EXPECT_EQ(parent->localScale(), Vector3(3, 3, 3));
}

TEST_F(TweenTest, RotationTakesTheShortestTurn) {
    Transform* target = NewTransform();
    target->set_localEulerAngles({0, 0, 10});
    DoLocalRotate(target, Vector3{0, 0, 350}, 1.0f).SetEase(Ease::Linear);
    Advance(0.5f);
    // Halfway along the 20° turn through 0°, not the 340° turn through 180°.
    EXPECT_LT(Quaternion::Angle(target->localRotation(), Quaternion::identity()), 0.01f);
    Advance(0.5f);
    EXPECT_LT(Quaternion::Angle(target->localRotation(), Quaternion::Euler(0, 0, 350)), 0.01f);
}

TEST_F(TweenTest, WorldRotationTweenReachesTheWorldOrientation) {
    Transform* parent = NewTransform("Parent");
    parent->set_rotation(Quaternion::Euler(0, 90, 0));
    Transform* child = Entik::Create("Child", parent)->transform();
    Quaternion goal = Quaternion::Euler(30, 0, 0);
    // The parent is turned by 90°, so the child's local rotation has to cancel that turn; writing
    // the goal as a local rotation would miss it.
    DoRotate(child, goal, 0.4f);
    Advance(0.4f);
    EXPECT_LT(Quaternion::Angle(child->rotation(), goal), 0.01f);
}

TEST_F(TweenTest, ColourAndFadeWorkOnAnythingWithAColour) {
    auto* image = Entik::Create("Image")->AddComponent<Graphic>();
    image->tint = Color(0.2f, 0.4f, 0.6f, 1.0f);
    DoFade(image, 0.0f, 1.0f).SetEase(Ease::Linear);
    auto material = std::make_shared<MaterialLike>();
    DoColor(material, Color::blue(), 1.0f).SetEase(Ease::Linear);
    // Both tweens are linear, so half time means half way: alpha goes from 1 to 0.5, and red to
    // blue gives 0.5 in both channels.
    Advance(0.5f);
    EXPECT_NEAR(image->tint.a, 0.5f, 1e-5f);
    EXPECT_EQ(image->tint.r, 0.2f);  // only the alpha moves
    EXPECT_NEAR(material->value.r, 0.5f, 1e-5f);
    EXPECT_NEAR(material->value.b, 0.5f, 1e-5f);
}

TEST_F(TweenTest, ReleasedAssetStopsItsColourTween) {
    auto material = std::make_shared<MaterialLike>();
    int completes = 0;
    DoColor(material, Color::blue(), 1.0f).OnComplete([&] { ++completes; });
    Advance(0.3f);
    // This drops the test's own reference. A tween that kept the object alive would run to its end
    // and raise the count of completions.
    material.reset();
    Advance(1.0f);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(TweenManager::Get().playingCount(), 0u);
}

}  // namespace
