/*
 * Sets out the delivery rules of a plain event source, which unlike a reactive property keeps no
 * value for late subscribers. The tests publish with OnNext, change the set of listeners before,
 * during and after a delivery, and compare what was heard. Others use weak pointers to see when a
 * listener's captures are freed. A subscription ends on Dispose, on leaving its scope or together
 * with a composite that holds it, and it may outlive its subject.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/reactive/Subject.h"

using namespace engine;

namespace {

using Heard = std::vector<std::pair<char, int>>;

TEST(SubjectTest, ListenersHearOnlyWhatIsPublishedAfterTheySubscribed) {
    Subject<int> s;
    // Published with nobody listening, so this value is lost: it is neither stored nor replayed.
    s.OnNext(1);
    Heard heard;
    auto a = s.Subscribe([&](int v) { heard.push_back({'a', v}); });
    s.OnNext(2);
    auto b = s.Subscribe([&](int v) { heard.push_back({'b', v}); });
    s.OnNext(3);
    EXPECT_EQ(heard, (Heard{{'a', 2}, {'a', 3}, {'b', 3}}));
}

TEST(SubjectTest, EqualValuesArePublishedEachTime) {
    // Unit carries no data, so two publishes cannot differ, and both must still be delivered.
    Subject<Unit> s;
    int calls = 0;
    auto a = s.Subscribe([&](const Unit&) { ++calls; });
    s.OnNext({});
    s.OnNext({});
    EXPECT_EQ(calls, 2);
}

TEST(SubjectTest, DisposeAndScopeEndStopTheListener) {
    Subject<int> s;
    std::vector<int> heard;
    {
        auto scoped = s.Subscribe([&](int v) { heard.push_back(v); });
        s.OnNext(1);
    }
    s.OnNext(2);
    // Values are multiplied by 10 to tell this listener from the scoped one: its 3 is stored as
    // 30.
    auto explicitly = s.Subscribe([&](int v) { heard.push_back(10 * v); });
    s.OnNext(3);
    explicitly.Dispose();
    // A second Dispose must do nothing.
    explicitly.Dispose();
    s.OnNext(4);
    EXPECT_EQ(heard, (std::vector<int>{1, 30}));
    EXPECT_FALSE(s.HasObservers());
}

TEST(SubjectTest, MovedSubscriptionKeepsListening) {
    Subject<int> s;
    std::vector<int> heard;
    Subscription kept;
    {
        auto first = s.Subscribe([&](int v) { heard.push_back(v); });
        // The emptied variable is destroyed at the closing brace, and that must not end the
        // subscription it gave away.
        kept = std::move(first);
    }
    s.OnNext(1);
    EXPECT_EQ(heard, (std::vector<int>{1}));
    EXPECT_TRUE(kept.IsActive());
}

TEST(SubjectTest, ListenerAddedDuringANotificationHearsFromTheNextOne) {
    Subject<int> s;
    Heard heard;
    Subscription late;
    auto a = s.Subscribe([&](int v) {
        heard.push_back({'a', v});
        // The new listener is not called for the 1 in progress, and with no stored value to catch
        // up on, it first hears 2.
        if (v == 1) late = s.Subscribe([&](int w) { heard.push_back({'b', w}); });
    });
    s.OnNext(1);
    s.OnNext(2);
    EXPECT_EQ(heard, (Heard{{'a', 1}, {'a', 2}, {'b', 2}}));
}

TEST(SubjectTest, ListenerMayDisposeItselfAndOthersWhileCalled) {
    Subject<int> s;
    Heard heard;
    // Declared before the listeners so that the first one can reach its own subscription and the
    // third.
    Subscription a, b, c;
    a = s.Subscribe([&](int v) {
        heard.push_back({'a', v});
        a.Dispose();  // itself
        c.Dispose();  // one whose turn has not come
    });
    b = s.Subscribe([&](int v) { heard.push_back({'b', v}); });
    c = s.Subscribe([&](int v) { heard.push_back({'c', v}); });
    // The first listener removes itself and c, so c never hears 1, although it was subscribed when
    // the delivery began. b is unaffected and hears both values.
    s.OnNext(1);
    s.OnNext(2);
    EXPECT_EQ(heard, (Heard{{'a', 1}, {'b', 1}, {'b', 2}}));
    EXPECT_EQ(s.observerCount(), 1u);
}

TEST(SubjectTest, NestedPublishIsDeliveredInFullBeforeTheOuterGoesOn) {
    Subject<int> s;
    Heard heard;
    auto a = s.Subscribe([&](int v) {
        heard.push_back({'a', v});
        // The inner publish runs to its end first, then b receives the 1 still owed to it. So b
        // hears 2 before 1: nothing is dropped, since events do not replace one another as
        // property values do.
        if (v == 1) s.OnNext(2);
    });
    auto b = s.Subscribe([&](int v) { heard.push_back({'b', v}); });
    s.OnNext(1);
    EXPECT_EQ(heard, (Heard{{'a', 1}, {'a', 2}, {'b', 2}, {'b', 1}}));
}

TEST(SubjectTest, DisposedListenersCapturesAreFreedAtOnce) {
    Subject<int> s;
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    Subscription sub = s.Subscribe([token](int) {});
    token.reset();
    EXPECT_FALSE(watch.expired());
    sub.Dispose();
    EXPECT_TRUE(watch.expired());
}

TEST(SubjectTest, SelfDisposeInsideTheHandlerFreesItAfterTheDelivery) {
    Subject<int> s;
    auto token = std::make_shared<int>(7);
    std::weak_ptr<int> watch = token;
    Subscription sub;
    int seen = 0;
    // The subscription is captured by reference, so the handler can end itself, and the token by
    // value, so its lifetime follows the handler's.
    sub = s.Subscribe([token, &sub, &seen](int) {
        sub.Dispose();
        seen = *token;  // the handler's captures are still alive while it runs
    });
    token.reset();
    s.OnNext(1);
    EXPECT_EQ(seen, 7);
    // Freed once the delivery is over, not at some later publish.
    EXPECT_TRUE(watch.expired());
}

TEST(SubjectTest, SubscriptionOutlivingItsSubjectDisposesSafely) {
    Subscription sub;
    {
        Subject<int> s;
        sub = s.Subscribe([](int) {});
        EXPECT_TRUE(sub.IsActive());
    }
    // The subject is already gone, so Dispose has to notice that and not reach into it.
    sub.Dispose();
    EXPECT_FALSE(sub.IsActive());
}

TEST(SubjectTest, CompositeSubscriptionEndsAllTogether) {
    Subject<int> s;
    int calls = 0;
    CompositeSubscription bag;
    // The returned subscription is a temporary. Without AddTo it would be destroyed at the end of
    // this statement and the listener would never be called.
    s.Subscribe([&](int) { ++calls; }).AddTo(bag);
    s.Subscribe([&](int) { ++calls; }).AddTo(bag);
    s.OnNext(1);
    EXPECT_EQ(calls, 2);
    bag.Dispose();
    s.OnNext(2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(bag.size(), 0u);
}

}  // namespace
