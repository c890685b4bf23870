/*
 * Turns a label's settings into a layout and then into textured quads. Drawing and layout() both
 * go through LayoutFor, which compares a key of its inputs with the last one and calls the virtual
 * Spans only when they differ. The setters therefore need not mark the layout as stale.
 */
#include "engine/ui/TextBase.h"

#include "engine/core/Reflector.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void TextBase::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r("text", text_);
    r("font", font_);
    r("fontSize", fontSize_);
    r("alignment", alignment_);
    r("wordWrap", wrap_);
    r("lineSpacing", lineSpacing_);
}

std::shared_ptr<Font> TextBase::font() const { return font_ ? font_ : Font::Default(); }

const TextLayoutResult& TextBase::LayoutFor(const Rect& area, float ppu) {
    auto f = font();
    Key key{text_, f.get(), fontSize_, ppu, lineSpacing_, area, alignment_, wrap_};
    if (hasLayout_ && key == key_) return layout_;
    // Parsing appends ids, so old ones must go first or the link indexes would no longer match.
    linkIds_.clear();
    auto spans = Spans(&linkIds_);
    TextLayoutSettings settings;
    settings.fontSize = fontSize_;
    settings.pixelsPerUnit = ppu;
    settings.alignment = alignment_;
    settings.wrap = wrap_;
    settings.lineSpacing = lineSpacing_;
    layout_ = TextLayout::Layout(spans, *f, area, settings);
    key_ = std::move(key);
    hasLayout_ = true;
    // This refers to the cached member, whose contents the next layout with other inputs replaces.
    return layout_;
}

const TextLayoutResult& TextBase::layout() {
    auto* rt = rectTransform();
    if (!rt) return LayoutFor({}, 1.0f);
    return LayoutFor(rt->rect(), rt->localToScreen().UniformScale());
}

Vector2 TextBase::preferredSize() {
    auto* rt = rectTransform();
    float ppu = rt ? rt->localToScreen().UniformScale() : 1.0f;
    // A local id list and result leave the cached layout and its link ids untouched.
    std::vector<std::string> ids;
    TextLayoutSettings settings;
    settings.fontSize = fontSize_;
    settings.pixelsPerUnit = ppu;
    settings.wrap = false;
    settings.lineSpacing = lineSpacing_;
    // With wrapping off the empty rectangle limits nothing, and only the extent of the bounds is
    // used.
    auto result = TextLayout::Layout(Spans(&ids), *font(), {0, 0, 0, 0}, settings);
    return result.bounds.size();
}

void TextBase::Populate(UIMesh& mesh, float ppu) {
    auto* rt = rectTransform();
    if (!rt || text_.empty()) return;
    const auto& result = LayoutFor(rt->rect(), ppu);
    if (!mesh.wantsTextures) return;
    auto f = font();
    for (const auto& run : result.runs) {
        auto glyphs = f->RenderRun(run.text, run.pixelSize, run.style);
        if (!glyphs) continue;
        // A tag's colour replaces the label's, but the alphas multiply: 0.5 in both gives 0.25, so
        // fading the label fades coloured text too.
        Color c = run.colored ? Color{run.color.r, run.color.g, run.color.b, run.color.a * color_.a} : color_;
        // The glyph image is drawn at its pixel size, from the top-left of the run's box.
        float w = glyphs->width() / ppu, h = glyphs->height() / ppu;
        mesh.AddQuad({run.box.x, run.box.yMax() - h, w, h}, c, glyphs, {0, 0, 1, 1}, true);
    }
}

}  // namespace engine
