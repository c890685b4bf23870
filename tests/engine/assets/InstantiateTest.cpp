/*
 * Checks what Instantiate carries into a copy and when the copy wakes. The tests build small trees
 * in code, copy them and compare both sides: field values, references inside and outside the tree,
 * placement, active state and which component comes back. No asset folder is needed, only the
 * runtime and the registered components.
 */
#include <gtest/gtest.h>

#include "AssetTestSupport.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

using namespace engine;
using namespace engine::testing;

namespace {

class InstantiateTest : public ::testing::Test {
protected:
    InstantiateTest() { RegisterTestComponents(); }
    Runtime rt;
};

TEST_F(InstantiateTest, CopiesSerializedFieldsNotRunTimeStateAndRemapsInnerReferences) {
    auto* outsider = Entik::Create("Outsider");
    auto* root = Entik::Create("Root");
    auto* hand = Entik::Create("Hand", root->transform());
    auto* b = root->AddComponent<Basket>();
    b->count = 7;
    // One Spot, with at = (1, 1) and weight = 2.
    b->spots = {{{1, 1}, 2}};
    b->partner = hand;          // inside: follows the copy
    b->other = outsider->AddComponent<Basket>();  // outside: kept
    b->marks = {hand->transform(), outsider->transform()};
    b->hits = 99;
    root->transform()->set_localPosition({2, 3, 0});

    Entik* copy = Instantiate(root);
    auto* cb = copy->GetComponent<Basket>();
    Entik* copyHand = copy->transform()->Find("Hand")->entik();
    EXPECT_NE(copy, root);
    EXPECT_EQ(cb->count, 7);
    EXPECT_EQ(cb->spots[0].weight, 2);
    EXPECT_EQ(cb->hits, 0);
    // Counts the copy's own Awake; the original's counter is not carried over.
    EXPECT_EQ(cb->awakeCalls, 1);
    EXPECT_EQ(cb->partner.get(), copyHand);
    EXPECT_EQ(cb->other.get(), b->other.get());
    EXPECT_EQ(cb->marks[0].get(), copyHand->transform());
    EXPECT_EQ(cb->marks[1].get(), outsider->transform());
    EXPECT_EQ(copy->transform()->localPosition(), (Vector3{2, 3, 0}));
    // Remapping must change the copy alone and leave the original's reference in place.
    EXPECT_EQ(b->partner.get(), hand);
}

TEST_F(InstantiateTest, WiresTheWholeCopyBeforeAnyAwakeRuns) {
    // seenCount tells three outcomes apart: -1 means Awake never ran, -2 that it ran with no
    // target, and 5 that the target was set and its fields already copied. The target sits on a
    // child, so waking the root while the tree was still being built would not give 5.
    struct Peeker : Component {
        VORRO_COMPONENT(Peeker)
        Ref<Basket> target;
        int seenCount = -1;
        void Awake() override { seenCount = target ? target->count : -2; }
        void Reflect(Reflector& r) override { r("target", target); }
    };
    ComponentRegistry::Get().Register<Peeker>();
    auto* root = Entik::Create("Root");
    auto* peek = root->AddComponent<Peeker>();
    auto* child = Entik::Create("Child", root->transform());
    auto* basket = child->AddComponent<Basket>();
    basket->count = 5;
    peek->target = basket;
    Entik* copy = Instantiate(root);
    EXPECT_EQ(copy->GetComponent<Peeker>()->seenCount, 5);
}

TEST_F(InstantiateTest, PlacesUnderAParentAndAtAPose) {
    auto* parent = Entik::Create("Parent");
    parent->transform()->set_localPosition({10, 0, 0});
    auto* original = Entik::Create("Thing");
    original->transform()->set_localPosition({1, 0, 0});
    // Without a pose the local position (1, 0, 0) is kept under the new parent, so the world
    // position is 10 + 1 = 11.
    Entik* under = Instantiate(original, parent->transform());
    EXPECT_EQ(under->transform()->parent(), parent->transform());
    EXPECT_EQ(under->transform()->position(), (Vector3{11, 0, 0}));
    // A given pose is in world space: the copy ends up at (0, 5, 0) even though its parent stands
    // at x = 10.
    Entik* placed = Instantiate(original, Vector3{0, 5, 0}, Quaternion::identity(), parent->transform());
    EXPECT_EQ(placed->transform()->position(), (Vector3{0, 5, 0}));
}

TEST_F(InstantiateTest, InactiveOriginalGivesInactiveCopyAndNullIsRefused) {
    LogCapture capture;
    EXPECT_EQ(Instantiate(static_cast<Entik*>(nullptr)), nullptr);
    EXPECT_EQ(capture.Errors().size(), 1u);
    auto* original = Entik::Create("Off");
    original->AddComponent<Basket>();
    original->SetActive(false);
    Entik* copy = Instantiate(original);
    EXPECT_FALSE(copy->activeSelf());
    // Awake waits for the first activation, as it does for an entik built by hand.
    EXPECT_EQ(copy->GetComponent<Basket>()->awakeCalls, 0);
    copy->SetActive(true);
    EXPECT_EQ(copy->GetComponent<Basket>()->awakeCalls, 1);
}

TEST_F(InstantiateTest, ComponentOverloadReturnsTheMatchingCopy) {
    auto* root = Entik::Create("Root");
    root->AddComponent<Basket>()->count = 1;
    auto* second = root->AddComponent<Basket>();
    second->count = 2;
    // The original has two baskets, so returning the first one found would give 1 instead of 2.
    Basket* copy = Instantiate(second);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->count, 2);
    EXPECT_NE(copy->entik(), root);
}

}  // namespace
