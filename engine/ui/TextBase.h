#pragma once
// What Text and RichText share: the string, font, size, alignment, wrapping and line spacing,
// and a cached layout that is redone only when one of them or the rectangle changes.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class TextBase : public Graphic {
public:
    void Reflect(Reflector& r) override;

    const std::string& text() const { return text_; }
    void set_text(std::string t) { text_ = std::move(t); }
    // The default font (one that shows Japanese) when none is set.
    std::shared_ptr<Font> font() const;
    void set_font(std::shared_ptr<Font> f) { font_ = std::move(f); }
    float fontSize() const { return fontSize_; }
    void set_fontSize(float s) { fontSize_ = s; }
    TextAnchor alignment() const { return alignment_; }
    void set_alignment(TextAnchor a) { alignment_ = a; }
    bool wordWrap() const { return wrap_; }
    void set_wordWrap(bool w) { wrap_ = w; }
    float lineSpacing() const { return lineSpacing_; }
    void set_lineSpacing(float s) { lineSpacing_ = s; }

    // The layout in local units for the current rectangle and screen scale.
    const TextLayoutResult& layout();
    // Width and height the text needs without wrapping, in local units.
    Vector2 preferredSize();

    void Populate(UIMesh& mesh, float pixelsPerUnit) override;

protected:
    // The spans this kind of label makes of its text.
    virtual std::vector<TextSpan> Spans(std::vector<std::string>* linkIds) const = 0;
    const std::vector<std::string>& linkIds() { return linkIds_; }

private:
    const TextLayoutResult& LayoutFor(const Rect& area, float pixelsPerUnit);

    std::string text_;
    std::shared_ptr<Font> font_;
    float fontSize_ = 32.0f;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrap_ = true;
    float lineSpacing_ = 1.0f;

    struct Key {
        std::string text;
        const Font* font = nullptr;
        float fontSize = 0, ppu = 0, lineSpacing = 0;
        Rect area;
        TextAnchor alignment{};
        bool wrap = false;
        bool operator==(const Key&) const = default;
    };
    Key key_;
    bool hasLayout_ = false;
    TextLayoutResult layout_;
    std::vector<std::string> linkIds_;
};

}  // namespace engine
