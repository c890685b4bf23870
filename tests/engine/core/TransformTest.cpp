/*
 * Checks how transforms combine along a hierarchy, how they are moved to another parent and how
 * they are found by path. The first tests compare poses with values worked out by hand. The last
 * one compares the world matrix a transform keeps with one rebuilt from the root by FromScratch,
 * before and after a series of changes. A Runtime must exist before entiks are created, so a test
 * makes one first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Entik.h"
#include "engine/core/Runtime.h"
#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

// The tolerance absorbs the rounding of rotations and divisions, which seldom give exact values.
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
    // The child's (1,0,0) is scaled to (2,0,0), turned by 90 degrees to (0,2,0) and moved by
    // (1,2,0), which gives (1,4,0).
    ExpectNear(child->position(), {1, 4, 0});
    ExpectNear(child->lossyScale(), {2, 2, 2});
    ExpectNear(parent->InverseTransformPoint(child->position()), {1, 0, 0});
    // A direction is turned but not scaled: the result has length 1 although the parent's scale is
    // 2.
    ExpectNear(parent->TransformDirection({1, 0, 0}), {0, 1, 0});
    ExpectNear(parent->up(), {-1, 0, 0});

    // Relative to the parent this is (0,0,5). The turn about z leaves it alone and dividing by the
    // scale of 2 gives 2.5.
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

    // Keeping the world pose means new local values: (1 - 10) / 2 = -4.5 and 1 / 2 = 0.5. The
    // local scale has to halve as well for the world scale to stay 1.
    b->SetParent(a, true);
    ExpectNear(b->position(), {1, 1, 0});
    ExpectNear(b->localPosition(), {-4.5f, 0.5f, 0});
    ExpectNear(b->lossyScale(), {1, 1, 1});
    EXPECT_EQ(a->childCount(), 1u);

    // Here the local values stay as they are and, with no parent, become the world values.
    b->SetParent(nullptr, false);
    ExpectNear(b->position(), {-4.5f, 0.5f, 0});
    EXPECT_EQ(a->childCount(), 0u);
    EXPECT_EQ(rt.activeScene()->rootCount(), 2u);
}

TEST(TransformTest, ParentingUnderOwnDescendantIsRefused) {
    Runtime rt;
    auto* a = Entik::Create("a")->transform();
    auto* b = Entik::Create("b", a)->transform();
    // Accepting this would close a loop, and any walk up to the root would never end. The call
    // leaves both parents as they were.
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
    // A name is looked up among the direct children only, so a grandchild needs its full path.
    EXPECT_EQ(root->Find("Pupil"), nullptr);
    // Cleared by hand, so the mark checked below can only come from the move of the root.
    pupil->hasChanged = false;
    root->set_localPosition({0, 1, 0});
    EXPECT_TRUE(pupil->hasChanged);
}

TEST(TransformTest, EulerAnglesRoundTripThroughTheRotation) {
    Runtime rt;
    auto* t = Entik::Create("t")->transform();
    // The angles pass through a quaternion and back, hence the wider tolerance.
    t->set_localEulerAngles({30, 45, 60});
    ExpectNear(t->localEulerAngles(), {30, 45, 60}, 1e-3f);
}

}  // namespace

namespace {

Matrix4x4 Local(const Transform& t) { return Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale()); }

// The world matrix worked out from scratch, level by level from the root.
Matrix4x4 FromScratch(const Transform& t) { return t.parent() ? FromScratch(*t.parent()) * Local(t) : Local(t); }

// Compares exactly and not within a tolerance, so the kept matrix must come from the same
// multiplications in the same order as in FromScratch, parent times local.
void ExpectSameMatrix(const Matrix4x4& a, const Matrix4x4& b, const std::string& what) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(a.m[r][c], b.m[r][c]) << what << " [" << r << "][" << c << "]";
}

}  // namespace

// World matrices are kept between changes; each kind of change above a transform must reach it,
// read just before and just after.
TEST(TransformTest, AKeptWorldMatrixFollowsEveryChangeAboveIt) {
    Runtime rt;
    auto* root = Entik::Create("root")->transform();
    auto* middle = Entik::Create("middle", root)->transform();
    auto* leaf = Entik::Create("leaf", middle)->transform();
    auto* other = Entik::Create("other")->transform();
    root->set_localPosition({1, 2, 3});
    middle->set_localRotation(Quaternion::Euler(0, 0, 30));
    leaf->set_localPosition({0.5f, 0, 0});
    other->set_localPosition({-4, 0, 0});
    other->set_localScale({3, 3, 3});
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes build on each other in this order: moving middle back under root, for example,
    // needs the row before it to have moved it away.
    const Change changes[] = {
        {"root moved", [&] { root->set_localPosition({5, -1, 0}); }},
        {"middle turned", [&] { middle->set_localRotation(Quaternion::Euler(0, 0, 75)); }},
        {"middle scaled", [&] { middle->set_localScale({2, 0.5f, 1}); }},
        {"root placed by world position", [&] { root->set_position({0, 7, 0}); }},
        {"middle moved under another, keeping its local values", [&] { middle->SetParent(other, false); }},
        {"middle moved back, keeping its world pose", [&] { middle->SetParent(root, true); }},
        {"leaf itself moved", [&] { leaf->set_localPosition({0, 0, 2}); }},
        {"middle's fields written as a scene file does", [&] {
             // Reflect lists the fields with their addresses, so the value is written straight
             // into memory and no setter hears of it.
             FieldList fields;
             middle->Reflect(fields);
             *static_cast<Vector3*>(fields.Find("localPosition")->address) = {9, 9, 9};
             // Tells the transform about the direct write, so that matrices kept from the old
             // position are given up.
             middle->FieldsWritten();
         }},
    };
    for (const Change& change : changes) {
        // This read matters beyond its check: it makes the leaf keep a matrix, which the change
        // then has to make outdated.
        ExpectSameMatrix(leaf->localToWorldMatrix(), FromScratch(*leaf), std::string("before: ") + change.what);
        change.apply();
        ExpectSameMatrix(leaf->localToWorldMatrix(), FromScratch(*leaf), change.what);
        ExpectNear(leaf->position(), FromScratch(*leaf).MultiplyPoint3x4({0, 0, 0}));
    }
}
