/*
 * Checks that a stage shows exactly one background at a time, and that each background is a
 * distinct picture that fills the screen. The location's number is used as an index into the
 * changer's list of objects, so the order in the prefab must match the order of the enum. Most
 * tests switch locations and read which objects are active. The last one renders through a
 * software backend and judges the pixels, with helpers that read a frame, spot the clear colour
 * and measure contrast and difference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EntikFile.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderInfo.h"
#include "game/stage/BackgroundTextures.h"
#include "game/stage/LocationChanger.h"
#include "game/stage/LocationComponents.h"

using namespace engine;
using App::Core::BackgroundTextures;
using App::Core::LocationChanger;
using kLocation = App::Core::Define::kLocation;

namespace {

constexpr int kStyles = 6;

class LocationChangerTest : public ::testing::Test {
protected:
    // Registers component types and asset kinds before opening the asset folder, so that the
    // prefab's components can be created by name.
    LocationChangerTest() {
        auto& registry = ComponentRegistry::Get();
        RegisterRenderComponents(registry);
        RegisterRenderAssets();
        RegisterLocationComponents(registry);
        InitAssets(VORRO_ASSET_DIR);
        rt.SetFixedFrameTime(0.02f);
    }

    // Returns null after recording a failure when the prefab is missing, which is why callers
    // assert on the result before using it.
    LocationChanger* NewChanger() {
        Entik* prefab = Resources::LoadPrefab("Backgrounds/LocationChanger");
        EXPECT_NE(prefab, nullptr);
        if (!prefab) return nullptr;
        return Instantiate(prefab)->GetComponent<LocationChanger>();
    }

    // Gives the indices of the backgrounds that are really on, in ascending order. Empty or
    // destroyed slots are skipped, and activeInHierarchy also takes the parents into account, so a
    // hidden changer would give an empty list.
    static std::vector<int> Visible(const LocationChanger& changer) {
        std::vector<int> shown;
        for (size_t i = 0; i < changer.objects().size(); ++i)
            if (changer.objects()[i] && changer.objects()[i]->activeInHierarchy())
                shown.push_back(static_cast<int>(i));
        return shown;
    }

    Runtime rt;
};

TEST_F(LocationChangerTest, ThePrefabHoldsOneUnlitTexturedBackgroundPerStyleInStyleOrder) {
    // Starts before the prefab is loaded, to catch errors logged on the way.
    LogCapture capture;
    LocationChanger* changer = NewChanger();
    ASSERT_NE(changer, nullptr);
    // front() is evaluated just when the check fails, and then the list has an entry.
    EXPECT_TRUE(capture.Errors().empty()) << capture.Errors().front();
    ASSERT_EQ(changer->objects().size(), size_t(kStyles));
    for (int i = 0; i < kStyles; ++i) {
        SCOPED_TRACE(i);
        Entik* background = changer->objects()[i];
        ASSERT_NE(background, nullptr);
        // Ties the list's order to the enum: index i must hold the background named after location
        // i.
        EXPECT_EQ(background->name(), BackgroundTextures::Name(static_cast<kLocation>(i)));
        // The references point into the copy, not at the prefab's template.
        EXPECT_EQ(background->transform()->parent(), changer->transform());
        auto* renderer = background->GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        auto material = renderer->sharedMaterial();
        ASSERT_NE(material, nullptr);
        // An unlit background looks the same whatever lights the stage has.
        EXPECT_FALSE(ShaderInfo::For(*material).lit);
        ASSERT_NE(material->mainTexture(), nullptr);
        EXPECT_EQ(material->mainTexture()->width(), BackgroundTextures::kWidth);
        EXPECT_EQ(material->mainTexture()->height(), BackgroundTextures::kHeight);
    }
    // Until a stage says otherwise, one background shows rather than six on top of each other.
    EXPECT_EQ(Visible(*changer), std::vector<int>{0});
}

TEST_F(LocationChangerTest, ChangeCorkShowsOnlyTheFifthObject) {
    LocationChanger* changer = NewChanger();
    ASSERT_NE(changer, nullptr);
    changer->Change(kLocation::Cork);
    EXPECT_EQ(Visible(*changer), std::vector<int>{4});
    EXPECT_EQ(changer->objects()[4]->name(), "Cork");
}

TEST_F(LocationChangerTest, EveryStyleShowsItsOwnObjectAlone) {
    LocationChanger* changer = NewChanger();
    ASSERT_NE(changer, nullptr);
    for (int i = 0; i < kStyles; ++i) {
        changer->Change(static_cast<kLocation>(i));
        EXPECT_EQ(Visible(*changer), std::vector<int>{i}) << "location " << i;
    }
}

TEST_F(LocationChangerTest, OfTwoChangesOnlyTheSecondStaysVisible) {
    struct Case {
        kLocation first, second;
    };
    // The last case changes to the same location twice, which must leave it visible rather than
    // toggle it off.
    for (Case c : {Case{kLocation::Plaid, kLocation::Dot}, Case{kLocation::Dot, kLocation::Wood},
                   Case{kLocation::Paper, kLocation::Paper}}) {
        // A new changer per case, so no state carries over from the case before. Earlier ones stay
        // alive, but Visible() looks at just the one it is given.
        LocationChanger* changer = NewChanger();
        ASSERT_NE(changer, nullptr);
        changer->Change(c.first);
        changer->Change(c.second);
        EXPECT_EQ(Visible(*changer), std::vector<int>{static_cast<int>(c.second)});
        // It stays so over frames: nothing else switches the backgrounds.
        rt.RunFrames(3);
        EXPECT_EQ(Visible(*changer), std::vector<int>{static_cast<int>(c.second)});
    }
}

TEST_F(LocationChangerTest, AMissingBackgroundHidesAllAndSaysWhichLocation) {
    // A changer set up with three backgrounds only, the third of them later destroyed.
    auto doc = nlohmann::json::parse(R"({"name": "Short", "components": [
        {"type": "LocationChanger", "_mObjects": [{"ref": "a"}, {"ref": "b"}, {"ref": "c"}]}],
        "children": [{"name": "A", "id": "a"}, {"name": "B", "id": "b"}, {"name": "C", "id": "c"}]})");
    auto prefab = ReadPrefabJson(doc, "short changer");
    ASSERT_NE(prefab, nullptr);
    auto* changer = Instantiate(prefab.get())->GetComponent<LocationChanger>();
    ASSERT_NE(changer, nullptr);
    // The list keeps its three slots; the third now refers to a destroyed object and tests as
    // null.
    Object::DestroyImmediate(changer->objects()[2].get());

    LogCapture capture;
    // Paper is index 1, which still exists, so it shows without an error.
    changer->Change(kLocation::Paper);
    EXPECT_EQ(Visible(*changer), std::vector<int>{1});
    EXPECT_TRUE(capture.Errors().empty());
    // Two ways to be missing: Cork is index 4, past the end of a list of three, and WallPaper is
    // index 2, in range but destroyed. Both must hide the background shown before and log one
    // error with the number.
    for (kLocation missing : {kLocation::Cork, kLocation::WallPaper}) {
        changer->Change(missing);
        EXPECT_TRUE(Visible(*changer).empty());
    }
    ASSERT_EQ(capture.Errors().size(), 2u);
    EXPECT_NE(capture.Errors()[0].find("location 4"), std::string::npos) << capture.Errors()[0];
    EXPECT_NE(capture.Errors()[1].find("location 2"), std::string::npos) << capture.Errors()[1];
}

// The stage camera: looking along +z at a stage about 6 units wide and 10.7 high; the changer
// sits at z = 5 behind it.
Camera* StageCamera(bool orthographic) {
    auto* e = Entik::Create("Main Camera");
    e->set_tag("MainCamera");
    auto* cam = e->AddComponent<Camera>();
    cam->set_orthographic(orthographic);
    // Half the visible height, so 10.7 units in all. At 540 x 960 the width is 10.7 * 0.5625,
    // about 6.
    cam->set_orthographicSize(5.35f);
    // The vertical angle: half of it is 30 degrees, which puts the perspective camera 5.35 / tan
    // 30, about 9.27 units, in front of z = 0.
    cam->set_fieldOfView(60.0f);
    // A perspective camera this far away frames the same 10.7 units at z = 0.
    e->transform()->set_position(
        {0, 0, orthographic ? -10.0f : -5.35f / std::tan(30.0f * 3.14159265f / 180.0f)});
    cam->set_clearFlags(CameraClearFlags::SolidColor);
    // Magenta stands out from the backgrounds, so uncovered pixels can be recognised by
    // IsClearColour.
    cam->set_backgroundColor(Color{1, 0, 1, 1});
    return cam;
}

// Copies the current screen into a texture that the caller owns. It reads whatever was drawn last,
// so a frame has to be run after a change before calling it.
std::unique_ptr<RenderTexture> ReadFrame() {
    auto& render = RenderSystem::Current();
    auto frame = std::make_unique<RenderTexture>(render.screenWidth(), render.screenHeight());
    render.backend().ReadPixels({0, 0, render.screenWidth(), render.screenHeight()}, *frame);
    return frame;
}

// Accepts a small deviation from pure magenta instead of demanding exact bytes.
bool IsClearColour(Color32 c) {
    return c.r > 240 && c.g < 15 && c.b > 240;
}

// Mean absolute difference per colour channel, from 0 for equal pictures to 255 for black against
// white. Both pictures must have the same size, since pixels are paired by index. The channel
// values widen to int before the subtraction, so negative differences survive until abs.
double MeanDifference(const RenderTexture& a, const RenderTexture& b) {
    double sum = 0;
    for (size_t i = 0; i < a.pixels().size(); ++i)
        sum += std::abs(a.pixels()[i].r - b.pixels()[i].r) +
               std::abs(a.pixels()[i].g - b.pixels()[i].g) +
               std::abs(a.pixels()[i].b - b.pixels()[i].b);
    return sum / (3.0 * a.pixels().size());
}

// Standard deviation of brightness, taken from the mean of the squares minus the square of the
// mean. A flat picture gives 0; one with half its pixels at grey 100 and half at grey 120 has mean
// 110 and gives 10.
double Spread(const RenderTexture& t) {
    double mean = 0, square = 0;
    for (const auto& p : t.pixels()) {
        double l = 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
        mean += l;
        square += l * l;
    }
    double n = static_cast<double>(t.pixels().size());
    mean /= n;
    return std::sqrt(square / n - mean * mean);
}

TEST_F(LocationChangerTest, EachStyleRendersAsItsOwnFullScreenPicture) {
    // The backend comes first because it sets the screen size that the camera and ReadFrame work
    // with.
    rt.Module<RenderSystem>().SetBackend(CreateSoftwareRenderBackend(540, 960));
    std::filesystem::path shots = std::filesystem::path(VORRO_BINARY_DIR) / "shots";
    std::filesystem::create_directories(shots);
    LocationChanger* changer = NewChanger();
    ASSERT_NE(changer, nullptr);
    Camera* cam = StageCamera(true);

    // Kept until all styles are drawn, so that they can be compared pair by pair.
    std::vector<std::unique_ptr<RenderTexture>> frames;
    for (int i = 0; i < kStyles; ++i) {
        SCOPED_TRACE(i);
        auto style = static_cast<kLocation>(i);
        changer->Change(style);
        // The change reaches the screen with this frame; the screenshot and ReadFrame then see the
        // same picture.
        rt.Frame();
        ASSERT_TRUE(RenderSystem::Current().SaveScreenshot(
            (shots / ("Location" + BackgroundTextures::Name(style) + ".png")).string()));
        auto frame = ReadFrame();
        // Filled to the corners: no clear colour shows anywhere along the edges.
        for (int x = 0; x < frame->width(); x += 9) {
            EXPECT_FALSE(IsClearColour(frame->GetPixel(x, 0)));
            EXPECT_FALSE(IsClearColour(frame->GetPixel(x, frame->height() - 1)));
        }
        for (int y = 0; y < frame->height(); y += 9) {
            EXPECT_FALSE(IsClearColour(frame->GetPixel(0, y)));
            EXPECT_FALSE(IsClearColour(frame->GetPixel(frame->width() - 1, y)));
        }
        // A pattern, not a flat fill.
        EXPECT_GT(Spread(*frame), 4.0);
        frames.push_back(std::move(frame));
    }
    // Starting j at i + 1 visits each of the 15 pairs once and never compares a picture with
    // itself.
    for (int i = 0; i < kStyles; ++i)
        for (int j = i + 1; j < kStyles; ++j)
            EXPECT_GT(MeanDifference(*frames[i], *frames[j]), 12.0)
                << "styles " << i << " and " << j << " look alike";

    // A perspective camera framing the same stage is filled as well.
    cam->entik()->SetActive(false);
    // The harder case for size: the background at z = 5 is about 14.27 units from this camera,
    // where the view is some 16.5 units high instead of 10.7.
    StageCamera(false);
    changer->Change(kLocation::Wood);
    rt.Frame();
    ASSERT_TRUE(
        RenderSystem::Current().SaveScreenshot((shots / "LocationWoodPerspective.png").string()));
    auto frame = ReadFrame();
    // The four corners, plus the middle of one horizontal and one vertical edge, of the 540 x 960
    // screen.
    for (auto [x, y] : {std::pair{0, 0}, {539, 0}, {0, 959}, {539, 959}, {270, 0}, {0, 480}})
        EXPECT_FALSE(IsClearColour(frame->GetPixel(x, y))) << x << "," << y;
}

}  // namespace
