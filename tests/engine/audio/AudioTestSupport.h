#pragma once
// Clips made in code, a throw-away asset folder and a runtime on the null audio device.
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Runtime.h"

namespace audio_test {

// A mono clip whose sample k is `start + k * step`: every output sample says where it came from.
inline std::shared_ptr<engine::AudioClip> Ramp(int frames, float start = 0.0f, float step = 0.001f,
                                               int rate = engine::AudioSystem::kSampleRate) {
    std::vector<float> s(frames);
    for (int k = 0; k < frames; ++k) s[k] = start + k * step;
    return engine::AudioClip::Create("Ramp", std::move(s), 1, rate);
}

inline std::shared_ptr<engine::AudioClip> Constant(float seconds, float level, int channels = 1) {
    int frames = static_cast<int>(std::lround(seconds * engine::AudioSystem::kSampleRate));
    return engine::AudioClip::Create("Constant", std::vector<float>(static_cast<size_t>(frames) * channels, level),
                                     channels, engine::AudioSystem::kSampleRate);
}

// A runtime at 60 frames a second whose audio goes to the null device (800 frames per frame).
struct NullAudioRuntime {
    NullAudioRuntime() {
        rt.SetFixedFrameTime(1.0f / 60.0f);
        rt.CreateScene("Main");
        audio().OpenDevice(engine::AudioDeviceKind::Null);
    }
    engine::AudioSystem& audio() { return rt.Module<engine::AudioSystem>(); }
    engine::NullAudioDevice& device() { return *audio().nullDevice(); }
    engine::Runtime rt;
};

class TempAssets {
public:
    TempAssets() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorro-audio-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
    }
    ~TempAssets() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    std::string root() const { return root_.string(); }
    std::string Write(const std::string& relative, const std::vector<uint8_t>& bytes) {
        auto path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path.string();
    }
    std::string Write(const std::string& relative, const std::string& text) {
        return Write(relative, std::vector<uint8_t>(text.begin(), text.end()));
    }

private:
    std::filesystem::path root_;
};

}  // namespace audio_test
