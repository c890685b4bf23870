/*
 * Checks character movement, ragdolls, hand and head IK and throw velocities, with figures built
 * in code or from a small JSON prefab. The walking fixture builds four quads into a navigation
 * mesh; its tests give the mover targets or a point, step frames so that searches advance, then
 * prepare and start the walk. The ragdoll fixture hangs jointed limbs under one root and flips
 * them between animated and physical. The IK and velocity tests call the code directly and step no
 * frames.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationComponents.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EntikFile.h"
#include "engine/assets/Instantiate.h"

#include "engine/animation/Animator.h"
#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/CharacterJoint.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Physics.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"
#include "game/stage/CalcVelocity.h"
#include "game/stage/CharacterComponents.h"
#include "game/stage/HumanAnimatorIK.h"
#include "game/stage/MoveAlongPositionsController.h"
#include "game/stage/NavMeshMover.h"
#include "game/stage/NavMeshTargetPoint.h"
#include "game/stage/RagdollToggle.h"

using namespace engine;
using namespace App::Core;

namespace {

// A floor with a wall, a slope up to a raised platform and a platform nobody can reach.
class WalkingWorld : public ::testing::Test {
protected:
    WalkingWorld() {
        rt.SetFixedFrameTime(0.02f);
        // Each row is one quad, with corners in the order low x low z, high x low z, low x high z,
        // high x high z; the index pattern below relies on it. The slope climbs 1.5 over 4 units,
        // about 20.6 degrees, and its top edge lies on the platform's near edge. The island
        // touches no other quad.
        std::vector<Vector3> v = {
            {-10, 0, -10}, {10, 0, -10}, {-10, 0, 10}, {10, 0, 10},      // floor, y = 0
            {-2, 0, 2}, {2, 0, 2}, {-2, 1.5f, 6}, {2, 1.5f, 6},           // slope from z = 2 to 6
            {-2, 1.5f, 6}, {2, 1.5f, 6}, {-2, 1.5f, 9}, {2, 1.5f, 9},     // platform at y = 1.5
            {6, 5, 6}, {9, 5, 6}, {6, 5, 9}, {9, 5, 9},                   // island at y = 5
        };
        std::vector<int> idx;
        // Two triangles for each quad: q = 1 gives 4, 6, 7 and 4, 7, 5. The winding makes the
        // cross product of a triangle's edges point up, to +y.
        for (int q = 0; q < 4; ++q) idx.insert(idx.end(), {q * 4, q * 4 + 2, q * 4 + 3, q * 4, q * 4 + 3, q * 4 + 1});
        EXPECT_TRUE(NavigationSystem::Current().Build(v, idx, {}));
    }
    // With updatePosition off the agent doesn't write the transform, which leaves the path
    // controller to move the walker. Both are added before the mover, and `mover` then points at
    // the latest character's.
    Entik* Character(Vector3 at) {
        auto* e = Entik::Create("Walker");
        e->transform()->set_position(at);
        e->AddComponent<NavMeshAgent>()->set_updatePosition(false);
        auto* path = e->AddComponent<MoveAlongPositionsController>();
        path->SetSpeed(4.0f);
        mover = e->AddComponent<NavMeshMover>();
        return e;
    }
    NavMeshTargetPoint* Target(const char* name, Vector3 at, bool enabled) {
        auto* e = Entik::Create(name);
        e->transform()->set_position(at);
        auto* t = e->AddComponent<NavMeshTargetPoint>();
        t->set_enabled(enabled);
        return t;
    }
    Runtime rt;
    NavMeshMover* mover = nullptr;
};

TEST_F(WalkingWorld, AllTargetsSearchSkipsDisabledOnesOnePerFrameAndNamesTheFoundOne) {
    auto* walker = Character({0, 0, -5});
    auto* a = Target("A", {5, 0, 0}, false);
    auto* b = Target("B", {-5, 0, 0}, false);
    auto* c = Target("C", {0, 0, 5}, true);
    mover->AddTarget(a);
    mover->AddTarget(b);
    mover->AddTarget(c);
    Entik* found = nullptr;
    int calls = 0;
    mover->delegateOnFoundPath += [&](Entik* e) {
        found = e;
        ++calls;
    };
    mover->StartAllSearchPaths();
    EXPECT_TRUE(mover->isSearchHeld());
    EXPECT_EQ(found, nullptr);  // target A this frame, B at the next end of frame, C after that
    rt.Frame();
    EXPECT_EQ(found, nullptr);
    rt.Frame();
    EXPECT_EQ(found, c->entik());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(mover->HasPath());
    EXPECT_FALSE(mover->isSearchHeld());
    // Skipped targets stay in the list: disabled A and B still count along with C.
    EXPECT_EQ(mover->TargetTransforms().size(), 3u);
    EXPECT_TRUE(walker->GetComponent<NavMeshAgent>()->enabled());
}

TEST_F(WalkingWorld, ASearchWhileOneIsHeldStartsNothingAndNoReachableTargetKeepsCycling) {
    Character({0, 0, -5});
    auto* island = Target("Island", {7, 5, 7}, true);
    mover->AddTarget(island);
    int found = 0;
    mover->delegateOnFoundPath += [&](Entik*) { ++found; };
    mover->StartAllSearchPaths();
    rt.RunFrames(20);
    EXPECT_EQ(found, 0);
    EXPECT_TRUE(mover->isSearchHeld());
    mover->StartAllSearchPaths();  // held: nothing new
    mover->StopSearch();
    EXPECT_FALSE(mover->isSearchHeld());

    // A finished single-point search keeps its handle until StopSearch or PrepareMove.
    std::vector<bool> results;
    mover->SearchPath({7, 5, 7}, [&](bool ok) { results.push_back(ok); });
    rt.RunFrames(2);
    ASSERT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(mover->HasPath());
    auto* reachable = Target("Near", {3, 0, 0}, true);
    mover->AddTarget(reachable);
    mover->StartAllSearchPaths();
    // Long enough for a new search, at one target a frame, to pass the island and reach Near, so a
    // count of 0 shows that none began.
    rt.RunFrames(3);
    EXPECT_EQ(found, 0);  // still held by the single search
    // A hold blocks StartAllSearchPaths but not another SearchPath, which runs and adds its own
    // result.
    mover->SearchPath({3, 0, 0}, [&](bool ok) { results.push_back(ok); });
    rt.RunFrames(2);
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    EXPECT_TRUE(mover->HasPath());
}

TEST_F(WalkingWorld, PrepareMoveWalksASlopeLevelAndEveryCallbackFiresAtTheEnd) {
    auto* walker = Character({0, 0, -4});
    bool ok = false;
    mover->SearchPath({0, 1.5f, 8}, [&](bool r) { ok = r; });
    rt.RunFrames(2);
    ASSERT_TRUE(ok);
    LogCapture log;
    int first = 0, second = 0;
    mover->PrepareMove([&] { ++first; });
    // A second call adds its callback to the first one's instead of replacing it.
    mover->PrepareMove([&] { ++second; });
    EXPECT_FALSE(walker->GetComponent<NavMeshAgent>()->enabled());
    bool logged = false;
    for (const auto& line : log.Lines()) logged = logged || line.find("==== Move1") != std::string::npos;
    EXPECT_TRUE(logged);
    mover->Move();
    float highest = 0.0f;
    // Twelve units at speed 4 take about 3 s, or 150 frames of 0.02 s; 300 is a cap that ends the
    // loop if the walk never finishes. The loop stops after the frame in which `first` fires, so
    // `second` has to fire by that same frame.
    for (int i = 0; i < 300 && first == 0; ++i) {
        rt.Frame();
        highest = std::max(highest, walker->transform()->position().y);
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(highest, 0.0f);  // the corners' heights were replaced by the walker's own
    EXPECT_NEAR(walker->transform()->position().z, 8.0f, 0.2f);
}

// A torso with two limbs joined to it and an animator on the root.
class RagdollTest : public ::testing::Test {
protected:
    // The root must exist before Limb parents to it, and the torso before the arms, whose joints
    // need its body. The boxes are 0.3 wide and their centres 0.4 apart, which leaves a gap of 0.1
    // between torso and arm.
    RagdollTest() {
        rt.SetFixedFrameTime(0.02f);
        root = Entik::Create("Figure");
        root->transform()->set_position({0, 3, 0});
        root->AddComponent<Animator>();
        root->AddComponent<SphereCollider>()->set_isTrigger(true);  // the root's own: never a limb
        torso = Limb("Torso", {0, 0, 0}, nullptr);
        Limb("ArmL", {-0.4f, 0, 0}, torso);
        Limb("ArmR", {0.4f, 0, 0}, torso);
    }
    // Each limb hangs directly under the root, arms included, so in a fall only a joint ties an
    // arm to the torso. The body is added before the joint, and a null `joinTo` gives a limb
    // without a joint.
    Entik* Limb(const char* name, Vector3 local, Entik* joinTo) {
        auto* e = Entik::Create(name);
        e->transform()->SetParent(root->transform(), false);
        e->transform()->set_localPosition(local);
        e->AddComponent<BoxCollider>()->set_size({0.3f, 0.3f, 0.3f});
        e->AddComponent<Rigidbody>();
        if (joinTo) e->AddComponent<CharacterJoint>()->set_connectedBody(joinTo->GetComponent<Rigidbody>());
        return e;
    }
    // The limbs are already built when the toggle is added. Adding it leaves the figure animated,
    // with the torso's body kinematic and its collider off, as the first ragdoll test checks;
    // `ragdoll` switches that over at once.
    RagdollToggle* Toggle(bool ragdoll) {
        auto* t = root->AddComponent<RagdollToggle>();
        if (ragdoll) t->RagdollOn();
        return t;
    }
    Runtime rt;
    Entik* root;
    Entik* torso;
};

TEST_F(RagdollTest, OnMakesLimbsDynamicWithCollidersAndStopsTheAnimatorOffRestoresTheFigure) {
    auto* toggle = Toggle(false);
    EXPECT_EQ(toggle->limbBodyCount(), 3);
    EXPECT_TRUE(torso->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(torso->GetComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(root->GetComponent<Animator>()->enabled());
    EXPECT_TRUE(root->GetComponent<SphereCollider>()->enabled());
    rt.RunFrames(20);
    EXPECT_FLOAT_EQ(torso->transform()->position().y, 3.0f);  // held by the animation

    toggle->RagdollOn();
    EXPECT_FALSE(torso->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(torso->GetComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(root->GetComponent<Animator>()->enabled());
    toggle->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    // Forty frames are 0.8 s: free fall at 9.81 covers about 3.1, and a sideways speed of 1 about
    // 0.8. The fixture has no floor, and the limits below leave room for damping and joints.
    rt.RunFrames(40);
    EXPECT_LT(torso->transform()->position().y, 2.0f);  // limp: it falls
    EXPECT_GT(torso->transform()->position().x, 0.3f);  // pushed by the force
    Vector3 arm = root->transform()->Find("ArmL")->position();
    EXPECT_LT(Vector3::Distance(arm, torso->transform()->position()), 0.6f);  // held by its joint

    toggle->RagdollOff();
    EXPECT_TRUE(torso->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(torso->GetComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(root->GetComponent<Animator>()->enabled());
}

TEST_F(RagdollTest, DiscardLeavesNoBodyJointOrLimbColliderBehind) {
    auto* toggle = Toggle(true);
    rt.RunFrames(5);
    auto& world = rt.Module<Physics3DWorld>();
    // One joint for each arm; the torso has none.
    ASSERT_EQ(world.constraintCount(), 2);
    toggle->DiscardRagdoll();
    rt.RunFrames(2);
    EXPECT_EQ(world.constraintCount(), 0);
    EXPECT_EQ(world.bodyCount(), 0);
    EXPECT_EQ(world.jointCount(), 0);
    EXPECT_TRUE(root->GetComponentsInChildren<BoxCollider>().empty());
    EXPECT_NE(root->GetComponent<SphereCollider>(), nullptr);
    EXPECT_EQ(root->transform()->childCount(), 3);  // the figure stays as it lies
}

TEST(HumanAnimatorIKTest, EachIKPassSetsTheAnchoredGoalsAndLeavesTheOthers) {
    Runtime rt;
    auto* figure = Entik::Create("Figure");
    auto* animator = figure->AddComponent<Animator>();
    auto* ik = figure->AddComponent<HumanAnimatorIK>();
    auto* cup = Entik::Create("Cup");
    cup->transform()->set_position({1, 2, 3});
    auto* camera = Entik::Create("Camera");
    camera->transform()->set_position({0, 1, -5});
    // A marker value: if the pass wrote to the right hand, which has no anchor, 0.25 would be
    // lost.
    animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 0.25f);
    ik->SetLeftHandAnchor(cup->transform());
    ik->SetHeadAnchor(camera->transform());
    ik->OnAnimatorIK(0);
    EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 1.0f);
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::LeftHand), Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 0.25f);  // not anchored
    EXPECT_FLOAT_EQ(animator->lookAtWeight(), 0.0f);  // the look-at weights default to 0
    EXPECT_EQ(animator->lookAtPosition(), Vector3(0, 1, -5));
    // The anchor is followed, not read once: the cup's new place shows up at the next pass.
    cup->transform()->set_position({2, 2, 2});
    ik->OnAnimatorIK(0);
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::LeftHand), Vector3(2, 2, 2));
}

TEST(HumanAnimatorIKTest, TheRightHandAndTheHeadTakeTheirOwnAnchorsAndWeights) {
    Runtime rt;
    auto& registry = ComponentRegistry::Get();
    RegisterAnimationComponents(registry);
    RegisterCharacterComponents(registry);
    // The four weights differ, so a mix-up between the hands, or between the whole look-at and the
    // head, fails a check below.
    const auto doc = nlohmann::json::parse(R"({"name": "Figure", "components": [
        {"type": "Animator"},
        {"type": "HumanAnimatorIK", "_Weight": 0.8, "_HeadWeight": 0.6, "_WeightLeft": 0.3, "_WeightRight": 0.7}]})");
    auto prefab = ReadPrefabJson(doc, "figure");
    ASSERT_NE(prefab, nullptr);
    Entik* figure = Instantiate(prefab.get());
    auto* animator = figure->GetComponent<Animator>();
    auto* ik = figure->GetComponent<HumanAnimatorIK>();
    auto* left = Entik::Create("Left");
    left->transform()->set_position({-1, 1, 0});
    auto* right = Entik::Create("Right");
    right->transform()->set_position({1, 1, 0});
    auto* look = Entik::Create("Look");
    look->transform()->set_position({0, 2, 4});
    ik->SetLeftHandAnchor(left->transform());
    ik->SetRightHandAnchor(right->transform());
    ik->SetHeadAnchor(look->transform());
    ik->OnAnimatorIK(0);
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::LeftHand), Vector3(-1, 1, 0));
    EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.3f);
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::RightHand), Vector3(1, 1, 0));
    EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 0.7f);
    EXPECT_EQ(animator->lookAtPosition(), Vector3(0, 2, 4));
    EXPECT_FLOAT_EQ(animator->lookAtWeight(), 0.8f);
    EXPECT_FLOAT_EQ(animator->lookAtHeadWeight(), 0.6f);
}

TEST(CalcVelocityTest, ThrowExamples) {
    Runtime rt;
    Physics::set_gravity({0, -9.81f, 0});
    // The sideways part is distance over time, 2 / 1; the upward part must make up for gravity's
    // drop, 9.81 * 1 / 2 = 4.905.
    Vector3 v = CalcVelocity::CalcInitialVelocityWithTime(1.0f, {2, 0, 0});
    EXPECT_NEAR(v.x, 2.0f, 1e-5f);
    EXPECT_NEAR(v.y, 4.905f, 1e-4f);
    EXPECT_NEAR(v.z, 0.0f, 1e-6f);
    // On level ground at 45 degrees the speed is sqrt(9.81 * 4) = 6.26, and each part is 6.26 *
    // 0.7071 = 4.43.
    Vector3 w = CalcVelocity::CalcInitialVelocity(45.0f, {4, 0, 0});
    EXPECT_NEAR(w.x, 4.43f, 0.01f);
    EXPECT_NEAR(w.y, 4.43f, 0.01f);
    EXPECT_NEAR(w.z, 0.0f, 1e-6f);
    // Launched at the angle asked, and the arc passes through the point.
    for (float degree : {30.0f, 60.0f}) {
        const Vector3 d{3, 1, 4};
        const Vector3 u = CalcVelocity::CalcInitialVelocity(degree, d);
        const float across = Vector3(u.x, 0, u.z).magnitude();
        EXPECT_NEAR(std::atan2(u.y, across) * 57.2957795f, degree, 0.01f);
        const float t = 5.0f / across;  // 5 = the distance across the ground to (3, 4)
        // At 60 degrees the ground speed is about 4.0 and the upward speed 6.93, so t = 1.25 and
        // the height is 8.66 - 7.66 = 1, the point's y.
        EXPECT_NEAR(u.y * t - 9.81f * t * t / 2.0f, d.y, 1e-3f) << degree;
        EXPECT_NEAR(u.x / u.z, 0.75f, 1e-5f) << degree;
    }
    // A launch too steep to pass through the point: no NaN.
    Vector3 steep = CalcVelocity::CalcInitialVelocity(5.0f, {1, 10, 0});
    // At 5 degrees a straight line has climbed only 0.087 after 1 unit across, far below 10, so
    // the usual projectile formula would take the root of a negative number.
    EXPECT_TRUE(std::isfinite(steep.x) && std::isfinite(steep.y));
}

}  // namespace
