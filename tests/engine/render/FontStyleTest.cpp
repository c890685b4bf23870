// Styled runs of the default font: bold thickens the strokes without closing the gaps inside
// narrow letters, and the run's measured width is the width of its picture.
#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// Separate stretches of ink along one row of a run's picture.
int InkRuns(const Texture2D& run, int row) {
    int runs = 0;
    bool inside = false;
    for (int x = 0; x < run.width(); ++x) {
        bool ink = run.pixels()[static_cast<size_t>(row) * run.width() + x].a >= 128;
        if (ink && !inside) ++runs;
        inside = ink;
    }
    return runs;
}

TEST(FontStyleTest, BoldKeepsTheThreeStemsOfAnMApartAtSmallSizes) {
    auto font = Font::Default();
    ASSERT_TRUE(font && font->valid());
    for (int size : {20, 28, 36}) {
        SCOPED_TRACE(size);
        for (int style : {kFontNormal, kFontBold}) {
            auto run = font->RenderRun("m", size, style);
            ASSERT_TRUE(run);
            // Below the arches, where the three stems stand on their own.
            int row = font->Ascent(size) - size / 8;
            EXPECT_EQ(InkRuns(*run, row), 3) << (style == kFontBold ? "bold" : "plain");
        }
    }
}

TEST(FontStyleTest, BoldIsThickerAndMeasuresAsWideAsItsPicture) {
    auto font = Font::Default();
    ASSERT_TRUE(font && font->valid());
    auto ink = [](const Texture2D& t) {
        long sum = 0;
        for (const Color32& p : t.pixels()) sum += p.a;
        return sum;
    };
    auto plain = font->RenderRun("Games", 28, kFontNormal);
    auto bold = font->RenderRun("Games", 28, kFontBold);
    ASSERT_TRUE(plain && bold);
    EXPECT_GT(ink(*bold), ink(*plain) * 5 / 4);
    // The picture keeps one clear column of margin beyond the measured run.
    EXPECT_EQ(bold->width(), font->MeasureWidth("Games", 28, kFontBold) + 1);
    EXPECT_EQ(plain->width(), font->MeasureWidth("Games", 28, kFontNormal) + 1);
}

}  // namespace
