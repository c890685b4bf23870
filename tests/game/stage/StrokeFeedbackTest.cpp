// What a player sees, hears and feels of a refused touch and of drawing: the fading mark at the
// refused point, the paused stroke's pulsing end, the blocked sound and haptic tick, the pencil
// loop while a line grows, and the miss sound. None of it changes what a stroke accepts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "StageSceneFixture.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/EntikFile.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "game/services/SoundManager.h"
#include "game/services/VibeHelper.h"
#include "game/stage/DrawPoint.h"
#include "game/stage/RefusedMark.h"
#include "platform/haptics/HapticManager.h"

using namespace engine;
using App::Core::Define;
using App::Vorro::Line;
using App::Vorro::RefusedMark;
using ZoLib::SoundManager;

namespace {

constexpr int kEffectCount = 8;  // every kSe value
// Each effect clip holds a constant level of its own bit (1/512, 2/512, ...), the pencil loop
// 256/512: one mixed sample tells which of them are sounding.
constexpr float kLevelUnit = 1.0f / 512.0f;
constexpr int kPencilBit = 256;

int Bit(Define::kSe se) { return 1 << static_cast<int>(se); }

class StrokeFeedbackTest : public vorro_test::StageSceneFixture {
protected:
    StrokeFeedbackTest() {
        HapticPlugin::HapticManager::ClearRequests();
        ZoLib::VibeHelper::I()->Setup(true);
    }

    // A sound manager as the root scene holds one, over clips whose levels name them.
    void AddSoundManager(bool soundOn = true) {
        auto& assets = world.rt.Module<AssetDatabase>();
        nlohmann::json clips = nlohmann::json::array();
        for (int i = 0; i < kEffectCount; ++i) {
            std::string name = "FeedbackTest/Se" + std::to_string(i);
            assets.AddAsset(name, AudioClip::Create(name, std::vector<float>(48000 * 3, kLevelUnit * (1 << i)), 1, 48000));
            clips.push_back(name);
        }
        assets.AddAsset("FeedbackTest/Pencil",
                        AudioClip::Create("Pencil", std::vector<float>(4800, kLevelUnit * kPencilBit), 1, 48000));
        auto doc = nlohmann::json::parse(R"({"name": "Sound", "components": [
            {"type": "SoundManager", "_mSeSource": {"ref": "se"}, "_mDrawSource": {"ref": "draw"}}],
            "children": [{"name": "Se", "id": "se", "components": [{"type": "AudioSource", "playOnAwake": false}]},
                         {"name": "Draw", "id": "draw", "components": [{"type": "AudioSource", "playOnAwake": false,
                                                                       "loop": true, "clip": "FeedbackTest/Pencil"}]}]})");
        doc["components"][0]["_mClipSoundEffects"] = clips;
        prefab = ReadPrefabJson(doc, "sound manager");
        Instantiate(prefab.get());
        ASSERT_NE(SoundManager::I(), nullptr);
        SoundManager::I()->Setup(soundOn);
    }
    // The bits of what sounds now (effects by kSe, the pencil as kPencilBit).
    int Sounding() {
        float out[2] = {0, 0};
        world.rt.Module<AudioSystem>().mixer().Mix(out, 1);
        return static_cast<int>(std::lround(out[0] / kLevelUnit));
    }
    int LightTicks() const {
        int n = 0;
        for (const auto& r : HapticPlugin::HapticManager::Requests())
            n += r.kind == HapticPlugin::HapticRequest::Kind::Impact &&
                 r.feedback == static_cast<int32_t>(HapticPlugin::ImpactFeedback::Light);
        return n;
    }
    std::vector<RefusedMark*> Marks() const { return Entik::FindObjectsOfType<RefusedMark>(); }
    // Where a world point shows on the screen.
    Vector2 OnScreen(Vector3 p) const { return Camera::main()->WorldToScreenPoint(p).xy(); }
    bool BallsHeld() {
        for (auto* b : Balls())
            if (!b->GetComponent<Rigidbody2D>()->isKinematic()) return false;
        return true;
    }

    std::unique_ptr<Entik> prefab;
};

