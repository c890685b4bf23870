/*
 * Checks the request record that the static HapticManager keeps in place of a visible effect.
 * Calls append a request with its kind, feedback and whether it was delivered, and the master
 * switch decides only the last of these. The state is shared by the whole process, so the fixture
 * has to reset it around each test.
 */
#include <gtest/gtest.h>

#include "platform/haptics/HapticManager.h"

using namespace HapticPlugin;

namespace {

class HapticManagerTest : public ::testing::Test {
protected:
    // Clears what earlier tests left behind.
    HapticManagerTest() { HapticManager::ClearRequests(); }
    // Restores the switch even when an assertion ended the test early.
    ~HapticManagerTest() override { HapticManager::isVibrateOn = true; }
};

TEST_F(HapticManagerTest, RecordsEachRequestInOrderWithItsFeedback) {
    HapticManager::Notification(NotificationFeedback::Warning);
    HapticManager::Impact(ImpactFeedback::Midium);
    HapticManager::Selection();
    HapticManager::TapButton();
    using K = HapticRequest::Kind;
    // Warning and Midium both have the value 1. Kinds without feedback store 0.
    std::vector<HapticRequest> expected = {
        {K::Notification, 1, true}, {K::Impact, 1, true}, {K::Selection, 0, true}, {K::TapButton, 0, true}};
    EXPECT_EQ(HapticManager::Requests(), expected);
    EXPECT_EQ(HapticManager::DeliveredCount(), 4);
    EXPECT_TRUE(HapticManager::IsSupport());
}

TEST_F(HapticManagerTest, MasterSwitchOffAcceptsRequestsButDeliversNone) {
    HapticManager::isVibrateOn = false;
    HapticManager::Impact(ImpactFeedback::Heavy);
    HapticManager::Notification(NotificationFeedback::Success);
    ASSERT_EQ(HapticManager::Requests().size(), 2u);
    EXPECT_EQ(HapticManager::DeliveredCount(), 0);
    EXPECT_EQ(HapticManager::Requests()[0].feedback, static_cast<int>(ImpactFeedback::Heavy));
}

TEST_F(HapticManagerTest, RecordStaysBoundedAndKeepsTheNewest) {
    // With the Selection this makes 10001 requests, so the oldest must be discarded to stay within
    // 4096.
    for (int i = 0; i < 10000; ++i) HapticManager::Impact(i % 2 ? ImpactFeedback::Heavy : ImpactFeedback::Light);
    HapticManager::Selection();
    EXPECT_LE(HapticManager::Requests().size(), 4096u);
    EXPECT_EQ(HapticManager::Requests().back().kind, HapticRequest::Kind::Selection);
    HapticManager::ClearRequests();
    EXPECT_TRUE(HapticManager::Requests().empty());
}

}  // namespace
