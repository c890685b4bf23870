/*
 * Tests the Animator from controller JSON to the moved transforms: states, transitions,
 * parameters, state behaviours, inverse kinematics and error reports. Most cases parse a
 * controller from a string, attach it to an "Eye" with a child "Lid", set parameters and run
 * frames of exactly 0.25 s, then compare the current state and the lid's position with values
 * worked out from the frame count. Parameter changes and Play requests take effect at the next
 * evaluation, so a frame has to run between a change and the check of its result. The clips and
 * the test behaviours must be registered before a controller that names them is parsed.
 */
#include <gtest/gtest.h>

#include "AnimationTestSupport.h"
#include "TestBehaviours.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using namespace engine;
using namespace engine::testing;

namespace {

// Clips shared by the cases: "Slide" moves the child "Lid" along x from 0 to 1 over a looping
// second; "Pop" runs half a second; "Closed" and "Opened" hold the lid's y at 0 and 1.
class AnimatorTest : public AnimationFixture {
protected:
    // The behaviours are registered here because controllers refer to them by type name, and a
    // type that is not known is a parse error. Closed and Opened have a single key each, so they
    // hold a constant y that tells which state is being applied.
    AnimatorTest() {
        RegisterTestBehaviours();
        assets.Write("resources/Anim/Slide.anim.json",
                     R"({"loop": true, "curves": [{"path": "Lid", "property": "localPosition.x", "keys": [[0, 0], [1, 1]]}]})");
        assets.Write("resources/Anim/Pop.anim.json",
                     R"({"curves": [{"path": "Lid", "property": "localScale.x", "keys": [[0, 1], [0.5, 2]]}]})");
        assets.Write("resources/Anim/Closed.anim.json",
                     R"({"curves": [{"path": "Lid", "property": "localPosition.y", "keys": [[0, 0]]}]})");
        assets.Write("resources/Anim/Opened.anim.json",
                     R"({"curves": [{"path": "Lid", "property": "localPosition.y", "keys": [[0, 1]]}]})");
        UseAssets();
    }

    // An entik "Eye" with a child "Lid" and an animator playing `controllerJson`.
    Animator* Make(const std::string& controllerJson, const std::string& name = "Eye") {
        // `lid` ends up at the child made last. A test with two animators must keep the earlier
        // lid itself if it still needs it, as the cycle offset case does.
        auto* e = Entik::Create(name);
        lid = Entik::Create("Lid", e->transform())->transform();
        auto* animator = e->AddComponent<Animator>();
        animator->controller = AnimatorController::Parse(controllerJson, name + ".controller.json");
        return animator;
    }
    // The state info can only be asked whether it has a given name, so this tries the names the
    // tests use. A state with another name comes back as "?" until it is added to the list.
    std::string State(Animator* a, int layer = 0) {
        auto info = a->GetCurrentAnimatorStateInfo(layer);
        for (const char* n : {"Idle", "Pop", "Closed", "Opened", "A", "B"})
            if (info.IsName(n)) return n;
        return "?";
    }

    Transform* lid = nullptr;
};

TEST_F(AnimatorTest, ABoolConditionSwitchesStatesBothWays) {
    auto* a = Make(R"({"parameters": [{"name": "Open", "type": "bool"}],
      "layers": [{"states": [{"name": "Closed", "clip": "Anim/Closed"}, {"name": "Opened", "clip": "Anim/Opened"}],
                  "transitions": [{"from": "Closed", "to": "Opened", "conditions": [{"parameter": "Open", "mode": "if"}]},
                                  {"from": "Opened", "to": "Closed", "conditions": [{"parameter": "Open", "mode": "ifNot"}]}]}]})");
    // The layer names no default state, so it starts in the first one listed, Closed.
    rt.Frame();
    EXPECT_EQ(State(a), "Closed");
    EXPECT_FLOAT_EQ(lid->localPosition().y, 0.0f);

    a->SetBool("Open", true);
    rt.Frame();
    EXPECT_EQ(State(a), "Opened");
    EXPECT_FLOAT_EQ(lid->localPosition().y, 1.0f);
    rt.Frame();
    EXPECT_EQ(State(a), "Opened");  // a bool is not consumed: it holds the state

    // The hash of a name addresses the same parameter as the name itself.
    a->SetBool(Animator::StringToHash("Open"), false);
    rt.Frame();
    EXPECT_EQ(State(a), "Closed");
    EXPECT_FLOAT_EQ(lid->localPosition().y, 0.0f);
}

