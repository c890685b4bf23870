#pragma once
// Lays styled spans out in a rectangle: words (and each CJK character, which may break
// anywhere except before closing punctuation) fill lines up to the width, explicit breaks end
// lines, lines stack by their tallest font (times any line-height percentage), and the block
// is aligned in the rectangle. Positions are in the element's local units; sizes are measured
// in pixels at `pixelsPerUnit`, so the text is as crisp as the screen allows.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflector.h"
#include "engine/render/Font.h"
#include "engine/render/Rect.h"
#include "engine/ui/RichTextMarkup.h"

namespace engine {

enum class TextAnchor {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8
};
template <> struct EnumNames<TextAnchor> {
    static constexpr int first = 0;
    static constexpr const char* names[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                            "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
};

struct TextRun {
    std::string text;
    int style = kFontNormal;
    int pixelSize = 16;
    Color color;
    bool colored = false;
    int link = -1;
    Rect box;  // local units, y up: the run's full line box
};

struct TextLayoutResult {
    std::vector<TextRun> runs;
    Rect bounds;  // around every run
    int lineCount = 0;
};

struct TextLayoutSettings {
    float fontSize = 32.0f;        // canvas units
    float pixelsPerUnit = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;      // multiplies every line's height
};

class TextLayout {
public:
    static TextLayoutResult Layout(const std::vector<TextSpan>& spans, const Font& font, const Rect& area,
                                   const TextLayoutSettings& settings);
};

}  // namespace engine
