/*
 * Runs the decoder over the house-ad clips on disk and compares its output with drawings of the
 * same frames made in memory. Decoding has two steps: DecodeNext brings up a pending frame, and
 * TakePending makes it the current one, which ConvertCurrent turns into pixels. The tests step
 * through that cycle to the end of a clip, restart it with Rewind, and give Open files that are
 * absent or damaged.
 */
#include "engine/video/VideoDecoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "HouseAdClips.h"
#include "engine/video/FfmpegLibrary.h"
#include "tests/engine/storage/TempFolder.h"

namespace engine {
namespace {

using vorro_test::DrawnPixel;
using vorro_test::HouseAdPath;
using vorro_test::Near;

// Compression blurs colours a little; far less than the distance between lit and dark cells.
constexpr int kTolerance = 24;

TEST(VideoDecoderTest, EveryShippedClipDecodesFrameByFrameAsDrawn) {
    const auto& clips = houseads::Clips();
    // An ASSERT, because the loop below indexes three clips.
    ASSERT_EQ(clips.size(), 3u);
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(clips[c].file);
        const auto& clip = clips[c];
        // Declared before the decoder that is built on it, so it is destroyed after the decoder.
        FfmpegLibrary ffmpeg;
        VideoDecoder decoder(ffmpeg);
        std::string error;
        ASSERT_TRUE(decoder.Open(HouseAdPath(c), error)) << error;
        EXPECT_EQ(decoder.width(), clip.width);
        EXPECT_EQ(decoder.height(), clip.height);
        EXPECT_DOUBLE_EQ(decoder.frameRate(), clip.fps);
        EXPECT_EQ(decoder.frameCount(), clip.frames);
        EXPECT_GE(decoder.length(), 3.0);
        EXPECT_LE(decoder.length(), 6.0);
        EXPECT_LE(clip.width, 360);
        EXPECT_LE(clip.height, 640);

        std::vector<Color32> pixels;
        int decoded = 0;
        while (decoder.DecodeNext()) {
            ASSERT_EQ(decoder.pendingIndex(), decoded);
            decoder.TakePending();
            // Every fifth frame compared whole at the probe points (all of them would be slow in Debug).
            if (decoded % 5 == 0 || decoded == clip.frames - 1) {
                ASSERT_TRUE(decoder.ConvertCurrent(pixels));
                auto drawing = houseads::DrawFrame(c, decoded);
                for (auto [x, y] : vorro_test::ProbePoints()) {
                    // Decoded rows run from the top like the drawing's, so no flip is needed: in a
                    // clip 360 wide, (20, 20) is element 20 * 360 + 20 = 7220.
                    Color32 shown = pixels[static_cast<size_t>(y) * clip.width + x];
                    auto drawn = DrawnPixel(drawing, clip.width, x, y);
                    ASSERT_TRUE(Near(shown, drawn, kTolerance))
                        << "frame " << decoded << " at " << x << "," << y << ": shown " << int(shown.r) << ","
                        << int(shown.g) << "," << int(shown.b) << " drawn " << int(drawn.r) << "," << int(drawn.g) << ","
                        << int(drawn.b);
                }
            }
            ++decoded;
        }
        // The loop would also end if decoding failed, so the count and the empty error text
        // together show that it reached the real end.
        EXPECT_EQ(decoded, clip.frames);
        EXPECT_TRUE(decoder.lastError().empty()) << decoder.lastError();
    }
}

TEST(VideoDecoderTest, RewindStartsAgainFromTheFirstFrame) {
    FfmpegLibrary ffmpeg;
    VideoDecoder decoder(ffmpeg);
    std::string error;
    ASSERT_TRUE(decoder.Open(HouseAdPath(0), error)) << error;
    while (decoder.DecodeNext()) decoder.TakePending();
    EXPECT_EQ(decoder.currentIndex(), houseads::Clips()[0].frames - 1);
    // Rewind moves the reading position and leaves the current frame alone, so currentIndex keeps
    // its old value until another frame is taken.
    ASSERT_TRUE(decoder.Rewind());
    EXPECT_EQ(decoder.currentIndex(), houseads::Clips()[0].frames - 1) << "the frame on show stays until replaced";
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(decoder.DecodeNext());
        EXPECT_EQ(decoder.pendingIndex(), k);
        decoder.TakePending();
    }
}

TEST(VideoDecoderTest, MissingAndBrokenFilesAreRefusedWithAReason) {
    vorro_test::TempFolder folder;
    auto garbage = folder.path() / "garbage.mp4";
    // The unnamed stream closes at the end of the statement, so the bytes are written out before
    // the decoder opens the file.
    std::ofstream(garbage) << std::string(4096, 'x');
    auto truncated = folder.path() / "truncated.mp4";
    {
        std::ifstream in(HouseAdPath(0), std::ios::binary);
        // The first 600 bytes of a real clip, so the file begins correctly and then breaks off.
        std::string head(600, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        std::ofstream(truncated, std::ios::binary) << head;
    }
    for (const auto& path : {folder.path() / "missing.mp4", garbage, truncated}) {
        SCOPED_TRACE(path.string());
        FfmpegLibrary ffmpeg;
        VideoDecoder decoder(ffmpeg);
        std::string error;
        bool opened = decoder.Open(path.string(), error);
        // A truncated file may open; it must then yield no frame rather than crash.
        if (opened) {
            EXPECT_FALSE(decoder.DecodeNext());
        } else {
            EXPECT_FALSE(error.empty());
            EXPECT_FALSE(decoder.isOpen());
        }
    }
}

}  // namespace
}  // namespace engine