TEST_F(AnimatorTest, ATriggerFiresOnceAndStaysSetUntilATransitionConsumesIt) {
    auto* a = Make(R"({"parameters": [{"name": "Appear", "type": "trigger"}],
      "layers": [{"states": [{"name": "Idle", "clip": "Anim/Slide"},
                             {"name": "Pop", "clip": "Anim/Pop", "behaviours": [{"type": "CountingBehaviour"}]}],
                  "transitions": [{"from": "Idle", "to": "Pop", "conditions": [{"parameter": "Appear", "mode": "if"}]},
                                  {"from": "Pop", "to": "Idle", "hasExitTime": true, "exitTime": 1}]}]})");
    // The behaviour copies can be fetched before the first frame has run, which lets the test hold
    // on to the counters from the start.
    auto* pop = a->GetBehaviour<CountingBehaviour>();
    ASSERT_NE(pop, nullptr);
    rt.Frame();
    EXPECT_EQ(State(a), "Idle");

    a->SetTrigger("Appear");
    EXPECT_TRUE(a->GetBool("Appear"));
    // The state entered by a transition starts at time 0 in that frame, so Pop needs two more
    // frames to reach its exit time of 1, which is 0.5 s.
    rt.Frame();
    EXPECT_EQ(State(a), "Pop");
    EXPECT_FALSE(a->GetBool("Appear"));  // consumed by the transition it fired
    EXPECT_EQ(pop->enters, 1);

    // Set again while no transition from Pop tests it: it waits.
    a->SetTrigger("Appear");
    rt.Frame();  // Pop at 0.25 s of 0.5
    EXPECT_EQ(State(a), "Pop");
    EXPECT_TRUE(a->GetBool("Appear"));
    rt.Frame();  // the exit time is reached
    EXPECT_EQ(State(a), "Idle");
    EXPECT_EQ(pop->exits, 1);
    rt.Frame();  // back in Idle, the waiting trigger fires
    EXPECT_EQ(State(a), "Pop");
    EXPECT_EQ(pop->enters, 2);
    EXPECT_FALSE(a->GetBool("Appear"));

    // Pop takes two of these frames to run out and Idle gets the other four. The trigger was used
    // up on entry, so nothing leads back to Pop and the count stays at 2.
    rt.RunFrames(6);
    EXPECT_EQ(State(a), "Idle");
    EXPECT_EQ(pop->enters, 2);

    // A trigger that is reset before the next evaluation never fires.
    a->SetTrigger("Appear");
    a->ResetTrigger("Appear");
    rt.Frame();
    EXPECT_EQ(State(a), "Idle");
}

TEST_F(AnimatorTest, AnExitTimeTransitionWaitsForThatManyLoops) {
    const char* controller = R"({"layers": [{"states": [{"name": "A", "clip": "Anim/Slide"}, {"name": "B"}],
      "transitions": [{"from": "A", "to": "B", "hasExitTime": true, "exitTime": 0.75}]}]})";
    struct Case {
        float animatorSpeed;
        int framesInA;  // frames of 0.25 s that end still in A
    } cases[] = {{1.0f, 2}, {2.0f, 1}, {0.5f, 5}, {0.25f, 11}};
    for (const auto& c : cases) {
        auto* a = Make(controller, "Speed" + std::to_string(c.animatorSpeed));
        a->speed = c.animatorSpeed;
        for (int i = 0; i < c.framesInA; ++i) {
            rt.Frame();
            EXPECT_EQ(State(a), "A") << "speed " << c.animatorSpeed << " frame " << i + 1;
        }
        rt.Frame();
        EXPECT_EQ(State(a), "B") << "speed " << c.animatorSpeed;
        // Removes this case's animator so that only one is running in the next case.
        Object::DestroyImmediate(a->entik());
    }
}

