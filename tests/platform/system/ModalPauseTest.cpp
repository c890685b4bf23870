/*
 * Checks that holds taken under different keys act as one pause of game time and sound. The first
 * hold stops both, and they resume only when the last key is released. The time scale that then
 * applies is the one from before the pause, unless the game set another meanwhile.
 */
#include "platform/system/ModalPause.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace vorro_platform {
namespace {

class ModalPauseTest : public ::testing::Test {
protected:
    ModalPauseTest() {
        rt.SetFixedFrameTime(0.1f);
        rt.Module<engine::AudioSystem>().OpenDevice(engine::AudioDeviceKind::Null);
        // Half speed tells a restored scale apart from a plain reset to 1.
        engine::Time::set_timeScale(0.5f);
    }
    bool MixerPaused() { return rt.Module<engine::AudioSystem>().mixer().paused(); }

    engine::Runtime rt;
    const int ad = 0, review = 0;  // two keys: their addresses
};

TEST_F(ModalPauseTest, TheGameWaitsUntilTheLastCardHasClosedThenGoesOnAtItsOwnPace) {
    auto& pause = ModalPause::Current();
    pause.Hold(&ad);
    pause.Hold(&ad);  // a second hold under one key is one hold
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(MixerPaused());
    double before = engine::Time::time();
    rt.RunFrames(5);
    EXPECT_EQ(engine::Time::time(), before);

    pause.Hold(&review);
    // Released in the order taken, so the pause cannot depend on the first holder staying.
    pause.Release(&ad);
    EXPECT_TRUE(pause.isPaused()) << "the review card still covers the game";
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(MixerPaused());
    pause.Release(&ad);  // not held any more: nothing
    EXPECT_TRUE(pause.isPaused());

    pause.Release(&review);
    EXPECT_FALSE(pause.isPaused());
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_FALSE(MixerPaused());
    rt.Frame();
    EXPECT_GT(engine::Time::time(), before);
}

TEST_F(ModalPauseTest, ATimeScaleTheGameSetsUnderACardIsKept) {
    auto& pause = ModalPause::Current();
    pause.Hold(&ad);
    // Release must notice that the scale is no longer its own zero; writing back the earlier 0.5
    // would lose the game's 0.25.
    engine::Time::set_timeScale(0.25f);
    pause.Release(&ad);
    EXPECT_EQ(engine::Time::timeScale(), 0.25f);
    EXPECT_FALSE(MixerPaused());
}

}  // namespace
}  // namespace vorro_platform
