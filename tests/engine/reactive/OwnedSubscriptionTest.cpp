/*
 * Ties subscriptions to the lifetime of an engine object and checks when the listener stops and
 * when its captures are freed. The tests subscribe, hand the subscription to an owner with AddTo,
 * end that owner in different ways, and publish again. Delayed destruction takes effect at the end
 * of a frame, while immediate destruction must silence the listener before the next publish.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/reactive/Subject.h"
#include "engine/reactive/SubscriptionOwners.h"

using namespace engine;

namespace {

// The received values live inside the component, so a listener that ran after its owner's
// destruction would write to freed memory.
struct Listener : Component {
    VORRO_COMPONENT(Listener)
    std::vector<int> heard;
};

class OwnedSubscriptionTest : public ::testing::Test {
protected:
    OwnedSubscriptionTest() {
        rt.SetFixedFrameTime(1.0f / 60.0f);
        rt.CreateScene("Main");
    }
    Runtime rt;
};

TEST_F(OwnedSubscriptionTest, OwnerDestroyedAtFrameEndStopsItsListener) {
    Subject<int> s;
    auto* owner = Entik::Create("Owner")->AddComponent<Listener>();
    // Kept outside the owner, because it is read after the owner has been destroyed.
    std::vector<int> heard;
    s.Subscribe([&heard](int v) { heard.push_back(v); }).AddTo(owner);
    rt.Frame();
    s.OnNext(1);
    Object::Destroy(owner);
    s.OnNext(2);  // the owner lives until the end of the frame
    rt.Frame();
    s.OnNext(3);
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
    EXPECT_FALSE(s.HasObservers());
}

TEST_F(OwnedSubscriptionTest, ListenerIsSkippedAtOnceWhenItsOwnerIsDestroyedImmediately) {
    ReactiveProperty<int> p(0);
    auto* owner = Entik::Create("Owner")->AddComponent<Listener>();
    p.Subscribe([owner](int v) { owner->heard.push_back(v); }).AddTo(owner);
    Object::DestroyImmediate(owner->entik());
    p.set_value(1);  // would touch freed memory if the listener ran
    EXPECT_FALSE(p.HasObservers());
}

TEST_F(OwnedSubscriptionTest, OwnedListenerCapturesAreFreedAtTheEndOfTheOwnersFrame) {
    Subject<int> s;
    auto* owner = Entik::Create("Owner");
    auto token = std::make_shared<int>(1);
    std::weak_ptr<int> watch = token;
    s.Subscribe([token](int) {}).AddTo(owner);
    // The lambda now holds the only strong reference, so the weak pointer shows exactly when the
    // captures are freed.
    token.reset();
    // A frame with the owner still alive must not release anything.
    rt.Frame();
    EXPECT_FALSE(watch.expired());
    Object::Destroy(owner);
    rt.Frame();
    EXPECT_TRUE(watch.expired());
    // The registry must drop its entry as well, or it would grow with each owner that ends.
    EXPECT_EQ(rt.Module<SubscriptionOwners>().size(), 0u);
}

TEST_F(OwnedSubscriptionTest, OwnersOfOneSourceEndIndependently) {
    Subject<int> s;
    auto* stays = Entik::Create("Stays")->AddComponent<Listener>();
    auto* goes = Entik::Create("Goes")->AddComponent<Listener>();
    s.Subscribe([stays](int v) { stays->heard.push_back(v); }).AddTo(stays);
    s.Subscribe([goes](int v) { goes->heard.push_back(v); }).AddTo(goes);
    s.OnNext(1);
    // Only the component is destroyed here, not its entity: a component can be an owner in its own
    // right.
    Object::DestroyImmediate(goes);
    s.OnNext(2);
    EXPECT_EQ(stays->heard, (std::vector<int>{1, 2}));
    EXPECT_EQ(s.observerCount(), 1u);
}

TEST_F(OwnedSubscriptionTest, MissingOwnerEndsTheSubscriptionWithOneError) {
    Subject<int> s;
    LogCapture log;
    int calls = 0;
    // With a null owner nothing could ever end the subscription, so it is ended at once and
    // logged. The value published next reaches nobody.
    s.Subscribe([&](int) { ++calls; }).AddTo(static_cast<Object*>(nullptr));
    s.OnNext(1);
    EXPECT_EQ(calls, 0);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.Contains("Subscription.AddTo"));
}

TEST_F(OwnedSubscriptionTest, UnloadingTheOwnersSceneEndsItsSubscriptions) {
    Subject<int> s;
    Scene* stage = rt.CreateScene("Stage");
    auto* owner = Entik::CreateInScene("Owner", stage)->AddComponent<Listener>();
    s.Subscribe([owner](int v) { owner->heard.push_back(v); }).AddTo(owner);
    // Unloading is only requested here, so frames are run before the subscription is expected to
    // be gone.
    rt.RequestUnload(stage);
    rt.Frame();
    rt.Frame();
    s.OnNext(1);
    EXPECT_FALSE(s.HasObservers());
}

}  // namespace
