/*
 * Defines when listeners of a value holder are called and in what order. Subscribing delivers the
 * current value at once, and later only real changes are delivered. Many tests act from inside a
 * listener, by subscribing, setting, disposing or destroying the property, and compare the exact
 * sequence heard. Subscriptions are kept in local variables because letting one go ends the
 * listening.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/reactive/ReactiveProperty.h"

using namespace engine;

namespace {

// (listener, value) in the order heard.
using Heard = std::vector<std::pair<char, int>>;

TEST(ReactivePropertyTest, NewListenerHearsCurrentValueThenEveryChange) {
    ReactiveProperty<int> p(5);
    Heard heard;
    auto s = p.Subscribe([&](int v) { heard.push_back({'a', v}); });
    p.set_value(6);
    p.set_value(7);
    EXPECT_EQ(heard, (Heard{{'a', 5}, {'a', 6}, {'a', 7}}));
    EXPECT_EQ(p.value(), 7);
}

TEST(ReactivePropertyTest, SettingTheHeldValueNotifiesNobody) {
    ReactiveProperty<std::string> p("None");
    int calls = 0;
    auto s = p.Subscribe([&](const std::string&) { ++calls; });
    // Equal to the held value, so no call follows. The second "Playing" below is dropped in the
    // same way.
    p.set_value("None");
    EXPECT_EQ(calls, 1);  // only the value given on subscribing
    p.set_value("Playing");
    p.set_value("Playing");
    EXPECT_EQ(calls, 2);
}

TEST(ReactivePropertyTest, ReturningToAValueInBetweenNotifiesEachTime) {
    // A request flag that is raised and reset at once reaches listeners both times.
    ReactiveProperty<int> p(0);
    std::vector<int> heard;
    auto s = p.Subscribe([&](int v) { heard.push_back(v); });
    p.set_value(1);
    p.set_value(0);
    p.set_value(1);
    p.set_value(0);
    EXPECT_EQ(heard, (std::vector<int>{0, 1, 0, 1, 0}));
}

TEST(ReactivePropertyTest, ReadOnlyViewListensToTheSameValue) {
    ReactiveProperty<bool> p(false);
    // The view is a reference onto the property, not a copy, so later changes show through it and
    // the property must outlive it.
    const IReadOnlyReactiveProperty<bool>& view = p.AsReadOnly();
    std::vector<bool> heard;
    auto s = view.Subscribe([&](bool v) { heard.push_back(v); });
    p.set_value(true);
    EXPECT_TRUE(view.value());
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST(ReactivePropertyTest, ListenerSubscribedDuringANotificationHearsOnlyTheCurrentValueOnce) {
    ReactiveProperty<int> p(0);
    Heard heard;
    Subscription late;
    auto a = p.Subscribe([&](int v) {
        heard.push_back({'a', v});
        // The new listener gets 1 as its current value while 1 is still being delivered. The
        // running pass must then leave it out, or it would hear 1 twice.
        if (v == 1) late = p.Subscribe([&](int w) { heard.push_back({'b', w}); });
    });
    p.set_value(1);
    p.set_value(2);
    EXPECT_EQ(heard, (Heard{{'a', 0}, {'a', 1}, {'b', 1}, {'a', 2}, {'b', 2}}));
}

TEST(ReactivePropertyTest, NewerValueSetInsideANotificationReplacesTheOlderDelivery) {
    ReactiveProperty<int> p(0);
    Heard heard;
    auto a = p.Subscribe([&](int v) {
        heard.push_back({'a', v});
        // The inner set delivers 2 to both listeners before the outer delivery of 1 resumes. Going
        // on with 1 would leave b with an outdated last value.
        if (v == 1) p.set_value(2);
    });
    auto b = p.Subscribe([&](int v) { heard.push_back({'b', v}); });
    // Drops the values given on subscribing, so that only the deliveries under test are compared.
    heard.clear();
    p.set_value(1);
    // b never hears 1 after 2: the stale rest of the first delivery is dropped.
    EXPECT_EQ(heard, (Heard{{'a', 1}, {'a', 2}, {'b', 2}}));
    EXPECT_EQ(p.value(), 2);
}

TEST(ReactivePropertyTest, ListenerSettingTheValueOnItsFirstCallHearsTheNewValue) {
    ReactiveProperty<int> p(0);
    std::vector<int> heard;
    auto a = p.Subscribe([&](int v) {
        heard.push_back(v);
        // This runs before Subscribe has returned, and the new value must still reach the
        // listener. The second call brings 10, which fails the test for 0 and ends the recursion.
        if (v == 0) p.set_value(10);
    });
    EXPECT_EQ(heard, (std::vector<int>{0, 10}));
}

TEST(ReactivePropertyTest, DisposedListenerIsNotCalledLaterInTheSameNotification) {
    ReactiveProperty<int> p(0);
    Heard heard;
    // Declared ahead of the first listener, which captures it by reference, and assigned only
    // afterwards. The initial call with 0 does not touch it.
    Subscription b;
    auto a = p.Subscribe([&](int v) {
        heard.push_back({'a', v});
        if (v == 1) b.Dispose();
    });
    b = p.Subscribe([&](int v) { heard.push_back({'b', v}); });
    heard.clear();
    p.set_value(1);
    p.set_value(2);
    EXPECT_EQ(heard, (Heard{{'a', 1}, {'a', 2}}));
    EXPECT_FALSE(b.IsActive());
}

TEST(ReactivePropertyTest, PropertyDestroyedByItsListenerFinishesTheDeliverySafely) {
    auto p = std::make_unique<ReactiveProperty<int>>(0);
    Heard heard;
    auto a = p->Subscribe([&](int v) {
        heard.push_back({'a', v});
        // Destroys the property while its own set_value is still on the call stack. The delivery
        // therefore may not rely on the property's members after calling a listener, yet b must
        // still get the 1.
        if (v == 1) p.reset();
    });
    auto b = p->Subscribe([&](int v) { heard.push_back({'b', v}); });
    heard.clear();
    p->set_value(1);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(heard, (Heard{{'a', 1}, {'b', 1}}));
    a.Dispose();  // the source is gone: disposing is still safe
    EXPECT_FALSE(a.IsActive());
}

}  // namespace
