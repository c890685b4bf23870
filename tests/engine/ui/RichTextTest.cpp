/*
 * Checks rich text from its markup to the drawn glyphs. Parsing splits the markup into spans that
 * carry style, size, colour and a link index, and collects the link names in a separate list.
 * Layout then places the text in boxes measured from the label's pivot, and link lookups map a
 * screen point onto those boxes. The tests follow this order: parsing alone, then link hits
 * compared with rendered pixels, then wrapping and alignment.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/render/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/RichTextMarkup.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::testing;

namespace {

TEST(RichTextMarkupTest, TagsSetStyleSizeColourAndLinks) {
    std::vector<std::string> links;
    auto spans = RichTextMarkup::Parse(
        "<line-height=110%><b>Dev</b><size=80%>\n<link=https://a.example/t><#0000FF><u>Terms</u></link>\n"
        "<link=\"p\"><#00F>Policy</link><#000>!",
        Color::white(), &links);
    // Link names are taken with or without quotes and stored in order of appearance; a span refers
    // to them by index.
    ASSERT_EQ(links, (std::vector<std::string>{"https://a.example/t", "p"}));
    // The two newlines count as spans of their own, between "Dev", "Terms", "Policy" and "!".
    ASSERT_EQ(spans.size(), 6u);
    EXPECT_EQ(spans[0].text, "Dev");
    EXPECT_EQ(spans[0].style, kFontBold);
    EXPECT_FLOAT_EQ(spans[0].lineHeight, 110.0f);
    EXPECT_TRUE(spans[1].lineBreak);
    EXPECT_EQ(spans[2].text, "Terms");
    // Underline alone, because the bold tag was closed before this span. The 80% size has no
    // closing tag, so it still applies.
    EXPECT_EQ(spans[2].style, kFontUnderline);
    EXPECT_FLOAT_EQ(spans[2].sizeScale, 0.8f);
    EXPECT_EQ(spans[2].color, Color::blue());
    EXPECT_TRUE(spans[2].colored);
    EXPECT_EQ(spans[2].link, 0);
    EXPECT_TRUE(spans[3].lineBreak);
    EXPECT_EQ(spans[4].text, "Policy");
    EXPECT_EQ(spans[4].link, 1);
    // The three-digit form gives the same blue as the six-digit one used for the first link.
    EXPECT_EQ(spans[4].color, Color::blue());
    EXPECT_EQ(spans[5].text, "!");
    // The link was closed before this span, and -1 marks text without one.
    EXPECT_EQ(spans[5].link, -1);
    EXPECT_EQ(spans[5].color, Color::black());
}

struct LiteralCase {
    const char* markup;
    const char* visible;
};

class MarkupText : public ::testing::TestWithParam<LiteralCase> {};

TEST_P(MarkupText, UnknownOrBrokenTagsShowAsWritten) {
    EXPECT_EQ(RichTextMarkup::StripTags(GetParam().markup), GetParam().visible);
}

// A tag is removed only if its name and value can be read, so a bad size or colour stays visible.
// In the "big" case the closing tag is valid in itself and goes, although its opening tag stays.
INSTANTIATE_TEST_SUITE_P(Cases, MarkupText,
                         ::testing::Values(LiteralCase{"a<b>b</b>c", "abc"}, LiteralCase{"1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
                                           LiteralCase{"<wave>hi</wave>", "<wave>hi</wave>"},
                                           LiteralCase{"<size=big>x</size>", "<size=big>x"},
                                           LiteralCase{"<#GGG>x", "<#GGG>x"}, LiteralCase{"a<br>b", "a\nb"},
                                           LiteralCase{"ステージ<b>12</b>", "ステージ12"}));

// A rich-text label on a 750 x 1334 canvas: the links' boxes lie where the text is drawn.
class LinkHitTest : public ::testing::Test {
protected:
    LinkHitTest() : ui(750, 1334) {
        // Centred on the screen, the label covers x 75..675 and y 517..817; the points in the
        // tests are worked out from these edges.
        auto* r = ui.AddRect("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 300}, {0, 0});
        label = r->entik()->AddComponent<RichText>();
        label->set_fontSize(40);
        label->set_color(Color::black());
        label->set_text("<link=terms><#0000FF>Terms of Service</link>\nplain text\n<link=policy><#FF0000>Privacy</link>");
        ui.AddImage(ui.AddRect("Back", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), Color::white());
        // The backdrop goes first so the label draws over it.
        ui.canvas->transform()->GetChild(1)->SetSiblingIndex(0);
    }
    UITestScene ui;
    RichText* label = nullptr;
};

TEST_F(LinkHitTest, PointsOnALinkGiveItsIdAndPointsElsewhereNone) {
    // The checks below measure real glyphs, so without a usable font the test stops here.
    ASSERT_TRUE(Font::Default()->valid());
    auto links = label->linkInfo();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].GetLinkText(), "Terms of Service");
    // Left-aligned from the top: the first line starts at the label's top-left corner (75, 817).
    Rect first = links[0].rects.at(0);
    // Link boxes are measured from the label's centre, so the top-left corner is (-300, 150).
    // Adding (375, 667) gives the screen point.
    EXPECT_NEAR(first.xMin(), -300.0f, 0.5f);
    EXPECT_NEAR(first.yMax(), 150.0f, 0.5f);
    Vector2 onTerms{75 + first.width * 0.5f, 817 - first.height * 0.5f};
    EXPECT_EQ(label->FindLinkAt(onTerms), std::optional<std::string>("terms"));
    Rect third = links[1].rects.at(0);
    Vector2 onPolicy{75 + third.width * 0.5f, 667 + third.center().y};
    EXPECT_EQ(label->FindLinkAt(onPolicy), std::optional<std::string>("policy"));
    // The plain line between them and the empty space right of the links hold no link.
    Vector2 onPlain{80, 817 - first.height * 1.5f};
    EXPECT_EQ(label->FindIntersectingLink(onPlain), -1);
    // This point is level with the first link and still inside the label, but to the right of its
    // text.
    EXPECT_EQ(label->FindLinkAt({660, 817 - first.height * 0.5f}), std::nullopt);
    EXPECT_EQ(label->FindLinkAt({10, 10}), std::nullopt);

    // What is drawn agrees: blue glyphs inside the first link's box, red ones in the last.
    ui.Render();
    // Counts pixels near one colour inside a box, over the middle 80% of its height. Adding 75 +
    // 300 turns the box's x into a screen x, and the tolerance of 60 lets in pixels that are not
    // the pure colour.
    auto countNear = [&](Vector2 centre, Rect box, int r, int g, int b) {
        int n = 0;
        for (float y = centre.y - box.height * 0.4f; y < centre.y + box.height * 0.4f; y += 1)
            for (float x = 75 + box.xMin() + 300; x < 75 + box.xMax() + 300; x += 1)
                if (IsColor(ui.Pixel(x, y), r, g, b, 60)) ++n;
        return n;
    };
    EXPECT_GT(countNear(onTerms, first, 0, 0, 255), 50);
    EXPECT_GT(countNear(onPolicy, third, 255, 0, 0), 20);
    EXPECT_EQ(countNear(onTerms, first, 255, 0, 0), 0);
}

TEST_F(LinkHitTest, LinksMoveWithTheLabel) {
    auto before = label->FindLinkAt({80, 800});
    EXPECT_EQ(before, std::optional<std::string>("terms"));
    label->rectTransform()->set_anchoredPosition({0, -400});
    // The label's top is now at 417, so the old point lies above it, and (80, 400) is as far below
    // the top as (80, 800) was before.
    EXPECT_EQ(label->FindLinkAt({80, 800}), std::nullopt);
    EXPECT_EQ(label->FindLinkAt({80, 400}), std::optional<std::string>("terms"));
}

TEST(TextLayoutTest, WrapsWordsAndJapaneseToTheWidth) {
    UITestScene ui(750, 1334);
    auto* r = ui.AddRect("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 400}, {0, 0});
    auto* text = r->entik()->AddComponent<Text>();
    text->set_fontSize(30);
    text->set_text("one two three four five six seven");
    const auto& latin = text->layout();
    EXPECT_GT(latin.lineCount, 1);
    // The box is 200 wide and measured from its centre, so its right edge is at 100.
    for (const auto& run : latin.runs) EXPECT_LE(run.box.xMax(), 100.5f);
    text->set_text("トラッキングの許可についてのお願いです。よろしくお願いします。");
    // The layout is fetched again because the text has changed.
    const auto& japanese = text->layout();
    EXPECT_GT(japanese.lineCount, 1);
    // The rfind call gives 0 only when the run begins with the mark, so any other result passes.
    for (const auto& run : japanese.runs) {
        EXPECT_LE(run.box.xMax(), 100.5f);
        // Closing punctuation never starts a line.
        EXPECT_NE(run.text.rfind("。", 0), 0u);
    }
    EXPECT_TRUE(Font::Default()->HasGlyph(U'許'));
}

TEST(TextLayoutTest, AlignmentPlacesTheBlock) {
    UITestScene ui(750, 1334);
    auto* r = ui.AddRect("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200}, {0, 0});
    auto* text = r->entik()->AddComponent<Text>();
    text->set_text("Hi");
    text->set_alignment(TextAnchor::MiddleCenter);
    Rect b = text->layout().bounds;
    EXPECT_NEAR(b.center().x, 0.0f, 1.0f);
    EXPECT_NEAR(b.center().y, 0.0f, 1.0f);
    text->set_alignment(TextAnchor::LowerRight);
    // The bounds were copied, so they have to be read again after the change. The 400 x 200 label
    // has its lower-right corner at (200, -100).
    b = text->layout().bounds;
    EXPECT_NEAR(b.xMax(), 200.0f, 0.5f);
    EXPECT_NEAR(b.yMin(), -100.0f, 0.5f);
}

}  // namespace
