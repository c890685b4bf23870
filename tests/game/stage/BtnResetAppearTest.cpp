/*
 * Checks a button body that follows a shared flag but holds each shown value for a second, so a
 * flickering flag does not make it blink. The fixture clears the flag, builds the button while
 * inactive, fills in its body reference and then activates it. Activation delivers the current
 * value and starts a first hold, which the tests let run out before they change the flag. Five
 * frames of the stage world are 0.1 s.
 */
#include <gtest/gtest.h>

#include "StageTestWorld.h"
#include "engine/core/Transform.h"
#include "game/data/PlayingDataManager.h"
#include "game/stage/BtnResetAppear.h"

using namespace engine;
using App::Core::PlayingDataManager;
using App::Vorro::BtnResetAppear;

namespace {

class BtnResetAppearTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The flag lives in a shared instance, so a value left by an earlier test would decide the
        // button's first state.
        PlayingDataManager::I()->SetNeedBtnResetAppear(false);
        Entik* button = Entik::Create("BtnReset");
        bodyObject = Entik::Create("Body", button->transform());
        button->SetActive(false);  // fields are set before it wakes, as a scene file does
        reset = button->AddComponent<BtnResetAppear>();
        // Writes the reference through reflection, as the field is not set directly. The cast is
        // valid for _bodyObject alone, so the name is checked before the pointer is used.
        struct Set : Reflector {
            Entik* body;
            void Visit(const char* name, void* field, const TypeDesc&) override {
                if (std::string(name) == "_bodyObject") *static_cast<Ref<Entik>*>(field) = body;
            }
        } set;
        set.body = bodyObject;
        reset->Reflect(set);
        button->SetActive(true);
    }
    void TearDown() override { PlayingDataManager::I()->SetNeedBtnResetAppear(false); }
    void Flag(bool v) { PlayingDataManager::I()->SetNeedBtnResetAppear(v); }
    bool Shown() const { return bodyObject->activeSelf(); }

    vorro_test::StageTestWorld world;
    Entik* bodyObject = nullptr;
    BtnResetAppear* reset = nullptr;
};

TEST_F(BtnResetAppearTest, StartsHiddenAndFollowsTheFlagWithAOneSecondHold) {
    EXPECT_FALSE(Shown());
    world.rt.RunFrames(60);  // the hold of the first value ends
    Flag(true);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(reset->IsHolding());
    // 55 frames rather than 50, to be clearly past the one-second hold.
    world.rt.RunFrames(55);  // 1.1 s
    EXPECT_FALSE(reset->IsHolding());
    Flag(false);
    EXPECT_FALSE(Shown());
}

TEST_F(BtnResetAppearTest, AFlickeringFlagChangesTheButtonOnceThenSettlesAfterASecond) {
    world.rt.RunFrames(60);
    int changes = 0;
    bool last = Shown();
    // Called after each write to the flag, so a change that shows at once is counted.
    auto look = [&] {
        if (Shown() != last) ++changes;
        last = Shown();
    };
    Flag(true);
    look();
    for (int i = 0; i < 7; ++i) {  // 0.7 s of true, false, true ... ending false
        world.rt.RunFrames(5);
        // Odd steps write true and even ones false, so the seventh step, i = 6, ends on false.
        Flag(i % 2 == 1);
        look();
    }
    EXPECT_EQ(changes, 1) << "only the first value within the second shows";
    EXPECT_TRUE(Shown());
    // 35 + 20 frames make 1.1 s since the first change but just 0.4 s since the last. The hold is
    // therefore not extended by the values it suppresses.
    world.rt.RunFrames(20);  // past the second
    EXPECT_FALSE(Shown()) << "settled to the flag, which ended false";
    EXPECT_EQ(PlayingDataManager::I()->GetNeedBtnResetAppear(), false);
}

TEST_F(BtnResetAppearTest, DisablingForgetsTheHoldAndReEnablingTakesTheCurrentValue) {
    world.rt.RunFrames(60);
    Flag(true);
    ASSERT_TRUE(reset->IsHolding());
    reset->set_enabled(false);
    // Disabling drops the hold at once; otherwise the value taken on enabling again would have to
    // wait for it.
    EXPECT_FALSE(reset->IsHolding());
    Flag(false);
    EXPECT_TRUE(Shown()) << "not listening while disabled";
    reset->set_enabled(true);
    EXPECT_FALSE(Shown()) << "the current value arrives at once";
}

}  // namespace
