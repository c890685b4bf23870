/*
 * Runs coroutines that belong to a component through a Runtime with fixed frames of 0.1 seconds,
 * and checks in which frame a wait resumes. Owner supplies the routines, which leave their traces
 * in its log and resumed fields; a test starts one, steps frames and reads the traces back. Other
 * tests cover what ends or prevents a routine: a destroyed or inactive owner, a stop through the
 * handle, or an exception.
 */
#include <gtest/gtest.h>

#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

struct Owner : Component {
    VORRO_COMPONENT(Owner)
    std::vector<std::string> log;
    // Stays at -1 until a wait has resumed, which no real frame number can be mistaken for.
    long long resumedFrame = -1;
    float resumedTime = -1;

    Routine WaitThenMark(float seconds) {
        co_await WaitForSeconds{seconds};
        resumedFrame = Time::frameCount();
        resumedTime = Time::time();
        log.push_back("done");
    }
    Routine WaitRealtime(float seconds) {
        co_await WaitForSecondsRealtime{seconds};
        resumedTime = Time::unscaledTime();
        log.push_back("done");
    }
    // Needs one frame before it hands its value to the routine that awaits it.
    Task<int> Twice(int n) {
        co_await NextFrame{};
        co_return n * 2;
    }
    Routine Outer() {
        log.push_back("outer start");
        int value = co_await Twice(21);
        log.push_back("got " + std::to_string(value));
        int immediate = co_await Immediate();
        log.push_back("immediate " + std::to_string(immediate));
    }
    // Finishes without suspending, so the awaiting routine carries on within the same frame.
    Task<int> Immediate() { co_return 7; }
    Routine EndOfFrameTwice() {
        co_await WaitForEndOfFrame{};
        log.push_back("eof " + std::to_string(Time::frameCount()));
        co_await WaitForEndOfFrame{};
        log.push_back("eof " + std::to_string(Time::frameCount()));
    }
    // The flag is held by pointer and read whenever the predicate is evaluated, so it must outlive
    // the wait.
    Routine Until(bool* flag) {
        co_await WaitUntil{[flag] { return *flag; }};
        log.push_back("until");
    }
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    RoutineTest() {
        rt.SetFixedFrameTime(0.1f);
        owner = Entik::Create("owner")->AddComponent<Owner>();
    }
    Runtime rt;
    Owner* owner;
};

TEST_F(RoutineTest, ScaledWaitResumesOnTheFirstFrameAtOrPastItsTime) {
    // With frames of 0.1 seconds the time is 0.1, 0.2 and 0.3 after frames 1 to 3, so 0.25 is
    // first passed in frame 3.
    owner->StartCoroutine(owner->WaitThenMark(0.25f));
    rt.RunFrames(2);
    EXPECT_TRUE(owner->log.empty());
    rt.Frame();
    EXPECT_EQ(owner->resumedFrame, 3);
    EXPECT_NEAR(owner->resumedTime, 0.3f, 1e-5);
}

TEST_F(RoutineTest, ScaledWaitStretchesWithTimeScaleButRealtimeDoesNot) {
    // At half speed a frame adds 0.05 seconds of scaled time but still 0.1 of real time. After two
    // frames the realtime wait of 0.2 is over, while the scaled one needs four.
    Time::set_timeScale(0.5f);
    owner->StartCoroutine(owner->WaitThenMark(0.2f));
    auto* other = Entik::Create("other")->AddComponent<Owner>();
    other->StartCoroutine(other->WaitRealtime(0.2f));
    rt.RunFrames(2);
    EXPECT_TRUE(owner->log.empty());
    EXPECT_EQ(other->log.size(), 1u);
    rt.RunFrames(2);
    EXPECT_EQ(owner->log.size(), 1u);
}

TEST_F(RoutineTest, ZeroDelayResumesOnAFollowingFrameNotInsideTheCall) {
    owner->StartCoroutine(owner->WaitThenMark(0.0f));
    EXPECT_TRUE(owner->log.empty());
    rt.Frame();
    EXPECT_EQ(owner->resumedFrame, 1);
}