TEST_F(StrokeFeedbackTest, ATouchStartedOnABallLeavesAFadingMarkThereWithTheBlockedSoundAndATick) {
    Play();
    AddSoundManager();
    Vector3 onBall = Balls()[0]->transform()->position() + Vector3{0.2f, -0.1f, 0};
    long long f = Next();
    script->MouseDown(f, Screen(onBall));
    RunUntil(f);
    // Refused as before: nothing drawn, the balls still held.
    for (auto* line : Entik::FindObjectsOfType<Line>()) EXPECT_TRUE(line->Points().empty());
    EXPECT_TRUE(BallsHeld());
    auto marks = Marks();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_LT((OnScreen(marks[0]->transform()->position()) - Screen(onBall)).magnitude(), 1.0f);
    EXPECT_EQ(Sounding(), Bit(Define::kSe::Blocked));
    EXPECT_EQ(LightTicks(), 1);

    // It fades, then goes, within its 0.3 s; the finger held on the ball adds nothing.
    float opacity = marks[0]->Opacity();
    script->MouseMove(f + 1, Screen(onBall + Vector3{0.1f, 0, 0}));
    RunSeconds(0.15f);
    ASSERT_EQ(Marks().size(), 1u);
    EXPECT_LT(marks[0]->Opacity(), opacity);
    EXPECT_GT(marks[0]->Opacity(), 0.0f);
    RunSeconds(0.2f);
    EXPECT_TRUE(Marks().empty());
    EXPECT_EQ(LightTicks(), 1);
    script->MouseUp(Next(), Screen(onBall));
    RunUntil(Next() + 1);
    EXPECT_TRUE(Entik::FindObjectsOfType<App::Vorro::DrawPoint>().empty());
    EXPECT_TRUE(BallsHeld());
}

TEST_F(StrokeFeedbackTest, AStrokeRunIntoABallIsMarkedOnceAtItsEdgeAndItsEndPulsesUntilItResumes) {
    Play();
    AddSoundManager();
    auto* ball = Balls()[0];
    Vector3 c = ball->transform()->position();
    // From the left into the ball and on through it: one pause, one mark.
    RunUntil(Stroke(Segment(c + Vector3{-1.5f, 0, 0}, c + Vector3{0.3f, 0, 0}), false));
    Line* line = stage()->currentLine();
    ASSERT_NE(line, nullptr);
    auto points = line->Points();
    EXPECT_LT(points.back().x, c.x - 0.5f);  // the stroke stopped at the ball's edge, as ever
    auto marks = Marks();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(LightTicks(), 1);
    // At the edge the stroke met, seen through the camera: half a ball from its centre.
    Vector3 edge{c.x - 0.5f, c.y, 0};
    EXPECT_LT((OnScreen(marks[0]->transform()->position()) - OnScreen(edge)).magnitude(), 0.06f * 88.0f);
    auto* pulse = stage()->pauseMarker();
    ASSERT_NE(pulse, nullptr);
    EXPECT_LT((OnScreen(pulse->transform()->position()) - OnScreen(points.back())).magnitude(), 1.0f);
    // It beats while the stroke waits.
    float first = pulse->transform()->localScale().x;
    RunSeconds(0.2f);
    ASSERT_EQ(stage()->pauseMarker(), pulse);
    EXPECT_NE(pulse->transform()->localScale().x, first);

    // Back next to the pause point: drawing resumes and the pulse goes.
    long long f = Next();
    Vector3 back = points.back() + Vector3{-0.05f, 0.2f, 0};
    script->MouseMove(f, Screen(back));
    RunUntil(f);
    EXPECT_EQ(line->Points().size(), points.size() + 1);
    EXPECT_EQ(stage()->pauseMarker(), nullptr);
    // Into the ball again: a second pause, a second mark and tick.
    script->MouseMove(f + 1, Screen(c));
    RunUntil(f + 1);
    EXPECT_EQ(LightTicks(), 2);
    EXPECT_NE(stage()->pauseMarker(), nullptr);
    script->MouseUp(f + 2, Screen(c));
    RunUntil(f + 3);
    EXPECT_EQ(stage()->pauseMarker(), nullptr);
    EXPECT_NE(line->body(), nullptr);
}

