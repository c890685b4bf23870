// A real stage drawn by the software rasteriser on one thread and, at the same time, shared out
// in bands over several: stage 12 played with its recorded solution, every frame compared
// pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/ComponentCatalog.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Entik.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SoftwareRasterizer.h"
#include "game/stage/StageCreator.h"

using namespace engine;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Hands every call to two rasterisers, one drawing alone and one in bands, and compares their
// frames as each ends. Reads come from the one drawing alone.
class TwinRasterBackend final : public RenderBackend {
public:
    TwinRasterBackend() : alone_(kWidth, kHeight), banded_(kWidth, kHeight) {
        alone_.SetThreads(1);
        banded_.SetThreads(4, 0);  // every call shared out, however small
    }

    const char* name() const override { return "twin-raster"; }
    int width() const override { return alone_.width(); }
    int height() const override { return alone_.height(); }
    bool drawsPixels() const override { return true; }
    void Resize(int, int) override {}
    void Clear(Color color, const RectInt& area) override {
        alone_.Clear(color.ToBytes(), area, true);
        banded_.Clear(color.ToBytes(), area, true);
    }
    void ClearDepth(const RectInt& area) override {
        alone_.ClearDepth(area);
        banded_.ClearDepth(area);
    }
    void ClearGradient(Color top, Color bottom, const RectInt& area) override {
        alone_.ClearGradient(top, bottom, area, true);
        banded_.ClearGradient(top, bottom, area, true);
    }
    void DrawTriangles(const std::vector<ScreenVertex>& v, const Texture* texture, BlendMode blend, const RectInt& clip,
                       DepthTest depth) override {
        alone_.DrawTriangles(v.data(), v.size(), texture, blend, clip, depth);
        banded_.DrawTriangles(v.data(), v.size(), texture, blend, clip, depth);
        ++calls;
    }
    void ReadPixels(const RectInt& area, RenderTexture& into) override {
        RectInt a = alone_.ClipToScreen(area);
        if (into.width() != area.width || into.height() != area.height) into.Reinitialize(area.width, area.height);
        auto& out = into.mutablePixels();
        for (int row = 0; row < a.height; ++row)
            std::copy_n(alone_.pixels() + static_cast<size_t>(a.y + row) * kWidth + a.x, a.width,
                        out.data() + static_cast<size_t>(a.y - area.y + row) * into.width() + (a.x - area.x));
        into.Apply();
    }
    void WritePixels(const RenderTexture& from, const RectInt& area) override {
        RectInt a = alone_.ClipToScreen(area);
        if (from.width() != area.width || from.height() != area.height) return;  // not needed by this stage
        for (SoftwareRasterizer* r : {&alone_, &banded_})
            for (int row = 0; row < a.height; ++row)
                std::copy_n(from.pixels().data() + static_cast<size_t>(a.y - area.y + row) * from.width() + (a.x - area.x),
                            a.width, r->pixels() + static_cast<size_t>(a.y + row) * kWidth + a.x);
    }
    void EndFrame() override {
        ++frames;
        size_t n = static_cast<size_t>(kWidth) * kHeight;
        int differ = 0;
        for (size_t i = 0; i < n; ++i) differ += alone_.pixels()[i] == banded_.pixels()[i] ? 0 : 1;
        if (differ > 0) {
            ++framesDiffering;
            mostDiffering = std::max(mostDiffering, differ);
        }
        // Frames that are more than a plain clear: the comparison has a picture to look at.
        for (size_t i = 1; i < n; i += 97)
            if (!(alone_.pixels()[i] == alone_.pixels()[0])) {
                ++framesWithAPicture;
                break;
            }
    }

    int frames = 0, framesDiffering = 0, mostDiffering = 0, framesWithAPicture = 0, calls = 0;

private:
    SoftwareRasterizer alone_, banded_;
};

TEST(BandedRasterStageTest, StageTwelveDrawnInBandsIsThePictureDrawnOnOneThread) {
    Runtime rt;
    vorro_app::RegisterEverything();
    InitAssets(VORRO_ASSET_DIR);
    rt.SetFixedFrameTime(1.0f / 60.0f);
    auto data = std::filesystem::temp_directory_path() / "vorro-banded-raster-stage";
    std::filesystem::remove_all(data);
    rt.application().persistentDataPath = data.string();
    rt.Module<AudioSystem>().OpenDevice(AudioDeviceKind::Null);
    auto twin = std::make_unique<TwinRasterBackend>();
    TwinRasterBackend* backend = twin.get();
    rt.Module<RenderSystem>().SetBackend(std::move(twin));
    auto script = ScriptedInput::LoadFile(std::string(VORRO_ASSET_DIR) + "/solutions/Stage12.input.json");
    ASSERT_TRUE(script);
    rt.Module<InputSystem>().SetBackend(std::move(script.input));
    ASSERT_TRUE(rt.LoadSceneNow("VorroStage"));
    for (auto* creator : Entik::FindObjectsOfType<App::Vorro::StageCreator>()) creator->set_DebugStageNo(12);
    // The intro, the strokes of the solution and the balls rolling to each other.
    rt.RunFrames(240);
    std::filesystem::remove_all(data);

    EXPECT_EQ(backend->frames, 240);
    EXPECT_GT(backend->framesWithAPicture, 200);
    EXPECT_GT(backend->calls, 240 * 4);
    EXPECT_EQ(backend->framesDiffering, 0) << "up to " << backend->mostDiffering << " pixels differed in a frame";
}

}  // namespace
