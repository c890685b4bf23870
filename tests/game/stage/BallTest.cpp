/*
 * Runs balls through the physics of a small stage world and checks how they hang, fall, merge, die
 * and look around. A ball stays in place until PlayStart, after which contacts decide its fate: an
 * equal ball merges with it, while a needle, bomb or dead zone kills it. The fixture hooks the
 * combine and death delegates of the balls it creates and records the events, and tests compare
 * these records with the balls' state. Merge products are created by the game, so a test must find
 * them and hook them itself.
 */
#include <gtest/gtest.h>

#include "StageTestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/stage/Ball.h"
#include "game/stage/BallEyelid.h"
#include "game/stage/Bomb.h"
#include "game/stage/Needle.h"

using namespace engine;
using App::Core::Define;
using App::Vorro::Ball;

namespace {

class BallTest : public ::testing::Test {
protected:
    // Returns null when the prefab cannot be spawned. The delegates capture the fixture, so events
    // from balls made here land in its counters.
    Ball* NewBall(Vector3 at, Define::kBall type = Define::kBall::Ball8) {
        Entik* e = world.Spawn("Ball", at);
        Ball* b = e ? e->GetComponent<Ball>() : nullptr;
        if (b) {
            b->SetType(type);
            b->DelegateOnCombine += [this] { ++combines; };
            b->DelegateOnDead += [this](Define::kDead d) { deaths.push_back(d); };
        }
        return b;
    }
    std::vector<Ball*> LiveBalls() { return Entik::FindObjectsOfType<Ball>(); }
    // A product is told from an ordinary ball by its Combine status. Balls already being destroyed
    // are passed over, as the search may still list them.
    Ball* Product() {
        for (auto* b : LiveBalls())
            if (b->status() == Ball::kStatus::Combine && !b->IsDestroying()) return b;
        return nullptr;
    }

