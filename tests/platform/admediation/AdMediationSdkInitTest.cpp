/*
 * Checks how the SDK starts up: initialisation is requested by a call, completes on a later frame
 * and raises its event once. The fixture subscribes before a test calls InitializeSdk(), then the
 * tests step 0.1 s frames and compare the flags, the start count and the number of events. The
 * last test swaps runtimes to show that this state belongs to the runtime and not to the process.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "platform/admediation/AdMediationSdk.h"

namespace vorro_platform {
namespace {

class AdMediationSdkInitTest : public ::testing::Test {
protected:
    AdMediationSdkInitTest() {
        rt.SetFixedFrameTime(0.1f);
        sdk().SdkInitialized().Add([this] {
            ++raised;
            // Read inside the callback, since a listener may start loading ads at once and needs
            // the flag to be set already.
            initializedWhenRaised = sdk().IsInitialized();
        });
    }
    AdMediationSdk& sdk() { return AdMediationSdk::Current(); }

    engine::Runtime rt;
    int raised = 0;
    bool initializedWhenRaised = false;
};

TEST_F(AdMediationSdkInitTest, InitialisationCompletesOnAFrameAfterTheDelay) {
    sdk().SetSdkKey("test-key");
    sdk().set_initDelaySeconds(0.5f);
    sdk().InitializeSdk();
    EXPECT_FALSE(sdk().IsInitialized());
    EXPECT_TRUE(sdk().isInitializing());
    EXPECT_EQ(sdk().initializationCount(), 1);
    EXPECT_EQ(raised, 0);  // never inside the call itself

    // Four frames stay below the 0.5 s delay. The next two reach 0.6 s, which leaves a frame to
    // spare for rounding in the summed frame times.
    rt.RunFrames(4);  // 0.4 s
    EXPECT_FALSE(sdk().IsInitialized());
    rt.RunFrames(2);
    EXPECT_TRUE(sdk().IsInitialized());
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(initializedWhenRaised);
    EXPECT_EQ(sdk().sdkKey(), "test-key");
}

TEST_F(AdMediationSdkInitTest, ASecondInitialisationStartsNothing) {
    sdk().set_initDelaySeconds(0.0f);
    sdk().InitializeSdk();
    // This call arrives while the first start is pending and the one below after it has completed;
    // neither may raise the count or the event again.
    sdk().InitializeSdk();  // while initialising
    rt.RunFrames(2);
    sdk().InitializeSdk();  // once initialised
    rt.RunFrames(2);
    EXPECT_EQ(sdk().initializationCount(), 1);
    EXPECT_EQ(raised, 1);
}

TEST_F(AdMediationSdkInitTest, ANeverCompletingInitialisationNeverRaises) {
    sdk().set_initNeverCompletes(true);
    sdk().InitializeSdk();
    // 100 frames are 10 s of simulated time.
    rt.RunFrames(100);
    EXPECT_FALSE(sdk().IsInitialized());
    EXPECT_EQ(raised, 0);
    // The setting can be lifted (the service comes back): the pending start then completes.
    sdk().set_initNeverCompletes(false);
    // No further InitializeSdk() call is made; the start requested earlier is still waiting and
    // goes through.
    rt.RunFrames(10);
    EXPECT_TRUE(sdk().IsInitialized());
    EXPECT_EQ(raised, 1);
}

TEST_F(AdMediationSdkInitTest, ConsentFlagsReadBackAsSet) {
    EXPECT_FALSE(sdk().hasUserConsent());
    EXPECT_FALSE(sdk().doNotSell());
    sdk().SetHasUserConsent(true);
    sdk().SetDoNotSell(true);
    EXPECT_TRUE(sdk().hasUserConsent());
    EXPECT_TRUE(sdk().doNotSell());
    // Clearing the flags again shows that the setters store the value given and do not just switch
    // it on.
    sdk().SetHasUserConsent(false);
    sdk().SetDoNotSell(false);
    EXPECT_FALSE(sdk().hasUserConsent());
    EXPECT_FALSE(sdk().doNotSell());
}

TEST(AdMediationSdkRuntime, EachRuntimeHasItsOwnSdk) {
    {
        engine::Runtime rt;
        AdMediationSdk::Current().set_initDelaySeconds(0);
        AdMediationSdk::Current().InitializeSdk();
        rt.RunFrames(2);
        EXPECT_TRUE(AdMediationSdk::Current().IsInitialized());
    }
    // The first runtime was destroyed at the end of the block, along with its initialised SDK.
    // Current() now gives the SDK of this runtime, with nothing carried over.
    engine::Runtime fresh;
    EXPECT_FALSE(AdMediationSdk::Current().IsInitialized());
    EXPECT_EQ(AdMediationSdk::Current().initializationCount(), 0);
}

}  // namespace
}  // namespace vorro_platform