TEST_F(AnimatorTest, ACycleOffsetReadFromAParameterShiftsTheNormalizedTime) {
    const char* controller = R"({"parameters": [{"name": "IdleOffset", "type": "float"}],
      "layers": [{"states": [{"name": "Idle", "clip": "Anim/Slide", "cycleOffset": "IdleOffset"}]}]})";
    auto* plain = Make(controller, "Plain");
    // Saved now because the next Make points `lid` at the shifted animator's child.
    Transform* plainLid = lid;
    auto* shifted = Make(controller, "Shifted");
    shifted->SetFloat("IdleOffset", 0.5f);

    // Both animators have played 0.25 of the loop; the offset adds 0.5 to one of them, giving
    // 0.75, and the pose is sampled at the shifted time.
    rt.Frame();
    EXPECT_FLOAT_EQ(plain->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    EXPECT_FLOAT_EQ(shifted->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
    EXPECT_FLOAT_EQ(plainLid->localPosition().x, 0.25f);
    EXPECT_FLOAT_EQ(lid->localPosition().x, 0.75f);

    rt.Frame();  // 1.0 normalized: the looping clip is back at its start
    EXPECT_FLOAT_EQ(lid->localPosition().x, 0.0f);
    // Three frames make 0.75 of the loop. With the offset back at 0 that is the time shown, so the
    // offset is added when sampling and does not build up in the played time.
    shifted->SetFloat("IdleOffset", 0.0f);  // read on every evaluation
    rt.Frame();
    EXPECT_FLOAT_EQ(lid->localPosition().x, 0.75f);
}

TEST_F(AnimatorTest, AStateBehaviourEntersOnceAndItsParameterShowsInTheSameEvaluation) {
    const char* controller = R"({"parameters": [{"name": "IdleOffset", "type": "float"}],
      "layers": [{"states": [{"name": "Idle", "clip": "Anim/Slide", "cycleOffset": "IdleOffset",
                              "behaviours": [{"type": "CountingBehaviour", "setOnEnter": "IdleOffset", "value": 0.5}]}]}]})";
    auto* a = Make(controller, "First");
    auto* other = Make(controller, "Second");
    auto* b = a->GetBehaviour<CountingBehaviour>();
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, other->GetBehaviour<CountingBehaviour>());  // each animator has its own copy
    EXPECT_EQ(b->value, 0.5f);                               // fields copied from the file's behaviour
    EXPECT_EQ(b->enters, 0);

    // The enter hook sees time 0, before the frame's step. It sets the offset to 0.5, and the same
    // frame then shows 0.25 + 0.5 = 0.75, so the offset has to be read after the hook has run.
    rt.Frame();
    EXPECT_EQ(b->enters, 1);
    EXPECT_FLOAT_EQ(b->enteredAt, 0.0f);
    EXPECT_FLOAT_EQ(a->GetFloat("IdleOffset"), 0.5f);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);

    rt.RunFrames(7);  // looping does not enter again
    EXPECT_EQ(b->enters, 1);
    // One frame and then seven more: the frame that enters the state also counts as an update.
    EXPECT_EQ(b->updates, 8);
    EXPECT_EQ(b->exits, 0);
    EXPECT_EQ(other->GetBehaviour<CountingBehaviour>()->enters, 1);
}

// Layers are numbered from 0 in file order, so Arms is 1 and Legs is 3. Legs has no states at all
// and still gets its call. Each frame calls the layers in ascending order, hence 1, 3 twice over
// two frames. A disabled component and one on a child entik hear nothing.
TEST_F(AnimatorTest, OnAnimatorIKReachesTheEntiksComponentsOnlyForLayersWithTheIKPass) {
    auto* a = Make(R"({"layers": [{"name": "Base", "states": [{"name": "Idle"}]},
                                  {"name": "Arms", "ikPass": true, "states": [{"name": "Idle"}]},
                                  {"name": "Face", "states": [{"name": "Idle"}]},
                                  {"name": "Legs", "ikPass": true}]})");
    auto* listener = a->entik()->AddComponent<IKListener>();
    auto* disabled = a->entik()->AddComponent<IKListener>();
    disabled->set_enabled(false);
    auto* child = lid->entik()->AddComponent<IKListener>();

    rt.RunFrames(2);
    EXPECT_EQ(listener->layers, (std::vector<int>{1, 3, 1, 3}));
    EXPECT_TRUE(disabled->layers.empty());
    EXPECT_TRUE(child->layers.empty());

    auto* plain = Make(R"({"layers": [{"states": [{"name": "Idle"}]}]})", "NoIK");
    auto* unheard = plain->entik()->AddComponent<IKListener>();
    rt.Frame();
    EXPECT_TRUE(unheard->layers.empty());
}

