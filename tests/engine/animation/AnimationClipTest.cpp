/*
 * Feeds small curves and JSON clips through parsing, binding and sampling, and checks the values
 * that arrive on transforms and active flags. A clip comes from text or from a resource name, and
 * is then sampled straight onto a root object or through a ClipBinding that serves several
 * samples. Bad data must still give a usable clip and one logged error, so the log capture has to
 * start before the parse, load or bind it watches.
 */
#include <gtest/gtest.h>

#include "AnimationTestSupport.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipBinding.h"
#include "engine/assets/Resources.h"
#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

using namespace engine;
using namespace engine::testing;

namespace {

class AnimationClipTest : public AnimationFixture {};

TEST(AnimationCurveTest, EvaluatesLinearAndStepCurvesAroundAndBetweenKeys) {
    // Sorted by time these keys rise from 0 to 10 at t = 1 and fall back to 0 at t = 2, so t =
    // 0.25 gives 2.5 and t = 1.5 gives 5.
    AnimationCurve line({{1.0f, 10.0f}, {0.0f, 0.0f}, {2.0f, 0.0f}}, CurveInterpolation::Linear);
    AnimationCurve steps({{0.0f, 1.0f}, {0.5f, 0.0f}, {0.5f, 5.0f}, {1.0f, 2.0f}}, CurveInterpolation::Constant);
    struct Case {
        const AnimationCurve* curve;
        float time;
        float expected;
    } cases[] = {
        {&line, -1.0f, 0.0f},   // before the first key: its value
        {&line, 0.25f, 2.5f},   // keys given out of order are sorted
        {&line, 1.0f, 10.0f},
        {&line, 1.5f, 5.0f},
        {&line, 9.0f, 0.0f},    // after the last key: its value
        {&steps, 0.49f, 1.0f},  // a step holds until the next key
        {&steps, 0.5f, 5.0f},   // two keys at one time: the later one wins from then on
        {&steps, 0.99f, 5.0f},
        {&steps, 1.0f, 2.0f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(c.curve->Evaluate(c.time), c.expected) << "t=" << c.time;
    // A curve without keys evaluates to 0 at the time asked for, and the duration is the time of
    // the last key.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3.0f), 0.0f);
    EXPECT_FLOAT_EQ(line.duration(), 2.0f);
}

TEST_F(AnimationClipTest, SamplingMovesAChildAndTogglesAnActiveFlag) {
    // Paths are relative to the sampled root, with a slash between levels, and the empty path is
    // the root itself. Keys of an active flag may be booleans or numbers, as the final 0 shows.
    auto clip = AnimationClip::Parse(R"({
      "loop": true,
      "curves": [
        {"path": "Eyelid/Upper", "property": "localPosition.y", "keys": [[0, 0], [1, 2]]},
        {"path": "Eyelid/Upper", "property": "localEulerAngles.z", "interpolation": "constant",
         "keys": [[0, 0], [0.5, 90]]},
        {"path": "", "property": "localScale.x", "keys": [[0, 1], [1, 3]]},
        {"path": "Mark", "property": "active", "keys": [[0, false], [0.5, true], [0.75, 0]]}
      ]})", "Blink.anim.json");
    // The text gives no length, so it is taken from the latest key, at 1.
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    EXPECT_TRUE(clip->loop());

    auto* root = Entik::Create("Eye");
    auto* eyelid = Entik::Create("Eyelid", root->transform());
    auto* upper = Entik::Create("Upper", eyelid->transform());
    auto* mark = Entik::Create("Mark", root->transform());
    // Values other than zero on x and z make it visible if sampling y were to overwrite the whole
    // position.
    upper->transform()->set_localPosition({5, 0, 7});

    // A quarter of the way, y is 0.5 of 2 and the scale is 1 + 0.25 * 2 = 1.5, while rotation and
    // flag still hold their first keys.
    clip->SampleAnimation(root, 0.25f);
    EXPECT_FLOAT_EQ(upper->transform()->localPosition().y, 0.5f);
    EXPECT_FLOAT_EQ(upper->transform()->localPosition().x, 5.0f);  // axes the clip does not animate stay
    EXPECT_FLOAT_EQ(upper->transform()->localPosition().z, 7.0f);
    // Angles are compared with a tolerance because reading them back may involve a conversion from
    // a rotation.
    EXPECT_NEAR(upper->transform()->localEulerAngles().z, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(root->transform()->localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(root->transform()->localScale().y, 1.0f);
    EXPECT_FALSE(mark->activeSelf());

    // Past the keys at 0.5 and before the one at 0.75: the rotation has jumped to 90 and the mark
    // is on.
    clip->SampleAnimation(root, 0.6f);
    EXPECT_NEAR(upper->transform()->localEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_TRUE(mark->activeSelf());

    clip->SampleAnimation(root, 0.8f);
    EXPECT_FALSE(mark->activeSelf());

    // The clip is marked as looping, yet sampling does not wrap the time: 5.0 wrapped to a length
    // of 1 would be 0 and give y = 0.
    clip->SampleAnimation(root, 5.0f);  // clamped to the end
    EXPECT_FLOAT_EQ(upper->transform()->localPosition().y, 2.0f);
    EXPECT_FLOAT_EQ(root->transform()->localScale().x, 3.0f);
}

TEST_F(AnimationClipTest, ADestroyedAnimatedChildIsSkippedWhileTheRestStillAnimates) {
    auto clip = AnimationClip::Parse(R"({"curves": [
        {"path": "Gone", "property": "localPosition.x", "keys": [[0, 0], [1, 4]]},
        {"path": "Gone", "property": "active", "keys": [[0, true]]},
        {"path": "Kept", "property": "localPosition.x", "keys": [[0, 0], [1, 4]]}]})",
                                     "Two.anim.json");
    auto* root = Entik::Create("Root");
    auto* gone = Entik::Create("Gone", root->transform());
    auto* kept = Entik::Create("Kept", root->transform());
    // Bound while both children exist, so the binding has to cope with a target that disappears
    // later.
    ClipBinding binding(clip, root->transform(), "test");
    binding.Sample(0.5f);
    EXPECT_FLOAT_EQ(gone->transform()->localPosition().x, 2.0f);

    // Destroyed at once and not at the end of a frame, so the next sample already meets the
    // missing child. Both of its curves, the position and the active flag, have to be skipped.
    Object::DestroyImmediate(gone);
    binding.Sample(0.75f);
    // Three quarters of the way from 0 to 4.
    EXPECT_FLOAT_EQ(kept->transform()->localPosition().x, 3.0f);
}

TEST_F(AnimationClipTest, AMissingPathWarnsOnceWhenBoundAndIsLeftOut) {
    auto clip = AnimationClip::Parse(R"({"curves": [
        {"path": "Nowhere", "property": "localPosition.x", "keys": [[0, 1]]}]})", "Missing.anim.json");
    auto* root = Entik::Create("Root");
    // Started before the binding, so that lines from the bind and from both samples are counted
    // together.
    LogCapture log;
    ClipBinding binding(clip, root->transform(), "Animator on 'Root'");
    binding.Sample(0.0f);
    binding.Sample(0.5f);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("Nowhere"), std::string::npos);
    // The curve's value is 1, so a root still at 0 shows that a path without a match does not fall
    // back to the root.
    EXPECT_EQ(root->transform()->localPosition().x, 0.0f);
}

