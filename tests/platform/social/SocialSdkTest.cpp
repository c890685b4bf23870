/*
 * Checks how SocialSdk starts up on a frame loop that each case steps by hand. Init callbacks must
 * arrive from a later frame and never from inside the call, and activation counts only once
 * initialisation has finished. The fixture owns the Runtime, fixes its step at 0.05 s and reaches
 * the SDK through Current(). The cases expect zero counts and switched-off flags at their start,
 * so no state may carry over between them.
 */
#include "platform/social/SocialSdk.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using vorro_platform::SocialSdk;

namespace {

class SocialSdkTest : public ::testing::Test {
protected:
    SocialSdkTest() { rt.SetFixedFrameTime(0.05f); }
    // Must stay above sdk: members are built in declaration order, so the runtime exists when
    // Current() is called.
    engine::Runtime rt;
    SocialSdk& sdk = SocialSdk::Current();
};

TEST_F(SocialSdkTest, InitCompletesOnTheFrameLoopAfterItsDelay) {
    sdk.set_initDelaySeconds(0.2f);
    int calls = 0;
    sdk.Init([&] { ++calls; });
    EXPECT_FALSE(sdk.IsInitialized());
    EXPECT_EQ(calls, 0);  // never inside the call
    // Three frames make 0.15 s, short of the 0.2 s delay; two more make 0.25 s, which clears it
    // without depending on float rounding at exactly four frames.
    rt.RunFrames(3);
    EXPECT_FALSE(sdk.IsInitialized());
    rt.RunFrames(2);
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_EQ(calls, 1);
    rt.RunFrames(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(SocialSdkTest, CallsWhileInitialisingJoinAndLaterCallsRunAtTheNextFrame) {
    std::vector<int> order;
    sdk.Init([&] { order.push_back(1); });
    sdk.Init([&] { order.push_back(2); });
    rt.RunFrames(10);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(sdk.initializationCount(), 1);
    // The SDK is already initialised here, yet the callback still waits for a frame, so the size
    // stays at 2 until rt.Frame().
    sdk.Init([&] { order.push_back(3); });
    EXPECT_EQ(order.size(), 2u);
    rt.Frame();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(sdk.initializationCount(), 1);
}

TEST_F(SocialSdkTest, InitThatNeverCompletesNeverCalls) {
    sdk.set_initNeverCompletes(true);
    bool called = false;
    sdk.Init([&] { called = true; });
    rt.RunFrames(200);
    EXPECT_FALSE(sdk.IsInitialized());
    EXPECT_FALSE(called);
}

TEST_F(SocialSdkTest, KeepsTheSwitchesItIsGiven) {
    EXPECT_FALSE(sdk.autoLogAppEventsEnabled());
    EXPECT_FALSE(sdk.hasDataProcessingOptions());
    sdk.SetAutoLogAppEventsEnabled(true);
    sdk.SetDataProcessingOptions({"LDU"}, 0, 0);
    EXPECT_TRUE(sdk.autoLogAppEventsEnabled());
    EXPECT_EQ(sdk.dataProcessingOptions(), std::vector<std::string>{"LDU"});
    EXPECT_TRUE(sdk.hasDataProcessingOptions());
    sdk.SetDataProcessingOptions({});
    EXPECT_TRUE(sdk.dataProcessingOptions().empty());
}

TEST_F(SocialSdkTest, ActivationIsRefusedBeforeInitialisation) {
    engine::LogCapture log;
    sdk.ActivateApp();
    EXPECT_EQ(sdk.activations(), 0);
    EXPECT_TRUE(log.Contains("before the SDK has initialised"));
    sdk.Init();
    rt.RunFrames(10);
    sdk.ActivateApp();
    EXPECT_EQ(sdk.activations(), 1);
}

}  // namespace
