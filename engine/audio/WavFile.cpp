/*
 * Converts between WAV bytes and interleaved float samples. Reading first walks the chunks to find
 * the format and the data, then checks the format, and then decodes sample by sample; writing
 * builds a complete 16-bit file in memory before touching the disk. The file functions are thin
 * wrappers, so the byte-level work can be used without a file. Multi-byte values are assembled and
 * split by hand as little-endian, whatever the host's byte order.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// The caller must have checked the format and width: float reads four bytes without looking at
// bits, and the default case takes the integer as 32-bit.
float DecodeSample(const uint8_t* p, uint16_t format, int bits) {
    if (format == kFormatFloat) {
        uint32_t raw = U32(p);
        float f;
        static_assert(sizeof f == sizeof raw);
        std::copy_n(reinterpret_cast<const uint8_t*>(&raw), 4, reinterpret_cast<uint8_t*>(&f));
        // NaN passes through clamp unchanged because its comparisons are false, hence the separate
        // test; infinities become silence as well.
        return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
    }
    // Dividing by the size of the negative range maps the lowest value to exactly -1 and the
    // highest to just under 1: for 16 bits, -32768 gives -1.0 and 32767 gives about 0.99997.
    switch (bits) {
        case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;  // 8-bit WAV is unsigned
        case 16: return static_cast<int16_t>(U16(p)) / 32768.0f;
        case 24: {
            // The three bytes fill the top of the word so that shifting back down copies the sign
            // bit: 00 00 80 becomes -8388608, which decodes to -1.0.
            int32_t v = static_cast<int32_t>((p[0] << 8) | (p[1] << 16) | (p[2] << 24)) >> 8;
            return v / 8388608.0f;
        }
        default: return static_cast<int32_t>(U32(p)) / 2147483648.0f;
    }
}

}  // namespace

bool ParseWav(const std::vector<uint8_t>& bytes, WavData& out, std::string& error) {
    // The length test comes first because the tag comparisons read up to byte 12.
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE") {
        error = "not a RIFF/WAVE file";
        return false;
    }
    // Both chunks are only remembered here and decoded after the loop, so their order in the file
    // does not matter; if one is repeated, the last wins.
    const uint8_t* fmt = nullptr;
    const uint8_t* data = nullptr;
    size_t fmtSize = 0, dataSize = 0;
    // Chunks are word aligned; a truncated last chunk still yields what it holds.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        std::string id(bytes.begin() + at, bytes.begin() + at + 4);
        size_t size = U32(&bytes[at + 4]);
        size_t body = at + 8;
        size_t available = std::min(size, bytes.size() - body);
        if (id == "fmt ") {
            fmt = &bytes[body];
            fmtSize = available;
        } else if (id == "data") {
            data = &bytes[body];
            dataSize = available;
        }
        // An odd-sized chunk is followed by a pad byte that its size does not count: a body at 20
        // with size 5 puts the next chunk at 26.
        at = body + size + (size & 1);
    }
    if (!fmt || fmtSize < 16) {
        error = "no format chunk";
        return false;
    }
    if (!data) {
        error = "no data chunk";
        return false;
    }
    uint16_t format = U16(fmt);
    int channels = U16(fmt + 2);
    int rate = static_cast<int>(U32(fmt + 4));
    int bits = U16(fmt + 14);
    // The sub-format sits at bytes 24 and 25, hence the minimum of 26; a shorter extensible header
    // keeps its tag and is rejected below.
    if (format == kFormatExtensible && fmtSize >= 26) format = U16(fmt + 24);  // sub-format GUID's first word
    if (format != kFormatPcm && format != kFormatFloat) {
        error = "sample format " + std::to_string(format) + " is not PCM or float";
        return false;
    }
    bool bitsOk = format == kFormatFloat ? bits == 32 : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!bitsOk) {
        error = std::to_string(bits) + "-bit samples are not supported";
        return false;
    }
    // At least one channel keeps frameBytes above zero for the division below. A rate too large
    // for int turns negative and is refused here as well.
    if (channels < 1 || rate <= 0) {
        error = "bad channel count or sample rate";
        return false;
    }
    int bytesPerSample = bits / 8;
    size_t frameBytes = static_cast<size_t>(bytesPerSample) * channels;
    // Rounding down drops an incomplete last frame: 10 bytes of 16-bit stereo give 2 frames and
    // leave 2 bytes unused.
    size_t frames = dataSize / frameBytes;
    int kept = std::min(channels, 2);
    // The output is first written here, so a rejected file leaves it as it was.
    out.channels = kept;
    out.sampleRate = rate;
    out.samples.resize(frames * kept);
    // The source steps by the full frame even when channels are dropped: with six 16-bit channels,
    // frame 1 channel 1 is read at byte 14 and stored at index 3.
    for (size_t f = 0; f < frames; ++f)
        for (int c = 0; c < kept; ++c)
            out.samples[f * kept + c] = DecodeSample(data + f * frameBytes + c * bytesPerSample, format, bits);
    return true;
}

bool ReadWavFile(const std::string& path, WavData& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    // The extra parentheses stop this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseWav(bytes, out, error);
}

std::vector<uint8_t> EncodeWav16(const std::vector<float>& interleaved, int channels, int sampleRate) {
    uint32_t dataBytes = static_cast<uint32_t>(interleaved.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte header: 100 stereo frames hold 400 data bytes, so
    // 436 is written for a 444-byte file.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, kFormatPcm);
    Put16(out, static_cast<uint16_t>(channels));
    Put32(out, static_cast<uint32_t>(sampleRate));
    Put32(out, static_cast<uint32_t>(sampleRate * channels * 2));
    Put16(out, static_cast<uint16_t>(channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (float s : interleaved) {
        // The same scale as the reader (1/32768 per step), so a round trip keeps the level.
        long v = std::isfinite(s) ? std::lround(static_cast<double>(s) * 32768.0) : 0;
        // Full scale +1.0 scales to 32768, one more than int16_t holds, so it is clamped to 32767,
        // while -1.0 fits exactly.
        Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::clamp(v, -32768L, 32767L))));
    }
    return out;
}

bool WriteWavFile(const std::string& path, const std::vector<float>& interleaved, int channels, int sampleRate) {
    auto bytes = EncodeWav16(interleaved, channels, sampleRate);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace engine