TEST_F(AnimationClipTest, BadInputGivesOneErrorNamingTheFileAndPlaceAndKeepsTheRest) {
    struct Case {
        std::string text;
        // Part of the line that leads to the fault: a path such as curves[0].keys[1], or a byte
        // position. Bytes count from 0 and columns from 1, so the number in {"length": 1e400}
        // starts at byte 11, column 12.
        const char* place;      // expected in the error line
        // An unknown property drops its curve and keeps the next one. A bad key, interpolation or
        // extra field costs only itself, so the curve stays. An empty key list leaves no curve,
        // and text that cannot be parsed leaves none at all.
        size_t curvesKept;
    } cases[] = {
        {R"({"curves": [{"property": "localPosition.x", "keys": [[0, 1]]}, )", "at byte", 0},
        {R"([1, 2])", "top level", 0},
        {R"({"curves": [{"property": "colour", "keys": [[0, 1]]}, {"property": "localScale.y", "keys": [[0, 1]]}]})",
         "curves[0].property", 1},
        {R"({"curves": [{"property": "localScale.y", "keys": [[0, 1], [2]]}]})", "curves[0].keys[1]", 1},
        {R"({"curves": [{"property": "localScale.y", "keys": []}]})", "curves[0].keys", 0},
        {R"({"curves": [{"property": "localScale.y", "interpolation": "cubic", "keys": [[0, 1]]}]})",
         "curves[0].interpolation", 1},
        {R"({"curves": [{"property": "localScale.y", "keys": [[0, 1]], "intrpolation": "constant"}]})",
         "curves[0].intrpolation", 1},
        {R"({"length": -1, "curves": [{"property": "localScale.y", "keys": [[2, 1]]}]})", "length", 1},
        {R"({"loop": "yes"})", "loop", 0},
        {R"({"length": 1e400})", "at byte 11 (line 1, column 12): number overflow", 0},
        {R"({"curves": )" + std::string(100000, '[') + std::string(100000, ']') + "}", "nested deeper than", 0},
    };
    for (const auto& c : cases) {
        // A new capture per case keeps the errors of one text out of the count for the next.
        LogCapture log;
        auto clip = AnimationClip::Parse(c.text, "Bad.anim.json");
        // Even unreadable text gives a clip and not null, so callers can go on with an empty one.
        ASSERT_TRUE(clip) << c.text;
        auto errors = log.Errors();
        // Exactly one error also means that a fault must not set off further messages, even for
        // 100000 nested brackets.
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_NE(errors[0].find("Bad.anim.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.place), std::string::npos) << errors[0];
        EXPECT_EQ(clip->curves().size(), c.curvesKept) << c.text;
    }
}

TEST_F(AnimationClipTest, LoadsByResourceNameAndABrokenFileGivesOneLineAndAnEmptyClip) {
    assets.Write("resources/Anims/Blink.anim.json",
                 R"({"length": 2, "curves": [{"property": "localPosition.x", "keys": [[0, 0], [1, 1]]}]})");
    assets.Write("resources/Anims/Broken.anim.json", R"({"curves": [)");
    UseAssets();

    // The name leaves out the resources folder and the .anim.json ending; both are added when the
    // file is looked up.
    auto clip = Resources::Load<AnimationClip>("Anims/Blink");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "Anims/Blink");
    EXPECT_FLOAT_EQ(clip->length(), 2.0f);  // an explicit length outlasts the keys
    // A second load of the same name has to give back the clip already loaded.
    EXPECT_EQ(clip, Resources::Load<AnimationClip>("Anims/Blink"));

    LogCapture log;
    // The file ends in the middle of its curve list, so nothing of it can be kept.
    auto broken = Resources::Load<AnimationClip>("Anims/Broken");
    ASSERT_TRUE(broken);
    EXPECT_TRUE(broken->curves().empty());
    // Checked with ASSERT because the next line reads the first error.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Broken.anim.json"), std::string::npos);
}

}  // namespace
