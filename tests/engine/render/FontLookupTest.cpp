// Finding font files through fontconfig: the installed IPAGothic for Japanese, a file for any
// family name (fontconfig always offers its best match), nothing for a pattern no font name has.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Font.h"

using namespace engine;

namespace {

TEST(FontLookupTest, JapaneseFamiliesResolveToAFileWithJapaneseGlyphs) {
    for (const char* pattern : {"IPAGothic", "sans-serif:lang=ja"}) {
        std::string file = Font::FindFile(pattern);
        ASSERT_FALSE(file.empty()) << pattern;
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
        Font font(file);
        EXPECT_TRUE(font.HasGlyph(U'許')) << pattern << " -> " << file;
    }
}

TEST(FontLookupTest, PatternsNoFontNameHasFindNothing) {
    for (const char* pattern : {"", "sans'; touch /tmp/x; '", "$(reboot)", "a/b"}) EXPECT_EQ(Font::FindFile(pattern), "") << pattern;
    EXPECT_EQ(Font::FindFile(std::string(300, 'a')), "");
}

TEST(FontLookupTest, TheDefaultFontIsFoundOnceAndDrawsJapanese) {
    auto font = Font::Default();
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->valid());
    EXPECT_EQ(font.get(), Font::Default().get());
    EXPECT_TRUE(font->HasGlyph(U'ス'));
}

}  // namespace
