/*
 * Tests the Animation component by stepping a real runtime and reading back the transforms and
 * active flags that its clips drive. The fixture writes two clip files to a temporary folder, has
 * the folder scanned and loads both clips. Each test then builds a "Hint" with a child "Hand", or
 * loads one from a scene file, starts or stops playback and runs frames. A frame lasts exactly
 * 0.25 s, so an expected position or scale follows from counting frames and interpolating between
 * the clip's keys.
 */
#include <gtest/gtest.h>

#include "AnimationTestSupport.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/assets/Resources.h"
#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

using namespace engine;
using namespace engine::testing;

namespace {

// A hint with a child "Hand": "Hints/Idle" sways the hand's x over a looping second; "Hints/Appeal"
// grows the hint's scale from 1 to 2 over half a second and shows the hand only from 0.25 s on.
class AnimationTest : public AnimationFixture {
protected:
    AnimationTest() {
        assets.Write("resources/Hints/Idle.anim.json",
                     R"({"loop": true, "curves": [{"path": "Hand", "property": "localPosition.x", "keys": [[0, 0], [1, 1]]}]})");
        // Appeal leaves out "loop", so under WrapMode::Default it runs once; the wrap mode cases
        // depend on that difference from Idle.
        assets.Write("resources/Hints/Appeal.anim.json", R"({"curves": [
            {"property": "localScale.x", "keys": [[0, 1], [0.5, 2]]},
            {"path": "Hand", "property": "active", "keys": [[0, false], [0.25, true]]}]})");
        UseAssets();
        idle = Resources::Load<AnimationClip>("Hints/Idle");
        appeal = Resources::Load<AnimationClip>("Hints/Appeal");
    }

    // Builds a fresh hint and points `hand` at its new child, so after a second call `hand` no
    // longer refers to the first hint's child.
    Animation* Make(bool playAutomatically = true) {
        auto* e = Entik::Create("Hint");
        hand = Entik::Create("Hand", e->transform());
        e->SetActive(false);  // fields first, as a scene file sets them, then enable
        auto* a = e->AddComponent<Animation>();
        // idle is what Play() without a name and automatic playing start; appeal can be reached
        // only by name through the list.
        a->clip = idle;
        a->clips = {idle, appeal};
        a->playAutomatically = playAutomatically;
        e->SetActive(true);
        return a;
    }

    std::shared_ptr<AnimationClip> idle, appeal;
    Entik* hand = nullptr;
};

TEST_F(AnimationTest, PlayAppealPlaysThatClipToItsEndAndKeepsTheLastPose) {
    auto* a = Make();
    EXPECT_TRUE(a->IsPlaying("Idle"));  // played automatically when enabled
    rt.Frame();
    EXPECT_FLOAT_EQ(hand->transform()->localPosition().x, 0.25f);

    ASSERT_TRUE(a->Play("Appeal"));
    EXPECT_TRUE(a->IsPlaying("Appeal"));
    EXPECT_TRUE(a->IsPlaying("Hints/Appeal"));
    EXPECT_FALSE(a->IsPlaying("Idle"));
    rt.Frame();
    // One frame is 0.25 s of Appeal's 0.5 s, so the scale is halfway from 1 to 2. The hand's
    // "active" key at 0.25 s already counts at exactly that time.
    EXPECT_FLOAT_EQ(a->transform()->localScale().x, 1.5f);
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_TRUE(a->Play("Appeal"));  // already playing: carries on rather than rewinding
    rt.Frame();
    EXPECT_FLOAT_EQ(a->transform()->localScale().x, 2.0f);
    EXPECT_FALSE(a->isPlaying());  // a clip that does not loop stops at its end
    rt.Frame();
    EXPECT_FLOAT_EQ(a->transform()->localScale().x, 2.0f);
    EXPECT_FLOAT_EQ(hand->transform()->localPosition().x, 0.25f);  // Idle no longer moves it
}

TEST_F(AnimationTest, AnUnknownClipNameLogsOneErrorAndLeavesThePlayingClip) {
    auto* a = Make();
    LogCapture log;
    EXPECT_FALSE(a->Play("Wave"));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("'Wave'"), std::string::npos);
    EXPECT_NE(log.Errors()[0].find("'Hint'"), std::string::npos);
    EXPECT_TRUE(a->IsPlaying("Idle"));

    // With no default clip, Play() without a name has nothing to start: it returns false and logs
    // an error of its own, counted apart from the first because the log was cleared.
    a->clip = nullptr;
    log.Clear();
    EXPECT_FALSE(a->Play());
    EXPECT_EQ(log.Errors().size(), 1u);
}

