// The full-screen blur's cost per frame on 1080 x 1920 and 540 x 960 screens at several
// strengths (it should not grow with the strength), against the same frame with the blur off;
// and the time to draw each background picture at the shipped size.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Entik.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "game/services/FastBlur.h"
#include "game/stage/BackgroundTextures.h"

using namespace engine;

namespace {

// A camera with a blur, on the null backend: only the post-effect passes cost anything.
FastBlur* BlurCamera(Runtime& rt, int width) {
    rt.SetFixedFrameTime(1.0f / 60.0f);
    rt.Module<RenderSystem>().SetBackend(CreateNullRenderBackend(width, width * 16 / 9));
    auto* e = Entik::Create("Main Camera");
    e->set_tag("MainCamera");
    e->AddComponent<Camera>()->set_clearFlags(CameraClearFlags::SolidColor);
    return e->AddComponent<FastBlur>();
}

void SetMaterialAndSize(FastBlur* blur, float size) {
    blur->set_blurSize(size);
    blur->set_material(std::make_shared<Material>("Hidden/FastBlur"));
}

void BM_FrameWithBlur(benchmark::State& state) {
    Runtime rt;
    FastBlur* blur = BlurCamera(rt, static_cast<int>(state.range(1)));
    SetMaterialAndSize(blur, static_cast<float>(state.range(0)));
    blur->StartBlur(0.0f);
    rt.Frame();
    for (auto _ : state) rt.Frame();
    state.SetLabel("blur size " + std::to_string(state.range(0)) + ", screen " +
                   std::to_string(state.range(1)) + " wide");
}
BENCHMARK(BM_FrameWithBlur)->ArgsProduct({{0, 10, 40}, {1080, 540}})->Unit(benchmark::kMillisecond);

void BM_FrameWithBlurOff(benchmark::State& state) {
    Runtime rt;
    FastBlur* blur = BlurCamera(rt, 1080);
    SetMaterialAndSize(blur, 10.0f);
    // Off as the effect rests: the component disabled, so the camera runs no post pass at all.
    blur->set_enabled(false);
    rt.Frame();
    for (auto _ : state) rt.Frame();
}
BENCHMARK(BM_FrameWithBlurOff)->Unit(benchmark::kMillisecond);

void BM_BackgroundPicture(benchmark::State& state) {
    auto style = static_cast<App::Core::Define::kLocation>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(App::Core::BackgroundTextures::Create(style));
    state.SetLabel(App::Core::BackgroundTextures::Name(style));
}
BENCHMARK(BM_BackgroundPicture)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
