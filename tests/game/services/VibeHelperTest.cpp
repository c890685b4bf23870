/*
 * Checks that vibration patterns reach the haptic gateway as the right request, and only while the
 * switch is on. The helper is a single instance that outlives each test, so the state before Setup
 * is examined in a separate process, and the fixture calls Setup(true) and empties the request log
 * before each of the other tests. Those tests then read the gateway's recorded requests or the
 * values a listener hears.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "game/services/VibeHelper.h"
#include "platform/haptics/HapticManager.h"

using HapticPlugin::HapticManager;
using HapticPlugin::HapticRequest;
using ZoLib::VibeHelper;
using Kind = HapticRequest::Kind;

namespace {

// The helper is one instance for the whole process: "before Setup" is only seen in a fresh one.
int FailuresBeforeSetup() {
    int failures = 0;
    // Problems are printed and counted by hand because this runs in a child process, whose gtest
    // failures would not reach the parent's report.
    auto check = [&](bool ok, const char* what) {
        if (!ok) {
            std::cerr << "before Setup: " << what << "\n";
            ++failures;
        }
    };
    // Starts from an empty log, so the last check sees just the requests made here.
    HapticManager::ClearRequests();
    check(!VibeHelper::GetEnable(), "GetEnable is false");
    check(VibeHelper::I()->ObservableEnable() == nullptr, "no observable yet");
    VibeHelper::SetEnable(true);
    VibeHelper::Toggle();
    check(!VibeHelper::GetEnable(), "SetEnable and Toggle have no effect");
    VibeHelper::Success();
    VibeHelper::Heavy();
    VibeHelper::Selection();
    check(HapticManager::Requests().empty(), "patterns reach nothing");
    return failures;
}

TEST(VibeHelperDeathTest, BeforeSetupVibrationCountsAsOff) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, not a copy of this one
    // The failure count becomes the child's exit code, so 0 means that each check held.
    EXPECT_EXIT(std::exit(FailuresBeforeSetup()), ::testing::ExitedWithCode(0), "");
}

class VibeHelperTest : public ::testing::Test {
protected:
    VibeHelperTest() {
        // A new Setup also undoes what an earlier test left behind, such as a switch that ended
        // off.
        VibeHelper::I()->Setup(true);
        HapticManager::ClearRequests();
    }
};

TEST_F(VibeHelperTest, EachPatternIsOneGatewayCallWhileEnabled) {
    struct Case {
        const char* name;
        void (*pattern)();
        HapticRequest expected;
    };
    const Case cases[] = {
        {"Heavy", &VibeHelper::Heavy, {Kind::Impact, 2, true}},
        {"Midium", &VibeHelper::Midium, {Kind::Impact, 1, true}},
        {"Light", &VibeHelper::Light, {Kind::Impact, 0, true}},
        {"Success", &VibeHelper::Success, {Kind::Notification, 0, true}},
        {"Warning", &VibeHelper::Warning, {Kind::Notification, 1, true}},
        {"Error", &VibeHelper::Error, {Kind::Notification, 2, true}},
        {"Selection", &VibeHelper::Selection, {Kind::Selection, 0, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each row, so a size of 1 means one request from this pattern.
        HapticManager::ClearRequests();
        c.pattern();
        ASSERT_EQ(HapticManager::Requests().size(), 1u);
        EXPECT_EQ(HapticManager::Requests()[0], c.expected);

        // The size stays at 1 when the pattern runs with the switch off: the call is dropped. The
        // switch goes back on for the next row.
        VibeHelper::SetEnable(false);
        c.pattern();
        EXPECT_EQ(HapticManager::Requests().size(), 1u);
        VibeHelper::SetEnable(true);
    }
}

// Subscribing delivers the current true first, then the two toggles give false and true.
TEST_F(VibeHelperTest, ToggleFlipsTheSwitchAndListenersHearIt) {
    std::vector<bool> heard;
    auto listening = VibeHelper::I()->ObservableEnable()->Subscribe([&](bool on) { heard.push_back(on); });
    VibeHelper::Toggle();
    EXPECT_FALSE(VibeHelper::GetEnable());
    VibeHelper::Toggle();
    VibeHelper::SetEnable(true);  // unchanged: nobody hears it
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
}

// Setup installs a new observable and does not report through the old one, so even its own change
// to false goes unheard. A listener has to subscribe again after Setup; here it keeps just the
// first true.
TEST_F(VibeHelperTest, ASecondSetupReplacesTheSwitchAndOldListenersHearNothingMore) {
    std::vector<bool> heard;
    auto listening = VibeHelper::I()->ObservableEnable()->Subscribe([&](bool on) { heard.push_back(on); });
    VibeHelper::I()->Setup(false);
    EXPECT_FALSE(VibeHelper::GetEnable());
    VibeHelper::SetEnable(true);
    VibeHelper::SetEnable(false);
    EXPECT_EQ(heard, (std::vector<bool>{true}));
}

}  // namespace