// Five frames make 1.25 s, past the end of both clips. Loop and Once override the clip's own flag,
// while Default follows it. Idle has no scale curve, so its cases expect the untouched scale of 1.
TEST_F(AnimationTest, TheWrapModeDecidesWhetherAClipLoops) {
    struct Case {
        WrapMode mode;
        const char* clip;
        bool playingAfter;     // after 1.25 s
        float scaleAfter;
    } cases[] = {
        {WrapMode::Default, "Appeal", false, 2.0f},  // the clip's own flag: once
        {WrapMode::Loop, "Appeal", true, 1.5f},      // 1.25 s wraps to 0.25 s
        {WrapMode::Once, "Idle", false, 1.0f},
        {WrapMode::Default, "Idle", true, 1.0f},
    };
    for (const auto& c : cases) {
        // Automatic playing is off so that the wrap mode is in place before anything starts.
        auto* a = Make(false);
        a->wrapMode = c.mode;
        ASSERT_TRUE(a->Play(c.clip));
        rt.RunFrames(5);
        EXPECT_EQ(a->isPlaying(), c.playingAfter) << c.clip;
        EXPECT_FLOAT_EQ(a->transform()->localScale().x, c.scaleAfter) << c.clip;
        Object::DestroyImmediate(a->entik());
    }
}

TEST_F(AnimationTest, NothingPlaysUntilAskedWhenNotPlayingAutomatically) {
    auto* a = Make(false);
    rt.RunFrames(2);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(hand->transform()->localPosition().x, 0.0f);
    ASSERT_TRUE(a->Play());
    rt.Frame();
    EXPECT_FLOAT_EQ(hand->transform()->localPosition().x, 0.25f);
    // Stop with a name acts only if that clip is the one playing; Stop without a name ends
    // whatever plays and leaves the pose where it was, so x is still 0.25 a frame later.
    a->Stop("Appeal");  // not the one playing
    EXPECT_TRUE(a->isPlaying());
    a->Stop();
    rt.Frame();
    EXPECT_FLOAT_EQ(hand->transform()->localPosition().x, 0.25f);
}

TEST_F(AnimationTest, ADestroyedAnimatedChildIsSkipped) {
    auto* a = Make();
    ASSERT_TRUE(a->Play("Appeal"));
    rt.Frame();
    // The "active" curve loses its target halfway through the clip, yet the scale curve on the
    // hint itself must still reach its last key.
    Object::DestroyImmediate(hand);
    rt.Frame();
    EXPECT_FLOAT_EQ(a->transform()->localScale().x, 2.0f);
}

TEST_F(AnimationTest, ASceneFileNamesTheClipsByResource) {
    assets.Write("scenes/Title.scene.json", R"({"entiks": [{"name": "Hint",
        "components": [{"type": "Animation", "clip": "Hints/Idle", "clips": ["Hints/Idle", "Hints/Appeal"],
                        "playAutomatically": false, "wrapMode": "Loop"}],
        "children": [{"name": "Hand"}]}]})");
    UseAssets();  // rescans the folder (and empties the asset cache)
    LogCapture log;
    ASSERT_TRUE(rt.LoadSceneNow("Title"));
    // The message indexes the error list, which is fine because gtest evaluates the streamed part
    // only when the check fails, that is when there is at least one error.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
    auto* a = Entik::Find("Hint")->GetComponent<Animation>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->wrapMode, WrapMode::Loop);
    EXPECT_FALSE(a->isPlaying());
    ASSERT_NE(a->GetClip("Appeal"), nullptr);
    // The clip is found by the last part of its resource path, but its name stays the whole path.
    EXPECT_EQ(a->GetClip("Appeal")->name(), "Hints/Appeal");
    EXPECT_TRUE(a->Play("Appeal"));
    rt.RunFrames(3);
    EXPECT_FLOAT_EQ(a->transform()->localScale().x, 1.5f);  // 0.75 s of a looping half second
}

}  // namespace
