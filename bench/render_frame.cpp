// One 1080 x 1920 frame: 2,000 lit triangles (ten spheres), 200 particles and 20 text labels,
// on the software backend (pixels drawn) and on the null backend (everything but pixels).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Entik.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Builds one fixed scene of meshes, particles and text, then times whole frames of it. Both
// benchmarks go through RenderFrame and differ only in the backend it installs, so the gap between
// their times is the cost of drawing pixels. The backend is set before the scene is built, and one
// untimed frame runs before the loop.
constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// Returns the number of mesh triangles placed in the scene, 10 x 200 = 2,000; particles and text
// are not counted.
int BuildScene() {
    auto* cam = Entik::Create("Camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position({0, 0, -12});
    cam->AddComponent<Camera>()->set_fieldOfView(60);
    Entik::Create("Light")->AddComponent<Light>()->transform()->set_eulerAngles({50, -30, 0});

    // Ten spheres of 200 triangles each (10 x 11 bands: 2 x 10 x 11 - 2 x 10 at the poles).
    auto sphere = PrimitiveMeshes::Sphere(1.0f, 10, 11);
    int triangles = 0;
    for (int i = 0; i < 10; ++i) {
        auto* e = Entik::Create("Sphere" + std::to_string(i));
        // Rows of four: i = 9 gives column 1, row 2 and depth 0, so (-1, 2, 0).
        e->transform()->set_position({-3.0f + (i % 4) * 2.0f, -5.0f + (i / 4) * 3.5f, static_cast<float>(i % 3)});
        e->AddComponent<MeshFilter>()->set_sharedMesh(sphere);
        // The spheres share one mesh, but each has its own material, as their colours differ.
        auto m = std::make_shared<Material>("Standard");
        m->set_color(Color{0.3f + 0.07f * i, 0.5f, 0.9f - 0.06f * i, 1});
        e->AddComponent<MeshRenderer>()->set_sharedMaterial(m);
        triangles += static_cast<int>(sphere->triangles().size() / 3);
    }

    auto* sparks = Entik::Create("Sparks")->AddComponent<ParticleSystem>();
    // Emission is stopped and cleared first, so the only particles are the 200 emitted by hand
    // below. With a huge lifetime and no speed they neither expire nor drift, which keeps the load
    // equal from frame to frame.
    sparks->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    sparks->startLifetime = 1e6f;
    sparks->startSpeed = 0.0f;
    sparks->startSize = 0.3f;
    sparks->shapeType = ParticleSystemShapeType::Sphere;
    sparks->shapeRadius = 5.0f;
    // The limit is set before Emit and matches its count, so the whole burst fits.
    sparks->maxParticles = 200;
    auto additive = std::make_shared<Material>("Particles/Additive");
    additive->set_color(Color{1, 0.6f, 0.2f, 1});
    sparks->set_sharedMaterial(additive);
    sparks->Emit(200);

    auto* canvasEntik = Entik::Create("Canvas");
    canvasEntik->AddComponent<RectTransform>();
    canvasEntik->AddComponent<Canvas>();
    canvasEntik->AddComponent<CanvasScaler>();
    for (int i = 0; i < 20; ++i) {
        auto* e = Entik::Create("Label" + std::to_string(i), canvasEntik->transform());
        auto* r = e->AddComponent<RectTransform>();
        // Anchored to the canvas's top edge and stretched across its width, less 40 units. Labels
        // are 60 high and 62 apart, leaving a gap of 2; the last one starts at -20 - 62 x 19 =
        // -1198.
        r->set_anchorMin({0, 1});
        r->set_anchorMax({1, 1});
        r->set_pivot({0.5f, 1});
        r->set_sizeDelta({-40, 60});
        r->set_anchoredPosition({0, -20.0f - 62.0f * i});
        auto* t = e->AddComponent<Text>();
        t->set_fontSize(36);
        t->set_text("ステージ " + std::to_string(i + 1) + " Stage clear! 10 coins");
    }
    return triangles;
}

void RenderFrame(benchmark::State& state, bool pixels) {
    Runtime rt;
    rt.SetFixedFrameTime(1.0f / 60.0f);
    rt.Module<RenderSystem>().SetBackend(pixels ? CreateSoftwareRenderBackend(kWidth, kHeight)
                                                : CreateNullRenderBackend(kWidth, kHeight));
    int triangles = BuildScene();
    rt.Frame();  // glyph images and textures are made once, as in a running game
    for (auto _ : state) rt.Frame();
    // Read after the loop, so these figures describe the last frame alone and are not sums over
    // the iterations. They come from the renderer, while mesh_triangles is what BuildScene placed.
    const auto& stats = rt.Module<RenderSystem>().lastFrameStats();
    state.counters["mesh_triangles"] = triangles;
    state.counters["drawn_triangles"] = stats.trianglesDrawn;
    state.counters["draw_calls"] = stats.drawCalls;
}

void BM_RenderFrameSoftware1080x1920(benchmark::State& state) { RenderFrame(state, true); }
void BM_RenderFrameNull1080x1920(benchmark::State& state) { RenderFrame(state, false); }

}  // namespace

BENCHMARK(BM_RenderFrameSoftware1080x1920)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameNull1080x1920)->Unit(benchmark::kMillisecond);