// A right arm (shoulder at (0, 2, 0), elbow one unit along +x, hand one unit below the elbow) and
// a head at (0, 3, 0) looking along +z.
class AnimatorIKTest : public AnimatorTest {
protected:
    // The bone paths are relative to the animator's entik, and the bones are created after Make
    // but before the first frame, in time for the first evaluation. Idle has no clip, so only the
    // IK moves them. With the body at the origin the hand rests at (1, 1, 0), which the weight
    // cases build on.
    AnimatorIKTest() {
        animator = Make(R"({"ikBones": {"rightHand": "Shoulder/Elbow/Hand", "head": "Head"},
                           "layers": [{"ikPass": true, "states": [{"name": "Idle"}]}]})", "Body");
        Transform* body = animator->transform();
        shoulder = Entik::Create("Shoulder", body)->transform();
        shoulder->set_localPosition({0, 2, 0});
        elbow = Entik::Create("Elbow", shoulder)->transform();
        elbow->set_localPosition({1, 0, 0});
        hand = Entik::Create("Hand", elbow)->transform();
        hand->set_localPosition({0, -1, 0});
        head = Entik::Create("Head", body)->transform();
        head->set_localPosition({0, 3, 0});
        listener = animator->entik()->AddComponent<IKListener>();
        listener->setGoals = true;
        listener->lookTarget = {0, 3, 5};  // straight ahead unless a case moves it
    }
    // Compares each axis on its own, with a tolerance wide enough for the rounding of the chained
    // rotations.
    static void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
        EXPECT_NEAR(actual.x, expected.x, 2e-3f) << what;
        EXPECT_NEAR(actual.y, expected.y, 2e-3f) << what;
        EXPECT_NEAR(actual.z, expected.z, 2e-3f) << what;
    }

    Animator* animator = nullptr;
    Transform *shoulder = nullptr, *elbow = nullptr, *hand = nullptr, *head = nullptr;
    IKListener* listener = nullptr;
};

// The goal is about 1.75 units from the shoulder, less than the arm's full length of 2, so it can
// be reached exactly by bending the elbow. The distances show that the solver only rotates the
// bones and does not stretch them.
TEST_F(AnimatorIKTest, TheHandReachesItsGoalAndKeepsTheBoneLengths) {
    listener->handTarget = {1.2f, 1.0f, 0.8f};
    rt.Frame();
    ExpectNear(hand->position(), listener->handTarget, "hand");
    EXPECT_NEAR(Vector3::Distance(shoulder->position(), elbow->position()), 1.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(elbow->position(), hand->position()), 1.0f, 1e-4f);
    ExpectNear(shoulder->position(), {0, 2, 0}, "shoulder stays");
}

// Halfway from the rest position (1, 1, 0) to the goal (1.2, 1, 0.8) is (1.1, 1, 0.4). The blend
// must start from the animated pose in every frame; starting from the last result would give
// (1.15, 1, 0.6) in the second frame and drift on toward the goal.
TEST_F(AnimatorIKTest, AHalfWeightGoesHalfWayEveryFrameRatherThanCreepingOn) {
    listener->handTarget = {1.2f, 1.0f, 0.8f};
    listener->handWeight = 0.5f;
    for (int frame = 0; frame < 3; ++frame) {
        rt.Frame();
        ExpectNear(hand->position(), {1.1f, 1.0f, 0.4f}, "half way");
    }
    listener->handWeight = 0.0f;
    rt.Frame();
    ExpectNear(hand->position(), {1, 1, 0}, "weight 0 leaves the animated pose");
}

// The goal is 10 units from the shoulder and the two bones add up to 2, so the best the arm can do
// is lie straight along +z with the hand 2 units out.
TEST_F(AnimatorIKTest, AGoalOutOfReachStretchesTheArmTowardIt) {
    listener->handTarget = {0, 2, 10};
    rt.Frame();
    Vector3 reach = hand->position() - shoulder->position();
    EXPECT_NEAR(reach.magnitude(), 2.0f, 1e-3f);
    ExpectNear(reach.normalized(), {0, 0, 1}, "toward the goal");
}

