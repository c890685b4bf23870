/*
 * Breaks spans into pieces, fills lines with them, then places the lines as positioned runs. Split
 * cuts each span at spaces and wide characters, and the first pass in Layout measures the pieces
 * and decides the line ends. The second pass adds up the line heights, which must be known before
 * a middle or lower block can be placed. The last pass walks down from the top edge and joins
 * neighbouring pieces of one span into a run. Piece and line measures stay in whole pixels until
 * they are divided by the pixels per unit.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// One unbreakable piece of text with its span's style.
struct Piece {
    std::string text;
    // Index into the span list given to Layout, which the last pass uses to find the style again.
    size_t span;
    bool space = false;
    int width = 0;  // pixels
};

struct Line {
    std::vector<Piece> pieces;
    int width = 0;
    int height = 0;
    int ascent = 0;
    float lineHeightPercent = -1;
};

// Reads one UTF-8 character and moves i past it; i must be inside the string. The lead byte gives
// the number of further bytes, each adding six bits: E3 81 82 becomes 0x3042. A sequence cut off
// by the end of the string stops there, and a stray byte counts as one character, so the caller
// always advances.
char32_t Decode(const std::string& s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 0;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    ++i;
    for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    return cp;
}

bool IsWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Characters a line must not start with.
bool IsClosing(char32_t c) {
    static const char32_t closing[] = {U'、', U'。', U'，', U'．', U'）', U'」', U'』', U'！', U'？', U'ー', U'ッ', U'っ',
                                       U'ゃ', U'ゅ', U'ょ', U'ャ', U'ュ', U'ョ', U'…', U'・', U'：', U'；', U'〕', U'】',
                                       U'〉', U'》', U')', U']', U'}', U'.', U',', U'!', U'?', U':', U';'};
    return std::find(std::begin(closing), std::end(closing), c) != std::end(closing);
}

// Pieces are the units that wrapping moves whole. "Hi 世界。" gives "Hi", a space, "世" and "界。", so a
// line may break between the two ideographs but not before the full stop.
void Split(const std::string& text, size_t span, std::vector<Piece>& out) {
    size_t i = 0;
    std::string word;
    auto flush = [&] {
        if (!word.empty()) out.push_back({word, span, false});
        word.clear();
    };
    while (i < text.size()) {
        size_t start = i;
        char32_t cp = Decode(text, i);
        std::string ch = text.substr(start, i - start);
        // The ideographic space 0x3000 also lies in the wide range, so this test has to come
        // first.
        if (cp == U' ' || cp == U'\t' || cp == 0x3000) {
            flush();
            out.push_back({ch, span, true});
        } else if (IsWide(cp)) {
            // The pending word goes out first, which keeps the order and lets wide closing
            // punctuation attach to it, as in "Hi。".
            flush();
            // Closing punctuation stays with the character before it.
            if (IsClosing(cp) && !out.empty() && !out.back().space && out.back().span == span) out.back().text += ch;
            else out.push_back({ch, span, false});
        } else {
            word += ch;
        }
    }
    flush();
}

}  // namespace

TextLayoutResult TextLayout::Layout(const std::vector<TextSpan>& spans, const Font& font, const Rect& area,
                                    const TextLayoutSettings& settings) {
    TextLayoutResult result;
    float ppu = settings.pixelsPerUnit > 0 ? settings.pixelsPerUnit : 1.0f;
    auto pixelSize = [&](const TextSpan& s) {
        float units = s.absoluteSize >= 0 ? s.absoluteSize : settings.fontSize * s.sizeScale;
        // Font size 32 at scale 0.8 and 2 pixels per unit is 51.2, rounded to 51. Tiny sizes stop
        // at one pixel.
        return std::max(1, static_cast<int>(std::lround(units * ppu)));
    };
    int maxWidth = static_cast<int>(std::floor(area.width * ppu + 0.5f));

    // Lines of pieces.
    std::vector<Line> lines(1);
    auto finishLine = [&](float lineHeight) {
        lines.back().lineHeightPercent = lineHeight;
        lines.emplace_back();
    };
    for (size_t si = 0; si < spans.size(); ++si) {
        const TextSpan& s = spans[si];
        if (s.lineBreak) {
            if (lines.back().pieces.empty()) {
                // An empty line still takes the height of its font.
                int px = pixelSize(s);
                lines.back().height = std::max(lines.back().height, font.LineHeight(px));
                lines.back().ascent = std::max(lines.back().ascent, font.Ascent(px));
            }
            finishLine(s.lineHeight);
            continue;
        }
        std::vector<Piece> pieces;
        Split(s.text, si, pieces);
        int px = pixelSize(s);
        for (auto& p : pieces) {
            p.width = font.MeasureWidth(p.text, px, s.style);
            Line* line = &lines.back();
            // A piece wider than the rectangle is still placed when its line is empty, so it
            // overflows and is not split. With a width of 100, a word of 60, a space of 10 and a
            // word of 50 reach 120, so the second word moves down and the first line shrinks to
            // 60.
            if (settings.wrap && !p.space && !line->pieces.empty() && line->width + p.width > maxWidth) {
                // Trailing spaces do not count against the width.
                while (!line->pieces.empty() && line->pieces.back().space) {
                    line->width -= line->pieces.back().width;
                    line->pieces.pop_back();
                }
                finishLine(s.lineHeight);
                // finishLine grew the vector, which may have moved its elements, so the pointer
                // must be fetched again.
                line = &lines.back();
            }
            if (p.space && line->pieces.empty() && lines.size() > 1) continue;  // no leading space after a wrap
            line->pieces.push_back(p);
            line->width += p.width;
            line->height = std::max(line->height, font.LineHeight(px));
            line->ascent = std::max(line->ascent, font.Ascent(px));
            if (s.lineHeight > 0) line->lineHeightPercent = s.lineHeight;
        }
    }
    // A final break adds no line of its own: "a" followed by one newline is one line, by two
    // newlines two. The only line of an empty text stays.
    if (lines.size() > 1 && lines.back().pieces.empty() && lines.back().height == 0) lines.pop_back();

    // Heights and the block's vertical place.
    std::vector<float> advance(lines.size());
    float total = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        Line& l = lines[i];
        // No span gave this line a height, as with an empty span list, so the label's own size is
        // used.
        if (l.height == 0) {
            l.height = font.LineHeight(std::max(1, static_cast<int>(std::lround(settings.fontSize * ppu))));
            l.ascent = font.Ascent(std::max(1, static_cast<int>(std::lround(settings.fontSize * ppu))));
        }
        float percent = l.lineHeightPercent > 0 ? l.lineHeightPercent / 100.0f : 1.0f;
        advance[i] = l.height / ppu * percent * settings.lineSpacing;
        total += advance[i];
    }
    // The anchors are numbered row by row, three to a row: MiddleRight is 5, giving column 2 and
    // row 1.
    int column = static_cast<int>(settings.alignment) % 3;
    int row = static_cast<int>(settings.alignment) / 3;
    // The y axis points up, so top is the upper edge of the first line. For an area from 0 to 100
    // and a total of 40 it is 100, 70 or 40.
    float top = row == 0 ? area.yMax() : row == 1 ? area.center().y + total * 0.5f : area.yMin() + total;

    result.lineCount = static_cast<int>(lines.size());
    bool first = true;
    float y = top;
    for (size_t li = 0; li < lines.size(); ++li) {
        Line& l = lines[li];
        // Trailing spaces would shift centred and right-aligned lines to the left.
        while (!l.pieces.empty() && l.pieces.back().space) {
            l.width -= l.pieces.back().width;
            l.pieces.pop_back();
        }
        float width = l.width / ppu;
        float x = column == 0 ? area.xMin() : column == 1 ? area.center().x - width * 0.5f : area.xMax() - width;
        // Runs: neighbouring pieces of one span drawn together.
        size_t k = 0;
        while (k < l.pieces.size()) {
            size_t span = l.pieces[k].span;
            std::string text;
            int pxWidth = 0;
            // A run stays within one line and one span, so a link that wraps yields a box on each
            // line.
            while (k < l.pieces.size() && l.pieces[k].span == span) {
                text += l.pieces[k].text;
                pxWidth += l.pieces[k].width;
                ++k;
            }
            const TextSpan& s = spans[span];
            int px = pixelSize(s);
            TextRun run;
            run.text = std::move(text);
            run.style = s.style;
            run.pixelSize = px;
            run.color = s.color;
            run.colored = s.colored;
            run.link = s.link;
            // Baselines line up: a smaller run sits lower in the line box by the ascent difference.
            float drop = static_cast<float>(l.ascent - font.Ascent(px)) / ppu;
            float h = font.LineHeight(px) / ppu;
            run.box = {x, y - drop - h, pxWidth / ppu, h};
            x += pxWidth / ppu;
            if (first) {
                // The first box is taken as it is, because joining it with the default rectangle
                // could stretch the bounds to an unrelated point.
                result.bounds = run.box;
                first = false;
            } else {
                result.bounds = Rect::MinMaxRect(std::min(result.bounds.xMin(), run.box.xMin()),
                                                 std::min(result.bounds.yMin(), run.box.yMin()),
                                                 std::max(result.bounds.xMax(), run.box.xMax()),
                                                 std::max(result.bounds.yMax(), run.box.yMax()));
            }
            result.runs.push_back(std::move(run));
        }
        // Lines without runs move y down as well, which keeps blank lines visible as gaps.
        y -= advance[li];
    }
    return result;
}

}  // namespace engine
