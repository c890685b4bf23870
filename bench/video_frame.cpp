// What one house-ad video frame costs: decoding and converting a 360x640 frame, and the same
// frame shown through a VideoPlayer into a UI image on a software-rendered 360x640 screen.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Entik.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/FfmpegLibrary.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"

namespace {

const std::string kClip = std::string(VORRO_ASSET_DIR) + "/resources/HouseAds/HouseAd1.mp4";

// Decode the next frame and convert it to RGBA; rewinds at the end of the clip.
void BM_DecodeAndConvertFrame(benchmark::State& state) {
    engine::FfmpegLibrary ffmpeg;
    engine::VideoDecoder decoder(ffmpeg);
    std::string error;
    if (!decoder.Open(kClip, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<engine::Color32> pixels;
    for (auto _ : state) {
        if (!decoder.DecodeNext()) {
            decoder.Rewind();
            decoder.DecodeNext();
        }
        decoder.TakePending();
        decoder.ConvertCurrent(pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeAndConvertFrame)->Unit(benchmark::kMicrosecond);

// One game frame at 30 game frames a second (one new video frame each), looping player into a
// full-screen UI image, rendered by the software backend (arg 1) or with nothing drawn (arg 0).
void BM_PlayerFrameOnScreen(benchmark::State& state) {
    engine::Runtime rt;
    rt.SetFixedFrameTime(1.0f / 30.0f);
    if (state.range(0)) rt.Module<engine::RenderSystem>().SetBackend(engine::CreateSoftwareRenderBackend(360, 640));
    else rt.Module<engine::RenderSystem>().SetBackend(engine::CreateNullRenderBackend(360, 640));
    auto* canvas = engine::Entik::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    auto* video = engine::Entik::Create("Video", canvas->transform());
    auto* rect = video->AddComponent<engine::RectTransform>();
    rect->set_anchorMin({0, 0});
    rect->set_anchorMax({1, 1});
    rect->set_sizeDelta({0, 0});
    auto* image = video->AddComponent<engine::Image>();
    auto* player = video->AddComponent<engine::VideoPlayer>();
    player->set_targetImage(image);
    player->set_isLooping(true);
    player->set_clip(engine::VideoClip::FromFile("HouseAds/HouseAd1", kClip));
    player->Play();
    rt.RunFrames(2);
    for (auto _ : state) rt.Frame();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlayerFrameOnScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
