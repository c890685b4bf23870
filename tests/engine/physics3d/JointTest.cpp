/*
 * Checks hinge and character joints by running simulated frames and then reading body poses and
 * the physics world's counts. Each test builds box bodies, adds a joint to one of them and runs
 * frames before looking, because the constraint is checked only after the world has stepped. A
 * joint component and its constraint are counted separately, so a joint can outlive what it held
 * and remain as an inactive component. Frame time is fixed, which lets the fall distances in the
 * checks be worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/Entik.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/CharacterJoint.h"
#include "engine/physics3d/HingeJoint.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/physics3d/Rigidbody.h"

using namespace engine;

namespace {

class JointTest : public ::testing::Test {
protected:
    JointTest() { rt.SetFixedFrameTime(0.02f); }
    // Boxes of side 0.3 keep jointed bodies from touching: torso and arm centres 0.5 apart still
    // leave a gap of 0.2, so only the joint acts between them.
    Entik* Body(const char* name, Vector3 at, bool kinematic = false) {
        auto* e = Entik::Create(name);
        e->transform()->set_position(at);
        e->AddComponent<BoxCollider>()->set_size({0.3f, 0.3f, 0.3f});
        auto* rb = e->AddComponent<Rigidbody>();
        rb->set_isKinematic(kinematic);
        return e;
    }
    Physics3DWorld& world() { return rt.Module<Physics3DWorld>(); }
    Runtime rt;
};

TEST_F(JointTest, AHingeToTheWorldSwingsABodyRoundItsAnchor) {
    auto* bob = Body("Bob", {1, 2, 0});
    // No connected body is set, so this hinge holds the body to the world itself.
    auto* hinge = bob->AddComponent<HingeJoint>();
    hinge->set_anchor({-1, 0, 0});  // the pivot at (0, 2, 0)
    hinge->set_axis({0, 0, 1});
    auto* free = Body("Free", {5, 2, 0});
    // 25 frames of 0.02 s make 0.5 s, in which a free body drops about 0.5 * 9.81 * 0.25 = 1.23,
    // from 2 to about 0.77. The last check allows up to 0.87.
    rt.RunFrames(25);
    EXPECT_TRUE(hinge->isActive());
    EXPECT_EQ(world().constraintCount(), 1);
    Vector3 p = bob->transform()->position();
    EXPECT_NEAR(Vector3::Distance(p, {0, 2, 0}), 1.0f, 0.05f);
    EXPECT_LT(p.y, 1.8f);                       // it swung down
    EXPECT_NEAR(p.z, 0.0f, 0.01f);              // only about the hinge axis
    EXPECT_LT(free->transform()->position().y, 2.0f - 0.5f * 9.81f * 0.25f + 0.1f);  // the free one fell
}

TEST_F(JointTest, ACharacterJointHoldsALimbToAKinematicParentAndSurvivesABodyRebuild) {
    auto* torso = Body("Torso", {0, 3, 0}, true);
    auto* arm = Body("Arm", {0, 2.5f, 0});
    auto* joint = arm->AddComponent<CharacterJoint>();
    joint->set_connectedBody(torso->GetComponent<Rigidbody>());
    joint->set_anchor({0, 0.5f, 0});  // the shoulder at the torso's centre
    joint->set_axis({0, -1, 0});
    // The sideways push strains the joint, so the shoulder check below proves more than a limb
    // hanging at rest would.
    arm->GetComponent<Rigidbody>()->AddForce({40, 0, 0}, ForceMode::Impulse);
    rt.RunFrames(30);
    ASSERT_TRUE(joint->isActive());
    Vector3 shoulder = arm->transform()->TransformPoint({0, 0.5f, 0});
    EXPECT_NEAR(Vector3::Distance(shoulder, {0, 3, 0}), 0.0f, 0.05f);
    EXPECT_LT(arm->transform()->position().y, 3.0f);  // hangs within the cone, never above

    // Kinematic for a while (an animated pose), then dynamic again: the joint is rebuilt.
    arm->GetComponent<Rigidbody>()->set_isKinematic(true);
    rt.RunFrames(5);
    arm->GetComponent<Rigidbody>()->set_isKinematic(false);
    rt.RunFrames(30);
    EXPECT_TRUE(joint->isActive());
    // Still one: the rebuild must replace the old constraint, not add a second beside it.
    EXPECT_EQ(world().constraintCount(), 1);
    shoulder = arm->transform()->TransformPoint({0, 0.5f, 0});
    EXPECT_NEAR(Vector3::Distance(shoulder, {0, 3, 0}), 0.0f, 0.05f);
}

TEST_F(JointTest, DestroyingABodyOrTheJointLeavesNoConstraintAndNeverPinsToTheWorld) {
    auto* torso = Body("Torso", {0, 3, 0}, true);
    auto* arm = Body("Arm", {0, 2.5f, 0});
    auto* joint = arm->AddComponent<CharacterJoint>();
    joint->set_connectedBody(torso->GetComponent<Rigidbody>());
    rt.RunFrames(3);
    ASSERT_EQ(world().constraintCount(), 1);

    Object::Destroy(torso);
    // Half a second of free fall takes the arm from about 2.5 to about 1.3, under the 1.5 checked
    // below. A joint that fell back to holding the world would keep it higher.
    rt.RunFrames(25);
    EXPECT_EQ(world().constraintCount(), 0);
    EXPECT_FALSE(joint->isActive());
    EXPECT_LT(arm->transform()->position().y, 1.5f);  // falls freely: not held to the world

    auto* leg = Body("Leg", {3, 2, 0});
    auto* hinge = leg->AddComponent<HingeJoint>();
    // A hinge that never had a connected body does make a constraint, unlike the arm's joint,
    // whose connected body was destroyed.
    rt.RunFrames(2);
    ASSERT_EQ(world().constraintCount(), 1);
    Object::Destroy(hinge);
    rt.RunFrames(2);
    EXPECT_EQ(world().constraintCount(), 0);
    EXPECT_EQ(world().jointCount(), 1);  // the arm's joint, holding nothing
    Object::Destroy(leg);
    Object::Destroy(arm);
    rt.RunFrames(2);
    EXPECT_EQ(world().jointCount(), 0);
    EXPECT_EQ(world().bodyCount(), 0);
}

}  // namespace