TEST_F(StrokeFeedbackTest, WithSoundAndVibrationOffARefusalIsSeenButNeitherHeardNorFelt) {
    Play();
    AddSoundManager(/*soundOn=*/false);
    ZoLib::VibeHelper::SetEnable(false);
    Vector3 onBall = Balls()[0]->transform()->position();
    long long f = Next();
    script->MouseDown(f, Screen(onBall));
    script->MouseUp(f + 1, Screen(onBall));
    RunUntil(f);
    EXPECT_EQ(Marks().size(), 1u);
    EXPECT_EQ(Sounding(), 0);
    EXPECT_EQ(LightTicks(), 0);
}

TEST_F(StrokeFeedbackTest, ThePencilSoundsWhileTheLineGrowsAndStopsWhenItRestsPausesOrEnds) {
    Play();
    AddSoundManager();
    Vector3 start{-2.5f, 3.5f, 0};
    long long f = Next();
    script->MouseDown(f, Screen(start));
    RunUntil(f);
    EXPECT_EQ(Sounding(), 0);  // one point is no line yet
    script->MouseMove(f + 1, Screen(start + Vector3{0.3f, 0, 0}));
    script->MouseMove(f + 2, Screen(start + Vector3{0.6f, 0, 0}));
    RunUntil(f + 2);
    EXPECT_EQ(Sounding(), kPencilBit);
    // The finger rests: the pencil falls silent, and starts again with the next point.
    RunSeconds(0.25f);
    EXPECT_EQ(Sounding(), 0);
    f = Next();
    script->MouseMove(f, Screen(start + Vector3{0.9f, 0, 0}));
    RunUntil(f);
    EXPECT_EQ(Sounding(), kPencilBit);
    // Into a ball: the stroke pauses and the pencil stops (the blocked sound plays instead).
    script->MouseMove(f + 1, Screen(Balls()[0]->transform()->position()));
    RunUntil(f + 1);
    EXPECT_EQ(Sounding(), Bit(Define::kSe::Blocked));
    // Resumed next to the pause, then lifted: sounding, then silent.
    auto points = stage()->currentLine()->Points();
    script->MouseMove(f + 2, Screen(points.back() + Vector3{0, 0.2f, 0}));
    RunUntil(f + 2);
    EXPECT_EQ(Sounding() & kPencilBit, kPencilBit);
    script->MouseUp(f + 3, Screen(points.back() + Vector3{0, 0.2f, 0}));
    RunUntil(f + 3);
    EXPECT_EQ(Sounding() & kPencilBit, 0);
}

TEST_F(StrokeFeedbackTest, ThePencilStopsWhenSoundIsSwitchedOffOrPlayEndsMidStroke) {
    struct Case {
        const char* what;
        std::function<void()> interrupt;
    };
    const Case cases[] = {
        {"sound off", [] { SoundManager::SetEnable(false); }},
        {"a merge", [this] { Balls()[0]->DelegateOnCombine(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Play();
        AddSoundManager();
        RunUntil(Stroke(Segment({-2.5f, 3.5f, 0}, {-1.0f, 3.5f, 0}), false));
        ASSERT_EQ(Sounding(), kPencilBit);
        c.interrupt();
        world.rt.Frame();
        EXPECT_EQ(Sounding() & kPencilBit, 0);  // a merge sounds its own chime
        // The finger goes on drawing past the interruption: still silent.
        long long f = Next();
        script->MouseMove(f, Screen({-0.6f, 3.5f, 0}));
        script->MouseMove(f + 1, Screen({-0.2f, 3.5f, 0}));
        script->MouseUp(f + 2, Screen({-0.2f, 3.5f, 0}));
        RunUntil(f + 2);
        EXPECT_EQ(Sounding() & kPencilBit, 0);
        Object::DestroyImmediate(SoundManager::I()->entik());
    }
}

TEST_F(StrokeFeedbackTest, ALostTryPlaysTheMissSoundOnceBeforeTheReplay) {
    Play();
    AddSoundManager();
    stage()->DelegateOnMiss();
    EXPECT_EQ(Status(), kInGameStatus::WillGameOver);
    EXPECT_EQ(Sounding(), Bit(Define::kSe::Miss));
    stage()->DelegateOnMiss();  // a second ball lost in the same try: the try is lost once
    EXPECT_EQ(Sounding(), Bit(Define::kSe::Miss));
}

}  // namespace
