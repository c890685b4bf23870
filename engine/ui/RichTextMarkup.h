#pragma once
// The rich-text markup: <b>, <i>, <u>, <s>, <size=80%> or <size=24>, <color=#RRGGBB> or the short
// <#RRGGBB> / <#RGB> (kept until </color> or the next colour), <link=ID> ... </link> (the id may
// be quoted), <line-height=110%>, <br> and line breaks. Closing tags pop what their tag opened.
// A tag the markup does not know is shown as written.
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Font.h"

namespace engine {

struct TextSpan {
    std::string text;            // empty for a line break
    int style = kFontNormal;     // FontStyle bits
    float sizeScale = 1.0f;      // times the label's font size...
    float absoluteSize = -1.0f;  // ...or this size in canvas units when not negative
    Color color = Color::white();
    bool colored = false;        // the colour came from a tag (else the label's colour applies)
    int link = -1;               // index into the link ids
    float lineHeight = -1.0f;    // percent of the font's line height, or -1
    bool lineBreak = false;
};

class RichTextMarkup {
public:
    // Spans in order; `linkIds` receives each <link>'s id in order of appearance.
    static std::vector<TextSpan> Parse(const std::string& markup, Color baseColor, std::vector<std::string>* linkIds);
    // The text as plain spans: only line breaks are honoured.
    static std::vector<TextSpan> Plain(const std::string& text, Color baseColor);
    // The visible characters (tags removed).
    static std::string StripTags(const std::string& markup);
};

}  // namespace engine