TEST_F(AnimatorIKTest, TheHeadTurnsToItsLookAtPointWithinTheClamp) {
    struct Case {
        Vector3 target;
        float clamp;
        Vector3 forward;
    } cases[] = {
        {{3, 3, 0}, 0.0f, {1, 0, 0}},                   // a quarter turn, unclamped
        {{0, 6, 0}, 0.0f, {0, 1, 0}},                   // straight up
        {{-3, 3, 0}, 0.75f, {-0.7071f, 0, 0.7071f}},    // clamped to 45 degrees
        {{0, 3, -3}, 0.5f, {-1, 0, 0}},                 // behind: clamped to 90 degrees
    };
    for (const auto& c : cases) {
        listener->lookTarget = c.target;
        listener->lookClamp = c.clamp;
        rt.Frame();
        Vector3 f = head->forward();
        // Only the angle is defined for the turn to a point straight behind; the side it takes is not.
        if (c.target.z < 0) {
            EXPECT_NEAR(Vector3::Angle(f, {0, 0, 1}), 90.0f, 0.1f);
        } else {
            ExpectNear(f, c.forward, "head forward");
        }
    }
}

// A time scale of 0 makes scaled frames add nothing, while the unscaled animator still gets two
// steps of 0.25 on its one second clip.
TEST_F(AnimatorTest, UnscaledAnimatorsKeepPlayingWhileTimeIsPaused) {
    const char* controller = R"({"layers": [{"states": [{"name": "Idle", "clip": "Anim/Slide"}]}]})";
    auto* scaled = Make(controller, "Scaled");
    auto* unscaled = Make(controller, "Unscaled");
    unscaled->updateMode = AnimatorUpdateMode::UnscaledTime;
    Time::set_timeScale(0.0f);
    rt.RunFrames(2);
    EXPECT_FLOAT_EQ(scaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_FLOAT_EQ(unscaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
}

// Five frames run, but only the first and the last count, giving 0.5. Neither disabling the
// component nor deactivating the entik restarts the state or lets the missed time catch up.
TEST_F(AnimatorTest, ADisabledOrInactiveAnimatorHoldsItsStateAndPose) {
    auto* a = Make(R"({"layers": [{"states": [{"name": "Idle", "clip": "Anim/Slide"}]}]})");
    rt.Frame();
    a->set_enabled(false);
    rt.RunFrames(2);
    EXPECT_FLOAT_EQ(lid->localPosition().x, 0.25f);
    a->set_enabled(true);
    a->entik()->SetActive(false);
    rt.Frame();
    a->entik()->SetActive(true);
    rt.Frame();
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(lid->localPosition().x, 0.5f);
}

TEST_F(AnimatorTest, PlaySwitchesAtTheNextEvaluationAndUnknownNamesAreReported) {
    auto* a = Make(R"({"parameters": [{"name": "Open", "type": "bool"}, {"name": "Count", "type": "int", "default": 3}],
      "layers": [{"states": [{"name": "Idle", "clip": "Anim/Slide"}, {"name": "Pop", "clip": "Anim/Pop"}]}]})");
    rt.Frame();
    a->Play("Pop", -1, 0.5f);
    // Play only records the request; the old state is still reported until a frame has run.
    EXPECT_EQ(State(a), "Idle");
    rt.Frame();
    EXPECT_EQ(State(a), "Pop");
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);  // 0.5 given + 0.25 s of 0.5 s

    LogCapture log;
    a->Play("Nowhere");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("'Nowhere'"), std::string::npos);

    // Three of these calls are wrong: a float set on an unknown name, a float set on a bool, and
    // an integer read from an unknown name. Each logs one line and changes nothing, and the failed
    // read returns 0. Reading Count and Open is valid and adds no line.
    log.Clear();
    a->SetFloat("Speed", 1.0f);  // no such parameter
    a->SetFloat("Open", 1.0f);   // a bool, not a float
    EXPECT_EQ(a->GetInteger("Missing"), 0);
    EXPECT_EQ(a->GetInteger("Count"), 3);
    EXPECT_FALSE(a->GetBool("Open"));
    EXPECT_EQ(log.Lines().size(), 3u);
    EXPECT_TRUE(a->HasParameter("Open"));
    EXPECT_FALSE(a->HasParameter("Speed"));

    // An animator without a controller accepts a trigger and a frame, and has no layers.
    auto* bare = Entik::Create("Bare")->AddComponent<Animator>();
    bare->SetTrigger("Appear");
    rt.Frame();
    EXPECT_EQ(bare->layerCount(), 0);
}

