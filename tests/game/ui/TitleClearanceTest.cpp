// The title sits over the stage the player is about to plan for: no control of it (start label,
// house ad, settings, stage map, coin counter) and not the banner under it may hide a ball, a
// trap, a part or the ground they stand on, on a phone, a tall phone and a tablet. Pictures of the
// title over every stage land in "ui-screens/title-over/".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "ScreensScene.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/PlayingDataManager.h"
#include "game/stage/Stage.h"
#include "game/stage/StageCreator.h"
#include "platform/admediation/AdMediationSdk.h"

namespace vorro_test {
namespace {

struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void Add(float x, float y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    bool empty() const { return x0 > x1; }
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    std::string str() const {
        std::ostringstream s;
        s << "(" << x0 << "," << y0 << ")-(" << x1 << "," << y1 << ")";
        return s.str();
    }
};

struct Named {
    std::string name;
    Box box;
};

struct Size {
    int width, height;
};

// Screen pixels (origin bottom-left) of a UI element.
Box ScreenBox(engine::Entik* e) {
    Box b;
    engine::Vector3 corners[4];
    e->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    for (const auto& c : corners) b.Add(c.x, c.y);
    return b;
}

// What the player sees of each object of the stage layout: every drawn mesh under the stage's
// container, through the stage camera, as a rectangle of screen pixels.
std::vector<Named> StageObjects(const engine::Camera& camera) {
    std::vector<Named> out;
    auto stages = engine::Entik::FindObjectsOfType<App::Vorro::Stage>();
    if (stages.empty() || !stages[0]->Container()) return out;
    for (auto* renderer : stages[0]->Container()->entik()->GetComponentsInChildren<engine::MeshRenderer>()) {
        auto* filter = renderer->entik()->GetComponent<engine::MeshFilter>();
        if (!filter || !filter->sharedMesh()) continue;
        engine::Matrix4x4 toWorld = renderer->transform()->localToWorldMatrix();
        Box box;
        for (const auto& v : filter->sharedMesh()->vertices()) {
            engine::Vector3 s = camera.WorldToScreenPoint(toWorld.MultiplyPoint3x4(v));
            box.Add(s.x, s.y);
        }
        if (box.empty()) continue;
        std::string name = renderer->entik()->name();
        for (auto* t = renderer->transform()->parent(); t && t != stages[0]->Container(); t = t->parent())
            name = t->entik()->name() + "/" + name;
        out.push_back({name, box});
    }
    return out;
}

class TitleClearanceTest : public ::testing::TestWithParam<Size> {};

TEST_P(TitleClearanceTest, NoTitleControlCoversAnythingOfAnyStage) {
    const Size size = GetParam();
    const auto stages = std::filesystem::path(VORRO_ASSET_DIR) / "resources/Stages";
    const auto pictures = std::filesystem::path(VORRO_BINARY_DIR) / "ui-screens/title-over";
    std::filesystem::create_directories(pictures);
    int checked = 0, houseAds = 0;
    for (int stage = 1; std::filesystem::exists(stages / ("Stage" + std::to_string(stage) + ".prefab.json"));
         ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        ++checked;
        UiTestWorld world(size.width, size.height);
        ASSERT_TRUE(world.rt.LoadSceneNow("VorroStage"));
        for (auto* creator : engine::Entik::FindObjectsOfType<App::Vorro::StageCreator>()) creator->set_DebugStageNo(stage);
        world.rt.Frame();
        engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        ScreensScene screens(world);
        ASSERT_TRUE(screens.Load());
        App::Core::PlayingDataManager::I()->SetStage(stage);
        // The banner as the ad stand-in draws it, at the bottom of every screen.
        auto& sdk = vorro_platform::AdMediationSdk::Current();
        vorro_platform::AdMediationSdk::Behaviour behaviour;
        behaviour.bannerLoadDelaySeconds = 0;
        sdk.set_behaviour(behaviour);
        sdk.set_initDelaySeconds(0);
        sdk.InitializeSdk();
        sdk.CreateBanner("banner");
        sdk.ShowBanner("banner");
        screens.outGame->AllHide();
        screens.outGame->Title(false);
        world.Seconds(0.3f);

        std::vector<Named> controls;
        for (const char* name : {"StartLabel", "BtnSettings", "BtnMap", "Coin"}) {
            engine::Entik* e = engine::Entik::Find(name);
            ASSERT_TRUE(e && e->activeInHierarchy()) << name << " is on the title";
            controls.push_back({name, ScreenBox(e)});
        }
        // The house ad shows only where it has room; when it shows, it counts like the rest.
        if (engine::Entik* ad = engine::Entik::Find("HouseAdCorner"); ad && ad->activeInHierarchy()) {
            controls.push_back({"HouseAdCorner", ScreenBox(ad)});
            ++houseAds;
        }
        engine::Entik* banner = engine::Entik::Find("BannerView");
        ASSERT_TRUE(banner && banner->activeInHierarchy()) << "the banner is up";
        controls.push_back({"BannerView", ScreenBox(banner)});
        auto objects = StageObjects(*camera);
        ASSERT_GE(objects.size(), 2u);
        for (const auto& object : objects)
            for (const auto& control : controls)
                EXPECT_FALSE(object.box.Overlaps(control.box))
                    << control.name << " " << control.box.str() << " covers " << object.name << " "
                    << object.box.str();
        std::string file = "stage" + std::to_string(stage) + "-" + std::to_string(size.width) + "x" +
                           std::to_string(size.height) + ".png";
        EXPECT_TRUE(world.rt.Module<engine::RenderSystem>().SaveScreenshot((pictures / file).string()));
    }
    EXPECT_GE(checked, 12);
    std::printf("house ad shown over %d of %d stages\n", houseAds, checked);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TitleClearanceTest,
                         ::testing::Values(Size{540, 960}, Size{540, 1170}, Size{768, 1024}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace vorro_test
