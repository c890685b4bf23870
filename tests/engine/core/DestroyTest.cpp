/*
 * Covers how objects die: deferred destruction at the end of a frame, immediate destruction, and
 * what weak references report in between and afterwards. The tests build small trees of entiks,
 * keep refs to them, destroy something and then run a frame so that queued work is carried out.
 * After that they look at the refs, the parent's child count or the scene's root count.
 */
#include <gtest/gtest.h>

#include "HookRecorder.h"
#include "engine/core/Entik.h"
#include "engine/core/Runtime.h"

using namespace engine;
using engine::testing::HookRecorder;

namespace {

// Destroys its victim from inside a frame and notes whether the ref still held right after the
// call, a moment the test body cannot observe from outside.
struct DestroyOtherInUpdate : Component {
    VORRO_COMPONENT(DestroyOtherInUpdate)
    Ref<Entik> victim;
    bool victimStillThereAfterDestroy = false;
    void Update() override {
        if (!victim) return;
        Object::Destroy(victim.get());
        victimStillThereAfterDestroy = static_cast<bool>(victim);
    }
};

TEST(DestroyTest, DestroyWaitsForTheEndOfTheFrameThenRefsReadNull) {
    std::vector<std::string> journal;
    Runtime rt;
    auto* killer = Entik::Create("killer")->AddComponent<DestroyOtherInUpdate>();
    auto* victim = Entik::Create("victim");
    auto* child = Entik::Create("child", victim->transform());
    auto* rec = child->AddComponent<HookRecorder>();
    // The journal is attached after the component was added, so earlier hooks are missing from it.
    // The checks below therefore read its last two entries.
    rec->journal = &journal;
    rec->label = "child";
    Ref<Entik> victimRef(victim);
    Ref<HookRecorder> recRef(rec);
    killer->victim = victim;
    rt.Frame();
    EXPECT_TRUE(killer->victimStillThereAfterDestroy);
    // The child was never destroyed by name: it goes with its parent, and its component's ref is
    // cut as well.
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(recRef);
    EXPECT_TRUE(recRef.IsDangling());
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[journal.size() - 2], "child.OnDisable");
    EXPECT_EQ(journal.back(), "child.OnDestroy");
}

TEST(DestroyTest, DestroyImmediateCutsRefsAtOnceAndRemovesFromTheParent) {
    Runtime rt;
    auto* parent = Entik::Create("parent");
    auto* child = Entik::Create("child", parent->transform());
    Ref<Entik> ref(child);
    Object::DestroyImmediate(child);
    EXPECT_FALSE(ref);
    EXPECT_EQ(parent->transform()->childCount(), 0u);
    // Runs a frame afterwards so that anything still pointing at the removed child would be
    // touched.
    rt.Frame();
}

TEST(DestroyTest, DestroyingAComponentLeavesItsEntik) {
    Runtime rt;
    auto* e = Entik::Create("e");
    auto* rec = e->AddComponent<HookRecorder>();
    Ref<HookRecorder> ref(rec);
    Object::Destroy(rec);
    EXPECT_TRUE(ref);
    rt.Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(e->GetComponent<HookRecorder>(), nullptr);
    EXPECT_NE(e->transform(), nullptr);
}

TEST(DestroyTest, DestroyTwiceAndDestroyNullAreHarmless) {
    Runtime rt;
    auto* e = Entik::Create("e");
    Object::Destroy(e);
    // The second request arrives while the first is still queued, and the object must be torn down
    // just once.
    Object::Destroy(e);
    Object::Destroy(nullptr);
    Object::DestroyImmediate(nullptr);
    rt.Frame();
    rt.Frame();
    EXPECT_EQ(rt.activeScene()->rootCount(), 0u);
}

TEST(DestroyTest, OnDestroyMayDestroyOthersWithoutCorruptingTheWalk) {
    struct Chain : Component {
        VORRO_COMPONENT(Chain)
        Ref<Entik> next;
        void OnDestroy() override {
            // Runs while its own entik is being torn down, so destroying a nests the destruction
            // of b, and that one the destruction of c. The walk over the objects has to survive
            // losing others midway.
            if (next) Object::DestroyImmediate(next.get());
        }
    };
    Runtime rt;
    auto* a = Entik::Create("a");
    auto* b = Entik::Create("b");
    auto* c = Entik::Create("c");
    a->AddComponent<Chain>()->next = b;
    b->AddComponent<Chain>()->next = c;
    Ref<Entik> cRef(c);
    Object::DestroyImmediate(a);
    rt.Frame();
    EXPECT_FALSE(cRef);
    EXPECT_EQ(rt.activeScene()->rootCount(), 0u);
}

TEST(DestroyTest, RefToAnInterfaceFollowsTheComponent) {
    struct Shape {
        virtual ~Shape() = default;
        virtual int Sides() const = 0;
    };
    struct Square : Component, Shape {
        VORRO_COMPONENT(Square)
        int Sides() const override { return 4; }
    };
    Runtime rt;
    auto* sq = Entik::Create("s")->AddComponent<Square>();
    // Shape is unrelated to Component and is a second base of Square, so its pointer may differ
    // from the component's address. The ref must still notice when the whole object dies.
    Ref<Shape> shape(static_cast<Shape*>(sq));
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->Sides(), 4);
    Object::DestroyImmediate(sq->entik());
    EXPECT_FALSE(shape);
}

}  // namespace