// The two animators share the controller object, but the parameter values, the current state and
// the behaviours belong to each animator. The copy therefore starts with Open false in Closed
// although its source has moved on, and it stays there when a frame runs.
TEST_F(AnimatorTest, ACopyStartsFromTheControllersDefaultsWithItsOwnBehaviours) {
    auto* a = Make(R"({"parameters": [{"name": "Open", "type": "bool"}],
      "layers": [{"states": [{"name": "Closed", "behaviours": [{"type": "CountingBehaviour", "value": 2}]},
                             {"name": "Opened", "clip": "Anim/Opened"}],
                  "transitions": [{"from": "Closed", "to": "Opened", "conditions": [{"parameter": "Open", "mode": "if"}]}]}]})");
    a->SetBool("Open", true);
    rt.Frame();
    ASSERT_EQ(State(a), "Opened");

    auto* copy = Instantiate(a);
    EXPECT_EQ(copy->controller, a->controller);
    EXPECT_FALSE(copy->GetBool("Open"));
    EXPECT_EQ(State(copy), "Closed");
    auto* behaviour = copy->GetBehaviour<CountingBehaviour>();
    ASSERT_NE(behaviour, nullptr);
    EXPECT_NE(behaviour, a->GetBehaviour<CountingBehaviour>());
    EXPECT_EQ(behaviour->value, 2.0f);
    rt.Frame();
    EXPECT_EQ(behaviour->enters, 1);
    EXPECT_EQ(State(copy), "Closed");
}

// The enter hook in layer 0 destroys the animator while a second layer with an IK pass is still
// waiting its turn, so the evaluation must notice that its owner is gone and stop. The Ref turns
// false once the animator is destroyed, which the raw pointer could not show.
TEST_F(AnimatorTest, AHookThatDestroysTheAnimatorEndsItsEvaluationSafely) {
    auto* a = Make(R"({"layers": [{"states": [{"name": "Idle", "clip": "Anim/Slide",
                                               "behaviours": [{"type": "CountingBehaviour", "destroyOnEnter": true}]}]},
                                  {"ikPass": true, "states": [{"name": "Idle", "clip": "Anim/Slide"}]}]})");
    Ref<Animator> ref(a);
    Make(R"({"layers": [{"states": [{"name": "Idle", "clip": "Anim/Slide"}]}]})", "Survivor");
    rt.RunFrames(2);
    EXPECT_FALSE(ref);
    EXPECT_FLOAT_EQ(lid->localPosition().x, 0.5f);  // the other animator carried on
}

// The state's time goes on without a target to move: one frame before the lid is destroyed and two
// after it make 0.75.
TEST_F(AnimatorTest, ADestroyedAnimatedChildDoesNotStopTheAnimator) {
    auto* a = Make(R"({"layers": [{"states": [{"name": "Idle", "clip": "Anim/Slide"}]}]})");
    rt.Frame();
    Object::DestroyImmediate(lid->entik());
    rt.RunFrames(2);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
}

// Each text holds one mistake, and the report must give the path to it in the JSON, with indexes
// from 0, or a byte position if the text is not valid JSON. A misspelled key such as "sped" is an
// error, and so is a transition with neither a condition nor an exit time. Leaving out "from" is
// accepted.
TEST_F(AnimatorTest, BadControllerInputGivesOneErrorNamingTheFileAndPlace) {
    struct Case {
        const char* text;
        const char* place;
    } cases[] = {
        {R"({"layers": [)", "at byte"},
        {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Z", "hasExitTime": true}]}]})",
         "layers[0].transitions[0].to"},
        {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"to": "A", "conditions": [{"parameter": "Q", "mode": "if"}]}]}]})",
         "layers[0].transitions[0].conditions[0].parameter"},
        {R"({"parameters": [{"name": "B", "type": "bool"}],
            "layers": [{"states": [{"name": "A"}], "transitions": [{"to": "A", "conditions": [{"parameter": "B", "mode": "greater"}]}]}]})",
         "layers[0].transitions[0].conditions[0].mode"},
        {R"({"layers": [{"states": [{"name": "A"}, {"name": "C"}], "transitions": [{"from": "A", "to": "C"}]}]})",
         "layers[0].transitions[0]"},
        {R"({"layers": [{"states": [{"name": "A", "behaviours": [{"type": "NoSuchBehaviour"}]}]}]})",
         "layers[0].states[0].behaviours[0].type"},
        {R"({"layers": [{"states": [{"name": "A", "behaviours": [{"type": "CountingBehaviour", "value": "x"}]}]}]})",
         "layers[0].states[0].behaviours[0].value"},
        {R"({"layers": [{"states": [{"name": "A", "clip": "Anim/Nothing"}]}]})", "layers[0].states[0].clip"},
        {R"({"parameters": [{"name": "B", "type": "bool"}], "layers": [{"states": [{"name": "A", "cycleOffset": "B"}]}]})",
         "layers[0].states[0].cycleOffset"},
        {R"({"layers": [{"defaultState": "Z", "states": [{"name": "A"}]}]})", "layers[0].defaultState"},
        {R"({"parameters": [{"name": "P", "type": "vector"}]})", "parameters[0].type"},
        {R"({"layers": [{"states": [{"name": "A", "sped": 2}]}]})", "layers[0].states[0].sped"},
    };
    for (const auto& c : cases) {
        // A capture for each case keeps the count of errors to that case alone.
        LogCapture log;
        auto controller = AnimatorController::Parse(c.text, "Broken.controller.json");
        // Even a failed parse returns a controller object, so callers need not check for null.
        ASSERT_TRUE(controller);
        auto errors = log.Errors();
        // The message looks at the first error only if there is one, since the check also fails
        // when the list is empty.
        ASSERT_EQ(errors.size(), 1u) << c.text << (errors.empty() ? "" : "\n" + errors[0]);
        EXPECT_NE(errors[0].find("Broken.controller.json: "), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.place), std::string::npos) << errors[0];
    }
}

