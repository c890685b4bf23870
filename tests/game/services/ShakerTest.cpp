/*
 * Steps the shakes of Shaker at 0.02 s a frame and measures how far a transform strays from its
 * start, on which axes and for how long. Watch does the stepping and measuring for the axis test;
 * the others run frames directly and question the returned Sequence. Together they cover the three
 * ways a shake ends: by running out, by Kill and by losing its target, plus the call that has no
 * target at all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/services/Shaker.h"

using namespace engine;

namespace {

constexpr float kFrame = 0.02f;

struct Travel {
    // The axes are tracked separately, so the three values may come from different frames.
    Vector3 farthest;  // largest offset from the start seen on each axis
    int framesMoving = 0;
};

class ShakerTest : public ::testing::Test {
protected:
    ShakerTest() { rt.SetFixedFrameTime(kFrame); }

    // Plays the shake frame by frame for `seconds`, recording how far it strays on each axis.
    Travel Watch(Transform* t, Vector3 start, float seconds) {
        Travel travel;
        // The half-second shake comes to 0.5 / 0.02 = 25 frames; the added 0.5 guards against a
        // quotient just under a whole number.
        int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            rt.Frame();
            Vector3 offset = t->localPosition() - start;
            travel.farthest.x = std::max(travel.farthest.x, std::fabs(offset.x));
            travel.farthest.y = std::max(travel.farthest.y, std::fabs(offset.y));
            travel.farthest.z = std::max(travel.farthest.z, std::fabs(offset.z));
            if (offset.magnitude() > 1e-6f) ++travel.framesMoving;
        }
        return travel;
    }

    Runtime rt;
};

TEST_F(ShakerTest, ExecuteShakesOnXAndYOnlyAndExecuteFixYOnXAndZOnly) {
    struct Case {
        const char* name;
        // A plain function pointer lets both variants run through the same checks, which requires
        // their signatures to stay identical.
        Sequence (*shake)(Transform*, float, std::function<void()>);
        bool x, y, z;
    };
    for (const Case& c : {Case{"Execute", &Shaker::Execute, true, true, false},
                          Case{"ExecuteFixY", &Shaker::ExecuteFixY, true, false, true}}) {
        SCOPED_TRACE(c.name);
        auto* e = Entik::Create("Camera");
        Vector3 start{1, 2, -10};
        e->transform()->set_localPosition(start);
        int called = 0;
        Sequence seq = c.shake(e->transform(), 0.2f, [&] { ++called; });
        Travel travel = Watch(e->transform(), start, Shaker::kDuration);
        // Comparing with the flag tests both directions: a shaken axis must pass 0.02, a tenth of
        // the strength, and a fixed one must not.
        EXPECT_EQ(travel.farthest.x > 0.02f, c.x);
        EXPECT_EQ(travel.farthest.y > 0.02f, c.y);
        EXPECT_EQ(travel.farthest.z > 0.02f, c.z);
        // Compared with exact zero, since an axis left out of the shake should never be written
        // with a slightly different value.
        if (!c.y) {
            EXPECT_EQ(travel.farthest.y, 0.0f);
        }
        if (!c.z) {
            EXPECT_EQ(travel.farthest.z, 0.0f);
        }
        // The strength limits the axes one by one, not the length of the offset: 0.2 on two axes
        // at once would be about 0.28 away.
        EXPECT_LE(std::max({travel.farthest.x, travel.farthest.y, travel.farthest.z}),
                  0.2f + 1e-4f);
        // Half a second of movement, then back where it began and done, the callback once.
        EXPECT_GE(travel.framesMoving, 20);
        EXPECT_TRUE(seq.IsComplete());
        EXPECT_LT((e->transform()->localPosition() - start).magnitude(), 1e-5f);
        EXPECT_EQ(called, 1);
        // Removed at once so that the next variant starts without the first one's object in the
        // scene.
        Object::DestroyImmediate(e);
    }
}

TEST_F(ShakerTest, TheShakeLastsHalfASecond) {
    auto* e = Entik::Create("Camera");
    Sequence seq = Shaker::ExecuteFixY(e->transform(), 0.2f, {});
    EXPECT_FLOAT_EQ(seq.Duration(), 0.5f);
    rt.RunFrames(24);  // 0.48 s
    EXPECT_TRUE(seq.IsActive());
    // The 25th frame reaches 0.50 s. The handle still answers after the end, telling a finished
    // shake from one that is merely inactive.
    rt.RunFrames(1);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_TRUE(seq.IsComplete());
}

TEST_F(ShakerTest, TheReturnedSequenceStopsTheShake) {
    auto* e = Entik::Create("Camera");
    int called = 0;
    Sequence seq = Shaker::Execute(e->transform(), 1.0f, [&] { ++called; });
    rt.RunFrames(6);
    // Killed after 6 frames, 0.12 s into the shake. The target stays where it was caught instead
    // of returning to its start, and the callback is not run.
    seq.Kill();
    Vector3 stopped = e->transform()->localPosition();
    // The object was never moved before the shake, so its distance from zero is the shake's own
    // offset; this makes sure it was stopped away from the start.
    EXPECT_GT(stopped.magnitude(), 0.0f);
    rt.RunFrames(30);
    EXPECT_EQ(e->transform()->localPosition(), stopped);
    EXPECT_EQ(called, 0);
}

TEST_F(ShakerTest, ADestroyedTargetEndsTheShakeQuietly) {
    auto* e = Entik::Create("Camera");
    int called = 0;
    Sequence seq = Shaker::Execute(e->transform(), 0.2f, [&] { ++called; });
    rt.RunFrames(3);
    // Destroyed immediately, between two frames, so the next step of the running shake already
    // finds its target gone. The 30 frames after it, 0.6 s, outlast the whole shake.
    Object::DestroyImmediate(e);
    LogCapture capture;
    rt.RunFrames(30);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_TRUE(capture.Errors().empty());
}

TEST_F(ShakerTest, NoTargetShakesNothingButStillCallsBack) {
    LogCapture capture;
    int called = 0;
    Sequence seq = Shaker::Execute(nullptr, 0.2f, [&] { ++called; });
    // The missing target is reported during the call itself, before any frame runs; the callback
    // is looked for two frames later.
    EXPECT_EQ(capture.Errors().size(), 1u);
    rt.RunFrames(2);
    EXPECT_EQ(called, 1);
}

}  // namespace
