#pragma once
// Reading and writing RIFF/WAVE files: PCM 8, 16, 24 and 32 bit, 32-bit float, and the
// extensible header that wraps them. More than two channels keep the first two.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct WavData {
    int channels = 0;
    int sampleRate = 0;
    std::vector<float> samples;  // interleaved, -1..1
};

// False with a reason in `error` ("not a RIFF/WAVE file", "24-channel audio"...).
bool ParseWav(const std::vector<uint8_t>& bytes, WavData& out, std::string& error);
bool ReadWavFile(const std::string& path, WavData& out, std::string& error);

// 16-bit PCM. Samples beyond -1..1 are clamped.
std::vector<uint8_t> EncodeWav16(const std::vector<float>& interleaved, int channels, int sampleRate);
bool WriteWavFile(const std::string& path, const std::vector<float>& interleaved, int channels, int sampleRate);

}  // namespace engine