    // The records are declared before the world and so outlive it; a delegate that fires while the
    // world is torn down still finds them.
    int combines = 0;
    std::vector<Define::kDead> deaths;
    vorro_test::StageTestWorld world;
};

TEST_F(BallTest, AFreshBallHangsStillWithItsNormalFaceAndOneLabel) {
    LogCapture capture;
    Ball* ball = NewBall({0, 2, 0}, Define::kBall::Ball64);
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(capture.Errors().empty()) << capture.Errors().front();
    world.rt.RunFrames(20);
    EXPECT_NEAR(ball->transform()->position().y, 2.0f, 1e-5f);
    Transform* body = ball->transform()->Find("Body");
    EXPECT_TRUE(body->Find("FaceNormal")->entik()->activeSelf());
    EXPECT_FALSE(body->Find("FaceDead")->entik()->activeSelf());
    int shown = 0;
    Transform* numbers = body->Find("Numbers");
    // Counts the active labels, so a second number left visible would fail as surely as a missing
    // one.
    for (size_t i = 0; i < numbers->childCount(); ++i) shown += numbers->GetChild(i)->entik()->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(numbers->GetChild(5)->entik()->activeSelf());  // Ball64 is value 5
    // The same ball now falls, which shows that it hung because it had not been started, not
    // because something held it.
    ball->PlayStart();
    world.rt.RunFrames(10);
    EXPECT_LT(ball->transform()->position().y, 1.9f);
}

TEST_F(BallTest, TwoTouchingBallsMakeOneBiggerBallOneNumberHigherAtTheirMidpoint) {
    world.Ground({0, -1, 0}, {10, 1});
    Ball* a = NewBall({-0.52f, 0, 0});
    Ball* b = NewBall({0.52f, 0, 0});
    // Merging destroys both balls. These references then test false, where the raw pointers would
    // dangle.
    Ref<Ball> aRef(a), bRef(b);
    a->PlayStart();
    b->PlayStart();
    a->GetComponent<Rigidbody2D>()->set_velocity({2, 0});
    Ball* product = nullptr;
    // Stops at the first frame that has a product, so its upward hop can still be read from the
    // velocity below.
    for (int i = 0; i < 30 && !product; ++i) {
        world.rt.Frame();
        product = Product();
    }
    ASSERT_NE(product, nullptr);
    // Both balls carry the hook, yet the count is 1: a merge is reported once and not once per
    // partner.
    EXPECT_EQ(combines, 1);
    EXPECT_FALSE(aRef);
    EXPECT_FALSE(bRef);
    EXPECT_EQ(product->type(), Define::kBall::Ball16);
    EXPECT_NEAR(product->transform()->localScale().x, 1.5f, 1e-5f);
    // The tolerance allows for the movement of the first ball before contact.
    EXPECT_NEAR(product->transform()->position().x, 0.0f, 0.1f);
    EXPECT_EQ(product->transform()->rotation(), Quaternion::identity());
    EXPECT_GT(product->Velocity().y, 0.0f);  // the hop
    EXPECT_TRUE(product->GetComponent<Rigidbody2D>()->freezeRotation());
    EXPECT_EQ(LiveBalls().size(), 1u);
}

// Both outer balls reach the middle one together. The first contact uses it up, so the second must
// find no partner and leave its ball whole.
TEST_F(BallTest, OneBallTouchingTwoInTheSameStepMergesOnce) {
    Ball* middle = NewBall({0, 0, 0});
    Ball* left = NewBall({-0.99f, 0, 0});
    Ball* right = NewBall({0.99f, 0, 0});
    for (Ball* b : {middle, left, right}) {
        b->PlayStart();
        // Without gravity the three stay in line and the contacts on both sides remain
        // symmetrical.
        b->GetComponent<Rigidbody2D>()->set_gravityScale(0);
    }
    left->GetComponent<Rigidbody2D>()->set_velocity({1, 0});
    right->GetComponent<Rigidbody2D>()->set_velocity({-1, 0});
    world.rt.RunFrames(3);
    EXPECT_EQ(combines, 1);
    int products = 0, originals = 0;
    for (auto* b : LiveBalls()) {
        if (b->IsDestroying()) continue;
        (b->status() == Ball::kStatus::Combine ? products : originals) += 1;
    }
    EXPECT_EQ(products, 1);
    EXPECT_EQ(originals, 1);
    // The remaining ball and the product have different numbers, so further contact between them
    // must not add a merge.
    world.rt.RunFrames(60);
    EXPECT_EQ(combines, 1);
}

TEST_F(BallTest, AMergeProductIgnoresTrapsAndTheDeadZone) {
    world.Spawn("DeadZone", {0, -6, 0});
    world.Spawn("Traps/Needle", {0, -3, 0});
    Ball* a = NewBall({-0.49f, 0, 0});
    Ball* b = NewBall({0.49f, 0, 0});
    a->PlayStart();
    b->PlayStart();
    world.rt.RunFrames(5);
    Ball* product = Product();
    ASSERT_NE(product, nullptr);
    // The product did not come from NewBall, so its deaths would go unrecorded without this hook.
    product->DelegateOnDead += [this](Define::kDead d) { deaths.push_back(d); };
    // A long run, to give the product time to drop to the needle at y -3 and the dead zone at y
    // -6.
    world.rt.RunFrames(200);
    EXPECT_TRUE(deaths.empty());
    EXPECT_EQ(product->status(), Ball::kStatus::Combine);
}

TEST_F(BallTest, ANeedleMakesTheBallBleedStopAndShowItsDeadFace) {
    Entik* needle = world.Spawn("Traps/Needle", {0, -1, 0});
    Ball* ball = NewBall({0.8f, 0.5f, 0});
    ball->PlayStart();
    // Ends on the frame of death, so the checks see the ball as the needle left it; 60 frames is
    // the limit if nothing happens.
    for (int i = 0; i < 60 && deaths.empty(); ++i) world.rt.Frame();
    ASSERT_EQ(deaths, (std::vector<Define::kDead>{Define::kDead::Blood}));
    // The splash plays at the ball's x, on the needle's line.
    Transform* splash = needle->transform()->Find("Splash");
    EXPECT_NEAR(splash->position().x, 0.8f, 0.05f);
    // The needle stands at y -1 and its splash line is 0.25 higher. The splash takes its x from
    // the ball at 0.8, not from the needle at 0.
    EXPECT_NEAR(splash->position().y, -0.75f, 1e-4f);
    EXPECT_TRUE(splash->entik()->GetComponent<ParticleSystem>()->isPlaying());
    EXPECT_EQ(ball->status(), Ball::kStatus::Dead);
    auto* body = ball->GetComponent<Rigidbody2D>();
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->velocity(), Vector2::zero());
    Vector3 stuck = ball->transform()->position();
    world.rt.RunFrames(30);
    // Exact equality is meant: a kinematic body with zero velocity must not drift at all.
    EXPECT_EQ(ball->transform()->position(), stuck);
    Transform* face = ball->transform()->Find("Body");
    EXPECT_TRUE(face->Find("FaceDead")->entik()->activeSelf());
    EXPECT_FALSE(face->Find("FaceNormal")->entik()->activeSelf());
    // The needle survives the hit, unlike a bomb.
    EXPECT_TRUE(needle->GetComponent<App::Vorro::Needle>());
}

