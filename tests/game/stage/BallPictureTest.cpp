// Headless pictures of balls, for looking at (written under the build folder) and for a few
// pixel checks that catch a ball drawn in the wrong place or colour.
#include <gtest/gtest.h>

#include <filesystem>

#include "StageTestWorld.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "game/stage/Ball.h"

using namespace engine;
using App::Core::Define;
using App::Vorro::Ball;

namespace {

// Sets up a square software-rendered view with a camera, a light and a plain background. A test
// places balls, runs frames, saves a picture and may then sample it through PixelAt.
class BallPictureTest : public ::testing::Test {
protected:
    BallPictureTest() {
        auto& render = world.rt.Module<RenderSystem>();
        render.SetBackend(CreateSoftwareRenderBackend(540, 540));
        auto* cam = Entik::Create("Camera");
        cam->transform()->set_position({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->set_orthographic(true);
        camera->set_orthographicSize(2.2f);
        camera->set_clearFlags(CameraClearFlags::SolidColor);
        // The pixel checks repeat this colour as a literal to recognise empty background, so both
        // must change together.
        camera->set_backgroundColor(Color::FromBytes(236, 230, 214));
        auto* light = Entik::Create("Light");
        light->transform()->set_rotation(Quaternion::Euler(40, -30, 0));
        light->AddComponent<Light>();
        std::filesystem::create_directories(Folder());
    }
    static std::string Folder() { return std::string(VORRO_BINARY_DIR) + "/screenshots/balls"; }
    // The world owns the ball; the pointer is borrowed.
    Ball* NewBall(Vector3 at, Define::kBall type) {
        Ball* b = world.Spawn("Ball", at)->GetComponent<Ball>();
        b->SetType(type);
        return b;
    }
    // A failed ASSERT leaves just this helper, so the calling test carries on after a save that
    // did not work.
    void Save(const std::string& name) {
        ASSERT_TRUE(world.rt.Module<RenderSystem>().SaveScreenshot(Folder() + "/" + name + ".png"));
    }
    // Reads the PNG named by lastShot and not the live frame, so Save must come first and the
    // camera must stay put in between. If the file cannot be loaded, the result is a default
    // Color32.
    Color32 PixelAt(Vector3 world) {
        Vector3 s = camera->WorldToScreenPoint(world);
        auto shot = Texture2D::LoadPNG(Folder() + "/" + lastShot + ".png");
        return shot ? shot->GetPixel(static_cast<int>(s.x), static_cast<int>(s.y)) : Color32{};
    }

    vorro_test::StageTestWorld world;
    Camera* camera = nullptr;
    // Bare name of the picture to sample, without folder or extension.
    std::string lastShot;
};

// Each colour channel may differ by up to the tolerance, inclusive; alpha is not compared.
bool Near(Color32 a, Color32 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

TEST_F(BallPictureTest, BallsOfSeveralNumbersWatchEachOther) {
    std::vector<Ball*> balls{NewBall({-1.3f, 0.9f, 0}, Define::kBall::Ball2), NewBall({1.3f, 0.9f, 0}, Define::kBall::Ball16),
                             NewBall({-1.3f, -1.0f, 0}, Define::kBall::Ball128),
                             NewBall({1.3f, -1.0f, 0}, Define::kBall::Ball2048)};
    // Each ball gets the other three as targets and never itself.
    for (auto* b : balls) {
        std::vector<Ref<Transform>> others;
        for (auto* o : balls)
            if (o != b) others.push_back(o->LookTarget());
        b->SetEyeTargets(others);
    }
    // Gives the eyes time to turn towards their targets before the picture is taken.
    world.rt.RunFrames(40);
    lastShot = "numbers";
    Save(lastShot);
    // Each ball's body colour shows beside its face (left edge of the body).
    EXPECT_FALSE(Near(PixelAt({-1.3f - 0.38f, 0.9f, 0}), Color32{236, 230, 214, 255}, 10));
    // The centre lies between the four balls and must show background, which catches a ball drawn
    // too large or out of place.
    EXPECT_TRUE(Near(PixelAt({0, 0, 0}), Color32{236, 230, 214, 255}, 4));
}

TEST_F(BallPictureTest, AMergeProductJustAfterItAppears) {
    // The balls start 0.98 apart, close enough to touch and merge at once. Eight frames later the
    // product is still new. This picture is for viewing and has no pixel check.
    world.Ground({0, -2.0f, 0}, {8, 0.4f});
    Ball* a = NewBall({-0.49f, -1.2f, 0}, Define::kBall::Ball32);
    Ball* b = NewBall({0.49f, -1.2f, 0}, Define::kBall::Ball32);
    a->PlayStart();
    b->PlayStart();
    world.rt.RunFrames(8);
    lastShot = "merge";
    Save(lastShot);
}

TEST_F(BallPictureTest, CharredAndBloodiedBalls) {
    Ball* charred = NewBall({-1.2f, 0, 0}, Define::kBall::Ball8);
    Ball* bloody = NewBall({1.2f, 0, 0}, Define::kBall::Ball8);
    // Dead is called directly, so both looks appear without a trap in the scene.
    charred->Dead(Define::kDead::Charred);
    bloody->Dead(Define::kDead::Blood);
    world.rt.RunFrames(6);
    lastShot = "dead";
    Save(lastShot);
    // The charred body is dark; the bloodied one keeps its colour.
    // The same lit spot on each body (upper right, clear of face and blood).
    Color32 burnt = PixelAt({-1.2f + 0.3f, 0.3f, 0});
    // The limits are sums of three channels: below 240 is an average under 80, above 400 an
    // average over 133. Both balls have the same number, so the gap comes from the kind of death.
    EXPECT_LT(burnt.r + burnt.g + burnt.b, 240);
    Color32 bodyColour = PixelAt({1.2f + 0.3f, 0.3f, 0});
    EXPECT_GT(bodyColour.r + bodyColour.g + bodyColour.b, 400);
}

}  // namespace
