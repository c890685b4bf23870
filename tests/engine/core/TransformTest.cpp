#include <gtest/gtest.h>

#include "engine/core/Entik.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformTest, ChildWorldPoseComposesParentTranslationRotationAndScale) {
    Runtime rt;
    auto* parent = Entik::Create("p")->transform();
    parent->set_localPosition({1, 2, 0});
    parent->set_localRotation(Quaternion::Euler(0, 0, 90));
    parent->set_localScale({2, 2, 2});
    auto* child = Entik::Create("c", parent)->transform();
    child->set_localPosition({1, 0, 0});
    ExpectNear(child->position(), {1, 4, 0});
    ExpectNear(child->lossyScale(), {2, 2, 2});
    ExpectNear(parent->InverseTransformPoint(child->position()), {1, 0, 0});
    ExpectNear(parent->TransformDirection({1, 0, 0}), {0, 1, 0});
    ExpectNear(parent->up(), {-1, 0, 0});

    child->set_position({1, 2, 5});
    ExpectNear(child->localPosition(), {0, 0, 2.5f});
}

TEST(TransformTest, SetParentKeepsWorldPoseOrLocalValuesAsAsked) {
    Runtime rt;
    auto* a = Entik::Create("a")->transform();
    a->set_localPosition({10, 0, 0});
    a->set_localScale({2, 2, 2});
    auto* b = Entik::Create("b")->transform();
    b->set_localPosition({1, 1, 0});

    b->SetParent(a, true);
    ExpectNear(b->position(), {1, 1, 0});
    ExpectNear(b->localPosition(), {-4.5f, 0.5f, 0});
    ExpectNear(b->lossyScale(), {1, 1, 1});
    EXPECT_EQ(a->childCount(), 1u);

    b->SetParent(nullptr, false);
    ExpectNear(b->position(), {-4.5f, 0.5f, 0});
    EXPECT_EQ(a->childCount(), 0u);
    EXPECT_EQ(rt.activeScene()->rootCount(), 2u);
}

TEST(TransformTest, ParentingUnderOwnDescendantIsRefused) {
    Runtime rt;
    auto* a = Entik::Create("a")->transform();
    auto* b = Entik::Create("b", a)->transform();
    a->SetParent(b);
    EXPECT_EQ(b->parent(), a);
    EXPECT_EQ(a->parent(), nullptr);
}

TEST(TransformTest, FindWalksNamedPathsAndParentChangesMarkChildren) {
    Runtime rt;
    auto* root = Entik::Create("root")->transform();
    auto* eye = Entik::Create("Eye", root)->transform();
    auto* pupil = Entik::Create("Pupil", eye)->transform();
    EXPECT_EQ(root->Find("Eye/Pupil"), pupil);
    EXPECT_EQ(root->Find("Pupil"), nullptr);
    pupil->hasChanged = false;
    root->set_localPosition({0, 1, 0});
    EXPECT_TRUE(pupil->hasChanged);
}

TEST(TransformTest, EulerAnglesRoundTripThroughTheRotation) {
    Runtime rt;
    auto* t = Entik::Create("t")->transform();
    t->set_localEulerAngles({30, 45, 60});
    ExpectNear(t->localEulerAngles(), {30, 45, 60}, 1e-3f);
}

}  // namespace