TEST_F(AnimatorTest, ABrokenControllerFileAnimatesNothingAndAValidOneDropsOnlyItsBadEntries) {
    LogCapture log;
    auto broken = AnimatorController::Parse("{\"layers\": [", "Broken.controller.json");
    EXPECT_TRUE(broken->layers.empty());
    auto* a = Make("{", "Broken");
    rt.RunFrames(2);
    EXPECT_EQ(a->layerCount(), 0);
    EXPECT_EQ(lid->localPosition(), Vector3::zero());

    // One bad entry does not cost the rest of the layer: the unknown default state falls back to
    // the first state, index 0, and only the transition to Nowhere is dropped.
    auto partial = AnimatorController::Parse(R"({"parameters": [{"name": "Go", "type": "trigger"}],
      "layers": [{"defaultState": "Missing", "states": [{"name": "A"}, {"name": "B"}],
                  "transitions": [{"from": "A", "to": "Nowhere", "hasExitTime": true},
                                  {"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "if"}]}]}]})",
                                             "Partial.controller.json");
    ASSERT_EQ(partial->layers.size(), 1u);
    EXPECT_EQ(partial->layers[0].defaultState, 0);
    EXPECT_EQ(partial->layers[0].transitions.size(), 1u);
}

TEST_F(AnimatorTest, ASceneFileSetsUpAnAnimatorWithAControllerResource) {
    // The folder name comes from the running test, so this is the same path as the fixture's
    // `assets`. Its constructor empties the folder, which is why Slide has to be written again.
    TempAssets scene;
    scene.Write("resources/Anim/Slide.anim.json",
                R"({"loop": true, "curves": [{"path": "Lid", "property": "localPosition.x", "keys": [[0, 0], [1, 1]]}]})");
    scene.Write("resources/Ctl/Eye.controller.json",
                R"({"layers": [{"states": [{"name": "Idle", "clip": "Anim/Slide", "speed": 2}]}]})");
    scene.Write("scenes/Yard.scene.json", R"({"entiks": [{"name": "Eye",
        "components": [{"type": "Animator", "controller": "Ctl/Eye", "speed": 0.5, "updateMode": "UnscaledTime"}],
        "children": [{"name": "Lid"}]}]})");
    InitAssets(scene.root());
    LogCapture log;
    ASSERT_TRUE(rt.LoadSceneNow("Yard"));
    EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
    auto* a = Entik::Find("Eye")->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->updateMode, AnimatorUpdateMode::UnscaledTime);
    // The scene and this load must end up with the same controller object, not two parses of one
    // file.
    EXPECT_EQ(a->controller, Resources::Load<AnimatorController>("Ctl/Eye"));
    rt.Frame();
    // The state's speed of 2 and the animator's 0.5 multiply to 1, so one frame moves the lid by
    // 0.25.
    EXPECT_FLOAT_EQ(Entik::Find("Eye")->transform()->Find("Lid")->localPosition().x, 0.25f);
}

}  // namespace
