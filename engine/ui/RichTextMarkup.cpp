/*
 * Turns a label's string into a flat list of styled spans. The parser gathers characters until a
 * tag or newline, pushes them with the style in force, and only then lets the tag change that
 * style. All open styles live in one State per call, so nothing carries over between parses, and
 * tags left open simply last to the end of the text. Plain uses the same Push and Break with a
 * State that never changes, and StripTags joins the spans of a normal parse.
 */
#include "engine/ui/RichTextMarkup.h"

#include <cctype>
#include <cstdlib>

#include "engine/render/HtmlColor.h"

namespace engine {
namespace {

std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Unquote(std::string v) {
    if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
        return v.substr(1, v.size() - 2);
    return v;
}

// "80%" -> 0.8 as a fraction, "24" -> 24 absolute.
bool ParseSize(const std::string& v, float& scale, float& absolute) {
    if (v.empty()) return false;
    char* end = nullptr;
    float n = std::strtof(v.c_str(), &end);
    if (end == v.c_str()) return false;
    // Whatever follows the number decides its meaning: "24" and "24px" are absolute, "80%" is a
    // fraction, and "24em" is refused.
    std::string rest(end);
    if (rest == "%") {
        scale = n / 100.0f;
        // A negative absolute size means that the scale applies, so "80%" yields 0.8 and -1.
        absolute = -1;
        return true;
    }
    if (rest.empty() || rest == "px") {
        absolute = n;
        return true;
    }
    return false;
}

// Counters let the same style nest: after <b><b></b> the text is still bold. For sizes, colours
// and line heights the last entry is the one in force. Links have no stack, so </link> ends
// linking altogether instead of returning to an outer link.
struct State {
    int bold = 0, italic = 0, underline = 0, strike = 0;
    std::vector<std::pair<float, float>> sizes;  // (scale, absolute)
    std::vector<Color> colors;
    std::vector<float> lineHeights;
    int link = -1;
};

void Push(std::vector<TextSpan>& out, const State& st, Color base, const std::string& text) {
    // Adjacent tags leave no text between them, and skipping it here keeps empty spans out of the
    // list.
    if (text.empty()) return;
    TextSpan span;
    span.text = text;
    span.style = (st.bold ? kFontBold : 0) | (st.italic ? kFontItalic : 0) | (st.underline ? kFontUnderline : 0) |
                 (st.strike ? kFontStrikethrough : 0);
    if (!st.sizes.empty()) {
        span.sizeScale = st.sizes.back().first;
        span.absoluteSize = st.sizes.back().second;
    }
    span.color = st.colors.empty() ? base : st.colors.back();
    span.colored = !st.colors.empty();
    span.link = st.link;
    span.lineHeight = st.lineHeights.empty() ? -1.0f : st.lineHeights.back();
    // Neighbouring text of one style is one span.
    if (!out.empty()) {
        TextSpan& last = out.back();
        // Every style field must match, and a new field in TextSpan that Push sets has to be
        // compared here too, or differing text would merge. For "a<b></b>c" the empty bold part is
        // skipped and "c" joins "a", giving one span "ac".
        if (!last.lineBreak && last.style == span.style && last.sizeScale == span.sizeScale &&
            last.absoluteSize == span.absoluteSize && last.color == span.color && last.colored == span.colored && last.link == span.link &&
            last.lineHeight == span.lineHeight) {
            last.text += text;
            return;
        }
    }
    out.push_back(std::move(span));
}

void Break(std::vector<TextSpan>& out, const State& st) {
    TextSpan span;
    span.lineBreak = true;
    span.lineHeight = st.lineHeights.empty() ? -1.0f : st.lineHeights.back();
    // The break carries the current size because the layout uses it to give an empty line its
    // height.
    if (!st.sizes.empty()) {
        span.sizeScale = st.sizes.back().first;
        span.absoluteSize = st.sizes.back().second;
    }
    out.push_back(span);
}

// Applies one tag; false when the tag is not markup (it is then shown as text).
bool ApplyTag(const std::string& raw, State& st, std::vector<TextSpan>& out, std::vector<std::string>* links) {
    std::string tag = raw;
    bool closing = !tag.empty() && tag[0] == '/';
    if (closing) tag = tag.substr(1);
    std::string name = tag, value;
    if (auto eq = tag.find('='); eq != std::string::npos) {
        name = tag.substr(0, eq);
        value = Unquote(tag.substr(eq + 1));
    }
    name = Lower(name);
    // A closing tag with nothing open is accepted and changes nothing.
    auto pop = [](auto& v) {
        if (!v.empty()) v.pop_back();
    };
    if (!closing && !name.empty() && name[0] == '#') {
        // In the short form the tag itself is the colour, so all of it is parsed, including the
        // '#'.
        auto c = HtmlColor::Parse(tag);
        if (!c) return false;
        st.colors.push_back(*c);
        return true;
    }
    // The comma makes the result true in both cases, and the test against zero keeps a stray
    // closing tag from driving the counter negative.
    if (name == "b") return (closing ? (st.bold > 0 && st.bold--) : st.bold++), true;
    if (name == "i") return (closing ? (st.italic > 0 && st.italic--) : st.italic++), true;
    if (name == "u") return (closing ? (st.underline > 0 && st.underline--) : st.underline++), true;
    if (name == "s") return (closing ? (st.strike > 0 && st.strike--) : st.strike++), true;
    if (name == "br" && !closing) {
        Break(out, st);
        return true;
    }
    if (name == "size") {
        if (closing) {
            pop(st.sizes);
            return true;
        }
        float scale = 1, absolute = -1;
        if (!ParseSize(value, scale, absolute)) return false;
        // "24" is stored as (1, 24) and "80%" as (0.8, -1), so an absolute size never combines
        // with a scale.
        st.sizes.emplace_back(absolute >= 0 ? 1.0f : scale, absolute);
        return true;
    }
    if (name == "color") {
        if (closing) {
            pop(st.colors);
            return true;
        }
        auto c = HtmlColor::Parse(value);
        if (!c) return false;
        st.colors.push_back(*c);
        return true;
    }
    if (name == "link") {
        if (closing) {
            st.link = -1;
            return true;
        }
        // Without an id list the tag is still consumed, but the text gets no link index. StripTags
        // relies on this.
        if (links) {
            links->push_back(value);
            st.link = static_cast<int>(links->size()) - 1;
        }
        return true;
    }
    if (name == "line-height") {
        if (closing) {
            pop(st.lineHeights);
            return true;
        }
        float scale = 1, absolute = -1;
        // Only percentages are accepted: "110%" is stored as 110, while "24" is refused and the
        // tag appears as text.
        if (!ParseSize(value, scale, absolute) || absolute >= 0) return false;
        st.lineHeights.push_back(scale * 100.0f);
        return true;
    }
    return false;
}

}  // namespace

std::vector<TextSpan> RichTextMarkup::Parse(const std::string& markup, Color base, std::vector<std::string>* links) {
    std::vector<TextSpan> out;
    State st;
    std::string text;
    size_t i = 0;
    while (i < markup.size()) {
        char c = markup[i];
        if (c == '\n') {
            Push(out, st, base, text);
            text.clear();
            Break(out, st);
            ++i;
            continue;
        }
        if (c == '<') {
            size_t close = markup.find('>', i + 1);
            size_t nextOpen = markup.find('<', i + 1);
            // A '<' opens a tag only if a '>' comes before the next '<'. In "a < b <i>c" the first
            // '<' therefore stays as text and <i> still works.
            if (close != std::string::npos && (nextOpen == std::string::npos || close < nextOpen)) {
                std::string tag = markup.substr(i + 1, close - i - 1);
                // The pending text belongs to the old style, so it must be pushed before ApplyTag
                // changes the state or adds a break.
                Push(out, st, base, text);
                text.clear();
                if (ApplyTag(tag, st, out, links)) {
                    i = close + 1;
                    continue;
                }
                // Not markup: show it as written.
                text = markup.substr(i, close - i + 1);
                // The refused tag starts the next stretch of text. Since the state did not change,
                // Push merges it back: "a<x>b" ends as one span.
                i = close + 1;
                continue;
            }
        }
        text += c;
        ++i;
    }
    // Text after the last tag or newline has not been pushed yet.
    Push(out, st, base, text);
    return out;
}

std::vector<TextSpan> RichTextMarkup::Plain(const std::string& input, Color base) {
    std::vector<TextSpan> out;
    State st;
    size_t start = 0;
    while (true) {
        size_t nl = input.find('\n', start);
        // After a final newline, start equals the input's length, for which substr returns an
        // empty string, and Push drops it.
        Push(out, st, base, input.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        Break(out, st);
        start = nl + 1;
    }
    return out;
}

std::string RichTextMarkup::StripTags(const std::string& markup) {
    std::string out;
    // The colour given here has no effect on the result, and <br> comes out as a newline just like
    // a real one.
    for (auto& span : Parse(markup, Color::white(), nullptr)) out += span.lineBreak ? "\n" : span.text;
    return out;
}

}  // namespace engine
