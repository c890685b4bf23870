// PNG files load measured and decode on the first read of their pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Runtime.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// Both tests share this folder and nothing here removes it, so each name has one use: a file left
// by an earlier run is overwritten by its test, and nothing may ever write missing.png.
std::filesystem::path TempFile(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / "vorro-texture-load";
    std::filesystem::create_directories(dir);
    return dir / name;
}

TEST(TextureLoadTest, APngIsDecodedOnlyWhenItsPixelsAreFirstRead) {
    auto made = Texture2D::Checker(6, 3, Color{1, 0, 0, 1}, Color{0, 0, 1, 0.5f});
    // One pixel differs in all four channels, so swapped channels or colours scaled by alpha would
    // show in the comparison below.
    made->SetPixel(0, 0, {1, 2, 3, 4});
    const auto path = TempFile("checker.png").string();
    ASSERT_TRUE(made->SavePNG(path));
    auto loaded = Texture2D::LoadPNG(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->decoded());
    EXPECT_EQ(loaded->width(), 6);
    EXPECT_EQ(loaded->height(), 6);
    EXPECT_FALSE(loaded->decoded());  // the size came from the header
    EXPECT_EQ(loaded->pixels(), made->pixels());
    EXPECT_TRUE(loaded->decoded());
}

TEST(TextureLoadTest, ABrokenPngBodyReadsWhiteAndAMissingFileLoadsNothing) {
    Runtime rt;
    auto made = Texture2D::Solid(Color{0.2f, 0.4f, 0.6f, 1}, 5);
    const auto path = TempFile("broken.png").string();
    ASSERT_TRUE(made->SavePNG(path));
    // The header stays whole; what follows it is cut off.
    std::filesystem::resize_file(path, 40);
    // The 40 bytes keep the 8-byte PNG signature, the 25-byte IHDR chunk and 7 bytes more, so the
    // size can be read but no pixel data.
    auto broken = Texture2D::LoadPNG(path);
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->width(), 5);
    ASSERT_EQ(broken->pixels().size(), 25u);
    for (const Color32& p : broken->pixels()) EXPECT_EQ(p, (Color32{255, 255, 255, 255}));
    EXPECT_EQ(Texture2D::LoadPNG(TempFile("missing.png").string()), nullptr);
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // LoadPNG opens it.
    std::ofstream(TempFile("text.png")) << "not an image at all";
    EXPECT_EQ(Texture2D::LoadPNG(TempFile("text.png").string()), nullptr);
}

}  // namespace
