/*
 * Checks how a glow on a renderer's materials is delayed, raised, restarted and cancelled. The
 * fixture builds one object with two materials and steps the engine by hand, and the tests read
 * the outcome back from the materials' colour and keyword. The effect looks up its renderer in its
 * first frame, so a frame has to pass before a flash can work.
 */
#include <gtest/gtest.h>

#include "StageTestWorld.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/stage/EmissionEffect.h"

using namespace engine;
using App::Core::EmissionEffect;

namespace {

class EmissionEffectTest : public ::testing::Test {
protected:
    EmissionEffectTest() {
        auto* e = Entik::Create("Glow");
        renderer = e->AddComponent<MeshRenderer>();
        renderer->set_sharedMaterials({std::make_shared<Material>("Standard"), std::make_shared<Material>("Standard")});
        effect = e->AddComponent<EmissionEffect>();
        world.rt.Frame();  // Start: the effect finds its renderer
    }
    float Glow(int index = 0) { return renderer->sharedMaterials()[index]->GetColor("_EmissionColor").r; }
    bool Keyword(int index = 0) { return renderer->sharedMaterials()[index]->IsKeywordEnabled("_EMISSION"); }
    // Turns seconds into frames of 0.02 s. The added 0.5 rounds to the nearest count, so 0.4 s
    // gives 20 frames even if the division lands just below 20.
    void RunSeconds(float s) { world.rt.RunFrames(static_cast<int>(s / 0.02f + 0.5f)); }

    vorro_test::StageTestWorld world;
    MeshRenderer* renderer;
    EmissionEffect* effect;
};

TEST_F(EmissionEffectTest, FlashWaitsThenRisesToTheIntensityOnEveryMaterialAndHolds) {
    effect->Flash(1.0f, 0.5f);
    RunSeconds(0.4f);
    EXPECT_FALSE(Keyword());
    RunSeconds(0.2f);
    EXPECT_TRUE(Keyword(0));
    EXPECT_TRUE(Keyword(1));
    // 0.1 s into a rise of 1 s: a steady climb to 0.7 would be at about 0.07.
    EXPECT_LT(Glow(), 0.2f);
    RunSeconds(1.0f);
    EXPECT_NEAR(Glow(0), 0.7f, 1e-4f);
    EXPECT_NEAR(Glow(1), 0.7f, 1e-4f);
    EXPECT_NEAR(renderer->sharedMaterials()[0]->GetColor("_EmissionColor").a, 0.7f, 1e-4f);
    RunSeconds(1.0f);
    EXPECT_NEAR(Glow(), 0.7f, 1e-4f);
}

TEST_F(EmissionEffectTest, FlashAgainWhileRisingRestartsFromBlack) {
    effect->Flash(1.0f, 0.0f);
    RunSeconds(0.6f);
    float risen = Glow();
    EXPECT_GT(risen, 0.3f);
    effect->Flash(1.0f, 0.0f);
    RunSeconds(0.06f);
    // A rise that carried on would be brighter than before, so a value under half of it proves the
    // restart.
    EXPECT_LT(Glow(), risen * 0.5f);
}

TEST_F(EmissionEffectTest, CancelStopsTheFirstMaterialOnlyAndNeedsAStartedFlash) {
    effect->Cancel();  // nothing started: nothing happens
    EXPECT_FALSE(Keyword());
    effect->SetIntensity(0.4f);
    effect->Flash(0.2f, 0.0f);
    RunSeconds(0.5f);
    EXPECT_NEAR(Glow(1), 0.4f, 1e-4f);
    effect->Cancel();
    EXPECT_FALSE(Keyword(0));
    EXPECT_EQ(Glow(0), 0.0f);
    EXPECT_TRUE(Keyword(1));
    EXPECT_NEAR(Glow(1), 0.4f, 1e-4f);
}

TEST_F(EmissionEffectTest, WithoutARendererFlashAndCancelDoNothing) {
    auto* bare = Entik::Create("Bare")->AddComponent<EmissionEffect>();
    world.rt.Frame();
    bare->Flash(1.0f, 0.0f);
    // Checked before a frame runs: the call itself declines to start.
    EXPECT_FALSE(bare->isRunning());
    bare->Cancel();
    world.rt.RunFrames(3);
}

}  // namespace