TEST_F(RoutineTest, StartedInsideAFrameZeroDelayWaitsForTheNextFrame) {
    struct Starter : Owner {
        VORRO_COMPONENT(Starter)
        bool started = false;
        void Update() override {
            if (!started) StartCoroutine(WaitThenMark(0.0f));
            started = true;
        }
    };
    auto* s = Entik::Create("s")->AddComponent<Starter>();
    // Update starts the routine during frame 1. Even a zero delay may not resume later in that
    // same frame, so the mark is made in frame 2.
    rt.Frame();
    EXPECT_TRUE(s->log.empty());
    rt.Frame();
    EXPECT_EQ(s->resumedFrame, 2);
}

TEST_F(RoutineTest, DestroyedOwnerDropsItsRoutineMidWait) {
    owner->StartCoroutine(owner->WaitThenMark(0.15f));
    rt.Frame();
    EXPECT_EQ(rt.runningRoutineCount(), 1u);
    // The time is 0.1 here, so the wait of 0.15 is still pending. The owner is not read again
    // after this; the runtime's own count shows that the routine is gone.
    Object::Destroy(owner->entik());
    rt.RunFrames(3);
    EXPECT_EQ(rt.runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, DeactivatedOwnerDropsItsRoutineAndDisabledOwnerKeepsIt) {
    auto* other = Entik::Create("other")->AddComponent<Owner>();
    owner->StartCoroutine(owner->WaitThenMark(0.15f));
    other->StartCoroutine(other->WaitThenMark(0.15f));
    // Deactivating the entik drops the routine for good, while disabling just the component leaves
    // it running to its end.
    owner->entik()->SetActive(false);
    other->set_enabled(false);
    rt.RunFrames(3);
    EXPECT_TRUE(owner->log.empty());
    EXPECT_EQ(other->log.size(), 1u);
}

TEST_F(RoutineTest, NestedTaskHandsItsValueBack) {
    owner->StartCoroutine(owner->Outer());
    // StartCoroutine runs the body up to its first suspension, so this line is logged before any
    // frame.
    EXPECT_EQ(owner->log, (std::vector<std::string>{"outer start"}));
    // One frame completes Twice, which gives 21 * 2 = 42, and Immediate adds no further wait, so
    // the whole routine ends here.
    rt.Frame();
    EXPECT_EQ(owner->log, (std::vector<std::string>{"outer start", "got 42", "immediate 7"}));
    EXPECT_EQ(rt.runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, EndOfFrameResumesThisFrameThenEachFollowingFrame) {
    // The second wait begins at the end of frame 1 and must not be satisfied by that same end of
    // frame.
    owner->StartCoroutine(owner->EndOfFrameTwice());
    rt.Frame();
    rt.Frame();
    EXPECT_EQ(owner->log, (std::vector<std::string>{"eof 1", "eof 2"}));
}

TEST_F(RoutineTest, StopCoroutineAndPredicateWaits) {
    bool flag = false;
    auto handle = owner->StartCoroutine(owner->Until(&flag));
    rt.Frame();
    EXPECT_TRUE(handle.IsRunning());
    owner->StopCoroutine(handle);
    EXPECT_FALSE(handle.IsRunning());
    // Set after the stop: a routine that was still waiting would now wake up and write to the log.
    flag = true;
    rt.Frame();
    EXPECT_TRUE(owner->log.empty());
    owner->StartCoroutine(owner->Until(&flag));
    rt.Frame();
    EXPECT_EQ(owner->log, (std::vector<std::string>{"until"}));
}

TEST_F(RoutineTest, AnErrorInsideARoutineIsLoggedAndEndsIt) {
    LogCapture capture;
    owner->StartCoroutine(owner->Throws());
    // The first frame resumes the routine, which throws. The exception must not leave RunFrames,
    // so the second frame still runs.
    rt.RunFrames(2);
    EXPECT_TRUE(capture.Contains("boom"));
    EXPECT_EQ(rt.runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveEntikIsRefused) {
    LogCapture capture;
    owner->entik()->SetActive(false);
    auto handle = owner->StartCoroutine(owner->WaitThenMark(0));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(capture.Errors().size(), 1u);
}

}  // namespace
