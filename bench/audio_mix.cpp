// The audio mixer's cost per frame of game time: how many voices a frame can afford.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace {

std::shared_ptr<engine::AudioClip> Tone(int channels) {
    std::vector<float> s(48000 * channels);
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.2f * std::sin(static_cast<float>(i) * 0.05f);
    return engine::AudioClip::Create("Tone", std::move(s), channels, 48000);
}

// One 60 Hz frame (800 output frames) with N looping voices; pitch 1 reads whole frames,
// any other pitch interpolates.
void BM_MixOneFrame(benchmark::State& state) {
    engine::AudioMixer mixer(48000);
    auto mono = Tone(1);
    auto stereo = Tone(2);
    const int voices = static_cast<int>(state.range(0));
    const float pitch = state.range(1) ? 1.13f : 1.0f;
    for (int v = 0; v < voices; ++v) mixer.Start(v % 2 ? stereo : mono, {0.1f, pitch, true});
    std::vector<float> out(800 * 2);
    for (auto _ : state) {
        mixer.Mix(out.data(), 800);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 800 * voices);
}
BENCHMARK(BM_MixOneFrame)->ArgsProduct({{1, 8, 32}, {0, 1}});

}  // namespace
