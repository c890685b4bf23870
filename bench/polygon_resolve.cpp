// The polygon path resolver on the outlines the fuzz target feeds it: points read from bytes as
// that target reads them (two 16-bit coordinates in 1/1000 unit, so within +-32.8 units), at the
// size of its inputs (about 3,600 points). Random points make an outline that crosses itself
// millions of times; a drawn outline with a few bytes changed has a few edges across everything.
// Each must resolve within a frame, so the fuzzer runs many inputs a second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "engine/physics2d/PolygonPathResolver.h"

namespace {

using Paths = std::vector<std::vector<engine::Vector2>>;

// As the fuzz target reads its input.
Paths Decode(const std::vector<uint8_t>& data) {
    Paths paths(1);
    for (size_t at = 0; at + 4 <= data.size(); at += 4) {
        int16_t xy[2];
        std::memcpy(xy, data.data() + at, sizeof xy);
        if (xy[0] == -32768 && xy[1] == -32768) {
            paths.emplace_back();
            continue;
        }
        paths.back().push_back({xy[0] / 1000.0f, xy[1] / 1000.0f});
    }
    return paths;
}

std::vector<uint8_t> CorpusFile(const char* name) {
    std::filesystem::path path = std::filesystem::path(VORRO_ASSET_DIR) / ".." / "fuzz" / "corpus" / "polygon_paths" / name;
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// kind 0: random bytes; 1: the corpus' drawn scribble with one byte in `changed` replaced.
std::vector<uint8_t> Input(int kind, int seed, int changed) {
    std::mt19937 random(static_cast<uint32_t>(seed));
    std::vector<uint8_t> data;
    if (kind == 0) {
        data.resize(14352);
        for (auto& b : data) b = static_cast<uint8_t>(random());
    } else {
        data = CorpusFile("scribble.bin");
        for (auto& b : data)
            if (static_cast<int>(random() % static_cast<uint32_t>(changed)) == 0) b = static_cast<uint8_t>(random());
    }
    return data;
}

void BM_ResolveFuzzLikeOutline(benchmark::State& state) {
    int kind = static_cast<int>(state.range(0));
    std::vector<Paths> inputs;
    for (int seed = 1; seed <= 8; ++seed) inputs.push_back(Decode(Input(kind, seed, 200)));
    size_t pieces = 0, at = 0;
    for (auto _ : state) {
        pieces = engine::PolygonPathResolver::Resolve(inputs[at++ % inputs.size()], 8).pieces.size();
        benchmark::DoNotOptimize(pieces);
    }
    state.counters["points"] = static_cast<double>(inputs[0][0].size());
}
BENCHMARK(BM_ResolveFuzzLikeOutline)->Arg(0)->Arg(1)->ArgNames({"kind"})->Unit(benchmark::kMillisecond);

// Every checked-in input of the fuzz target, one after another.
void BM_ResolveFuzzCorpus(benchmark::State& state) {
    std::vector<Paths> inputs;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(VORRO_ASSET_DIR) / ".." / "fuzz" / "corpus" / "polygon_paths"))
        inputs.push_back(Decode(CorpusFile(entry.path().filename().c_str())));
    for (auto _ : state)
        for (const Paths& paths : inputs) benchmark::DoNotOptimize(engine::PolygonPathResolver::Resolve(paths, 8).pieces.size());
    state.counters["inputs"] = static_cast<double>(inputs.size());
}
BENCHMARK(BM_ResolveFuzzCorpus)->Unit(benchmark::kMillisecond);

}  // namespace
