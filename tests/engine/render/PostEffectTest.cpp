/*
 * Checks image effects at two levels: a component that rewrites what its camera rendered, and
 * Graphics::Blit used directly between textures. In the first test the frame reaches OnRenderImage
 * as source, passes through a small temporary and ends in destination, which is what the screen
 * then shows. The temporary must be released in the same call, or the pool would grow with each
 * frame. The second test needs only a Runtime and no scene.
 */
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "engine/render/Graphics.h"

using namespace engine;
using namespace engine::testing;

namespace {

// Inverts the camera image, through a quarter-size temporary as a blur would.
class InvertEffect : public Component {
    VORRO_COMPONENT(InvertEffect)
public:
    int calls = 0;
    bool HasRenderImage() const override { return true; }
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        ++calls;
        RenderTexture* small = RenderTexture::GetTemporary(source.width() / 4, source.height() / 4);
        quarterWidth = small->width();
        // Shrinking and enlarging leaves a one-colour image unchanged, so the exact inverted
        // colour can be checked.
        Graphics::Blit(source, *small);
        Graphics::Blit(*small, destination);
        for (auto& p : destination.mutablePixels()) p = {static_cast<uint8_t>(255 - p.r), static_cast<uint8_t>(255 - p.g),
                                                         static_cast<uint8_t>(255 - p.b), p.a};
        RenderTexture::ReleaseTemporary(small);
    }
    int quarterWidth = 0;
};

TEST(PostEffectTest, EffectsOnTheCameraEntikPostProcessItsImage) {
    RenderTestScene scene(80, 40);
    Camera* cam = scene.AddCamera({0, 0, -10}, true, Color{0.2f, 0.4f, 0.6f, 1});
    auto* effect = cam->entik()->AddComponent<InvertEffect>();
    scene.Render();
    EXPECT_EQ(effect->calls, 1);
    EXPECT_EQ(effect->quarterWidth, 20);
    // 0.2, 0.4 and 0.6 are 51, 102 and 153, and 255 minus each gives these values.
    EXPECT_TRUE(IsColor(scene.Pixel(40, 20), 204, 153, 102, 3));
    // Temporaries go back to the pool: the next frame reuses them.
    size_t pooled = scene.render().temporaryCount();
    scene.Render();
    EXPECT_EQ(scene.render().temporaryCount(), pooled);
    effect->set_enabled(false);
    scene.Render();
    EXPECT_EQ(effect->calls, 2);
    EXPECT_TRUE(IsColor(scene.Pixel(40, 20), 51, 102, 153, 3));
}

TEST(PostEffectTest, BlurMaterialSpreadsASharpEdge) {
    Runtime rt;
    RenderTexture source(16, 1);
    for (int x = 8; x < 16; ++x) source.SetPixel(x, 0, {255, 255, 255, 255});
    RenderTexture copy(16, 1), blurred(16, 1);
    Graphics::Blit(source, copy);
    Material blur("Hidden/FastBlur");
    blur.SetFloat("_BlurSize", 10);
    Graphics::Blit(source, blurred, &blur);
    EXPECT_EQ(copy.GetPixel(6, 0).r, 0);
    // Column 6 is black and two columns from the edge at 8, so brightness here can only have come
    // from the white side.
    EXPECT_GT(blurred.GetPixel(6, 0).r, 40);
    EXPECT_LT(blurred.GetPixel(9, 0).r, 215);
}

}  // namespace
