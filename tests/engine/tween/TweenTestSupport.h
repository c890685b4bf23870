#pragma once
// A runtime stepped in tenths of a second, so tween times read as whole frames.
#include <gtest/gtest.h>

#include "engine/core/Entik.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"

namespace engine::testing {

class TweenTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.1f;
    TweenTest() {
        rt.SetFixedFrameTime(kFrame);
        rt.CreateScene("Main");
    }
    // Steps the frames that take `seconds` of game time.
    void Advance(float seconds) {
        int frames = static_cast<int>(seconds / kFrame + 0.5f);
        rt.RunFrames(frames);
    }
    Transform* NewTransform(const char* name = "Target") { return Entik::Create(name)->transform(); }

    Runtime rt;
};

}  // namespace engine::testing
