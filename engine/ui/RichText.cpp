/*
 * Supplies the markup spans of a label and maps its links onto the drawn text. Spans runs during
 * layout and fills the id list kept by the base class. linkInfo then matches runs to ids by index,
 * and the hit tests search the boxes it collected.
 */
#include "engine/ui/RichText.h"

#include "engine/ui/RectTransform.h"

namespace engine {

std::vector<TextSpan> RichText::Spans(std::vector<std::string>* linkIds) const {
    return RichTextMarkup::Parse(text(), Color::white(), linkIds);
}

std::string RichText::GetParsedText() const { return RichTextMarkup::StripTags(text()); }

std::vector<RichTextLinkInfo> RichText::linkInfo() {
    // This must come before linkIds(), because a fresh layout clears and refills that list.
    const auto& result = layout();
    std::vector<RichTextLinkInfo> out;
    for (const auto& id : linkIds()) out.push_back({id, {}, {}});
    for (const auto& run : result.runs) {
        // Runs outside a link carry -1.
        if (run.link < 0 || run.link >= static_cast<int>(out.size())) continue;
        out[run.link].text += run.text;
        out[run.link].rects.push_back(run.box);
    }
    return out;
}

int RichText::FindIntersectingLink(Vector2 screenPoint, const Camera*) {
    auto* rt = rectTransform();
    if (!rt) return -1;
    Vector2 local = rt->ScreenToLocal(screenPoint);
    auto links = linkInfo();
    // Edges count as inside, so on a shared edge the earlier link wins.
    for (size_t i = 0; i < links.size(); ++i)
        for (const auto& r : links[i].rects)
            if (local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax())
                return static_cast<int>(i);
    return -1;
}

std::optional<std::string> RichText::FindLinkAt(Vector2 screenPoint, const Camera* camera) {
    int index = FindIntersectingLink(screenPoint, camera);
    if (index < 0) return std::nullopt;
    return linkInfo()[static_cast<size_t>(index)].id;
}

}  // namespace engine