TEST_F(BallTest, ABombCharsTheBallWhichKeepsFallingAndTheBombIsGoneButItsBlastStays) {
    Entik* bomb = world.Spawn("Traps/Bomb", {0, -1, 0});
    Ref<Entik> bombRef(bomb);
    // Taken before the explosion, because the blast is then moved out of the bomb. With no parent
    // it is not destroyed along with it.
    Ref<Transform> blast(bomb->transform()->Find("Blast"));
    Ball* ball = NewBall({0, 0.5f, 0});
    ball->PlayStart();
    world.rt.RunFrames(40);
    ASSERT_EQ(deaths, (std::vector<Define::kDead>{Define::kDead::Charred}));
    EXPECT_FALSE(bombRef);
    ASSERT_TRUE(blast);
    EXPECT_EQ(blast->parent(), nullptr);
    auto* body = ball->GetComponent<Rigidbody2D>();
    // A charred ball stays dynamic, so it goes on falling; the next lines measure that drop.
    EXPECT_FALSE(body->isKinematic());
    float y = ball->transform()->position().y;
    world.rt.RunFrames(20);
    EXPECT_LT(ball->transform()->position().y, y - 0.1f);
    auto* bodyRenderer = ball->transform()->Find("Body")->entik()->GetComponent<MeshRenderer>();
    EXPECT_EQ(bodyRenderer->sharedMaterials()[0]->name(), "Balls/Materials/Charred");
}

// The ball comes down between a needle and a bomb. Whichever kills it first, a later contact must
// not report a second death.
TEST_F(BallTest, TwoTrapsInOneStepGiveOneDeath) {
    world.Spawn("Traps/Needle", {-1.5f, -0.95f, 0});
    world.Spawn("Traps/Bomb", {0.6f, -0.95f, 0})->GetComponent<App::Vorro::Bomb>();
    Ball* ball = NewBall({-0.1f, -0.3f, 0});
    ball->PlayStart();
    world.rt.RunFrames(40);
    EXPECT_EQ(deaths.size(), 1u);
}

// This death leaves the body dynamic and the face unchanged, in contrast to the needle's.
TEST_F(BallTest, TheDeadZoneKillsByFallingAndKeepsTheNormalFace) {
    world.Spawn("DeadZone", {0, -3, 0});
    Ball* ball = NewBall({0, 0, 0});
    ball->PlayStart();
    world.rt.RunFrames(60);
    EXPECT_EQ(deaths, (std::vector<Define::kDead>{Define::kDead::Fall}));
    EXPECT_TRUE(ball->transform()->Find("Body/FaceNormal")->entik()->activeSelf());
    EXPECT_FALSE(ball->GetComponent<Rigidbody2D>()->isKinematic());
}

TEST_F(BallTest, EyesWatchAnotherBallAndAnEyeWithoutTargetsDoesNotTurn) {
    Ball* a = NewBall({-2, 0, 0});
    Ball* b = NewBall({2, 0, 0});
    Transform* eye = a->transform()->Find("Body/FaceNormal/EyeL/Socket");
    Quaternion rest = eye->rotation();
    // With an empty target list the eye must keep its exact starting rotation.
    a->SetEyeTargets({});
    world.rt.RunFrames(30);
    EXPECT_EQ(eye->rotation(), rest);

    a->SetEyeTargets({b->LookTarget()});
    world.rt.RunFrames(60);
    // The eye's line of sight (its down axis) points at the other ball, to the right.
    Vector3 sight = eye->rotation() * Vector3::down();
    // The balls hang level, so the target is straight to the right. An x above 0.95 in a unit
    // vector means the eye points within about 18 degrees of it.
    EXPECT_GT(sight.x, 0.95f);
    // The watched ball goes away: the eye stops where it is, without error.
    Object::DestroyImmediate(b->entik());
    Quaternion held = eye->rotation();
    world.rt.RunFrames(10);
    EXPECT_EQ(eye->rotation(), held);
}

TEST_F(BallTest, EyelidsWithTwoMaterialsTakeTheBodyColourInTheFirstOnly) {
    Ball* ball = NewBall({0, 0, 0}, Define::kBall::Ball256);
    auto* lid = ball->transform()->Find("Body/FaceNormal/EyeR/Lid")->entik()->GetComponent<MeshRenderer>();
    auto materials = lid->sharedMaterials();
    // The size is asserted first because both entries are indexed below.
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[0]->name(), "Balls/Materials/Ball256");
    EXPECT_EQ(materials[1]->name(), "Balls/Materials/LidLine");
}

}  // namespace
