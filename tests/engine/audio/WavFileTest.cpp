/*
 * Checks the WAV reader and writer and the clip factory built around them. Most inputs are
 * assembled byte by byte in memory, so each header field can be bent on its own: format tag, bit
 * depth, chunk order, sizes. The bytes go to the parser, which either fills in the decoded data or
 * returns false with a reason, and the tests compare samples or search the reason text. The last
 * two tests work one level up, on clip objects, where failure shows as a null or silent clip plus
 * a logged error.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "AudioTestSupport.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// A WAV file built by hand, for the sample formats our own writer never produces.
std::vector<uint8_t> WavBytes(uint16_t format, int channels, int rate, int bits, const std::vector<uint8_t>& data,
                              bool extensible = false, bool oddChunkFirst = false) {
    std::vector<uint8_t> out;
    // WAV fields are little-endian, so the low byte goes first: 0xFFFE is written as FE FF.
    auto put16 = [&](uint16_t v) { out.insert(out.end(), {uint8_t(v & 0xFF), uint8_t(v >> 8)}); };
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i))); };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    put32(0);  // readers must not rely on the RIFF size
    tag("WAVE");
    if (oddChunkFirst) {  // an odd-sized chunk is padded to a word boundary
        tag("LIST");
        // The chunk size says 3 although 4 bytes follow, because the pad byte is not counted. A
        // reader that advances by 3 would look for the next tag one byte too early.
        put32(3);
        out.insert(out.end(), {'a', 'b', 'c', 0});
    }
    tag("fmt ");
    // The plain format body is 16 bytes. The extensible one adds a 2-byte length and the 22 bytes
    // it announces, 40 in total.
    put32(extensible ? 40 : 16);
    put16(extensible ? 0xFFFE : format);
    put16(uint16_t(channels));
    put32(uint32_t(rate));
    // Bytes per second, then bytes per frame: 16-bit stereo at 48 kHz gives 192000 and 4.
    put32(uint32_t(rate * channels * bits / 8));
    put16(uint16_t(channels * bits / 8));
    put16(uint16_t(bits));
    if (extensible) {
        // The 22 bytes are the valid bits (2), the channel mask (4) and the sub-format GUID (2 +
        // 14).
        put16(22);
        put16(uint16_t(bits));
        put32(0);
        put16(format);  // first word of the sub-format GUID
        out.insert(out.end(), 14, 0);
    }
    tag("data");
    put32(uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<uint8_t> FloatBytes(std::initializer_list<float> values) {
    std::vector<uint8_t> out;
    for (float v : values) {
        uint8_t b[4];
        // Copies the bits in host byte order, which matches the file format on a little-endian
        // machine.
        std::memcpy(b, &v, 4);
        out.insert(out.end(), b, b + 4);
    }
    return out;
}

// One input file and its decoded form. The expected samples are interleaved and describe the
// result after surplus channels are dropped, so channels can be lower than in the file.
struct FormatCase {
    const char* label;
    std::vector<uint8_t> file;
    int channels;
    int rate;
    std::vector<float> expected;
};

TEST(WavFile, DecodesEverySupportedSampleFormat) {
    // Integers are divided by half their range, so the lowest value is exactly -1 and the highest
    // falls just short of 1. Bytes 00 80 are -32768 in 16 bits, giving -1; FF FF FF in 24 bits is
    // -1 once the sign is extended, giving -1/8388608. 8-bit data is unsigned around 128, so 255
    // gives 127/128.
    const FormatCase cases[] = {
        {"8-bit unsigned", WavBytes(1, 1, 22050, 8, {0, 128, 255}), 1, 22050, {-1.0f, 0.0f, 127 / 128.0f}},
        {"16-bit", WavBytes(1, 2, 48000, 16, {0x00, 0x80, 0xFF, 0x7F, 0x00, 0x40, 0x00, 0x00}), 2, 48000,
         {-1.0f, 32767 / 32768.0f, 0.5f, 0.0f}},
        {"24-bit sign-extended", WavBytes(1, 1, 44100, 24, {0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF}), 1,
         44100, {-1.0f, 8388607 / 8388608.0f, -1 / 8388608.0f}},
        {"32-bit integer", WavBytes(1, 1, 48000, 32, {0x00, 0x00, 0x00, 0xC0}), 1, 48000, {-0.5f}},
        {"32-bit float, out of range clamped", WavBytes(3, 1, 48000, 32, FloatBytes({0.25f, -2.0f})), 1, 48000,
         {0.25f, -1.0f}},
        {"extensible 16-bit", WavBytes(1, 1, 48000, 16, {0x00, 0x20}, true), 1, 48000, {0.25f}},
        {"padded odd chunk before fmt", WavBytes(1, 1, 48000, 16, {0x00, 0xE0}, false, true), 1, 48000, {-0.25f}},
        {"four channels keep the first two", WavBytes(1, 4, 48000, 16, {0x00, 0x40, 0x00, 0xC0, 0xFF, 0x7F, 0xFF, 0x7F}),
         2, 48000, {0.5f, -0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        WavData wav;
        std::string error;
        ASSERT_TRUE(ParseWav(c.file, wav, error)) << error;
        EXPECT_EQ(wav.channels, c.channels);
        EXPECT_EQ(wav.sampleRate, c.rate);
        // Stops here on a size mismatch, since the loop below indexes both vectors.
        ASSERT_EQ(wav.samples.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_FLOAT_EQ(wav.samples[i], c.expected[i]) << i;
    }
}

TEST(WavFile, RejectsWhatCannotBePlayedWithAReason) {
    struct Case {
        const char* label;
        std::vector<uint8_t> file;
        const char* reason;
    };
    std::vector<uint8_t> noData = WavBytes(1, 1, 48000, 16, {});
    // With no samples the file ends in the tag and size of the data chunk, 4 + 4 bytes, so cutting
    // 8 removes the chunk entirely.
    noData.resize(noData.size() - 8);  // drop the data chunk header
    const Case cases[] = {
        {"text", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}, "not a RIFF/WAVE file"},
        {"compressed", WavBytes(2, 1, 48000, 4, {0, 0}), "not PCM or float"},
        {"12-bit", WavBytes(1, 1, 48000, 12, {0, 0}), "12-bit"},
        {"no data chunk", noData, "no data chunk"},
        {"zero rate", WavBytes(1, 1, 0, 16, {0, 0}), "sample rate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        WavData wav;
        std::string error;
        EXPECT_FALSE(ParseWav(c.file, wav, error));
        // Looks for a fragment, so the rest of the message can be reworded without breaking the
        // test.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(WavFile, TruncatedDataYieldsTheWholeFramesItHolds) {
    auto file = WavBytes(1, 2, 48000, 16, {0x00, 0x40, 0x00, 0xC0, 0x00, 0x20});  // one and a half frames
    // The 6 data bytes are preceded by their 4-byte size, so this is the size's low byte; it turns
    // 6 into 255. The parser has to limit itself to the bytes present and then drop the last 2,
    // which do not fill a 4-byte stereo frame.
    file[file.size() - 10] = 0xFF;  // and a data size larger than the file
    WavData wav;
    std::string error;
    ASSERT_TRUE(ParseWav(file, wav, error)) << error;
    EXPECT_EQ(wav.samples, (std::vector<float>{0.5f, -0.5f}));
}

TEST(WavFile, SixteenBitRoundTripKeepsSamplesWithinOneStep) {
    std::vector<float> samples;
    // Even samples, the left channel, use factor -0.3 and odd ones 0.9, so swapped channels would
    // show. With the two samples added below there are 1002, which is 501 whole stereo frames.
    for (int i = 0; i < 1000; ++i) samples.push_back(std::sin(i * 0.05f) * (i % 2 ? 0.9f : -0.3f));
    samples.push_back(1.5f);  // clamped, never wrapped around
    samples.push_back(-1.5f);
    WavData wav;
    std::string error;
    ASSERT_TRUE(ParseWav(EncodeWav16(samples, 2, 44100), wav, error)) << error;
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.sampleRate, 44100);
    ASSERT_EQ(wav.samples.size(), samples.size());
    // Leaves out the two clamped samples at the end, which are checked separately below.
    for (size_t i = 0; i + 2 < samples.size(); ++i) EXPECT_NEAR(wav.samples[i], samples[i], 1.0f / 32767) << i;
    EXPECT_NEAR(wav.samples[samples.size() - 2], 1.0f, 1e-4f);
    EXPECT_NEAR(wav.samples[samples.size() - 1], -1.0f, 1e-4f);
}

TEST(AudioClipLoad, MissingOrBrokenFileGivesNullAndOneLineNamingIt) {
    audio_test::TempAssets folder;
    // The RIFF and WAVE marks are right, but the 4 bytes after them are too few for a chunk
    // header.
    auto broken = folder.Write("broken.wav", std::string("RIFF....WAVEjunk"));
    LogCapture capture;
    EXPECT_EQ(AudioClip::LoadWav(broken), nullptr);
    EXPECT_EQ(AudioClip::LoadWav(folder.root() + "/absent.wav"), nullptr);
    auto errors = capture.Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("broken.wav"), std::string::npos);
    EXPECT_NE(errors[1].find("absent.wav"), std::string::npos);
}

TEST(AudioClipCreate, BadShapeGivesASilentClipAndOneLine) {
    LogCapture capture;
    // 30 samples would divide evenly into 3 channels, so it is the channel count itself that is
    // refused. The caller still gets an object, just one without samples.
    auto clip = AudioClip::Create("Odd", std::vector<float>(30, 0.5f), 3, 48000);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), 0);
    EXPECT_EQ(capture.Errors().size(), 1u);

    auto partial = AudioClip::Create("Partial", {0.1f, 0.2f, 0.3f}, 2, 48000);
    EXPECT_EQ(partial->samples(), 1);  // the half frame at the end is dropped
    EXPECT_FLOAT_EQ(partial->length(), 1.0f / 48000);
}

}  // namespace
