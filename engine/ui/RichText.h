#pragma once
// A label with markup (see RichTextMarkup.h) and links: <link=ID>...</link> marks text whose id a
// tap can find with FindIntersectingLink / FindLinkAt.
#include <optional>
#include <string>

#include "engine/ui/TextBase.h"

namespace engine {

class Camera;

struct RichTextLinkInfo {
    std::string id;
    std::string text;
    std::vector<Rect> rects;  // local units, one per run the link covers
    const std::string& GetLinkID() const { return id; }
    const std::string& GetLinkText() const { return text; }
};

class RichText final : public TextBase {
    VORRO_COMPONENT(RichText)

public:
    // The links of the current text with where they are drawn.
    std::vector<RichTextLinkInfo> linkInfo();
    // Index of the link under a screen point (pixels, origin bottom-left), or -1. `camera` is the
    // canvas's camera for screen-space-camera canvases; overlay canvases ignore it.
    int FindIntersectingLink(Vector2 screenPoint, const Camera* camera = nullptr);
    // The id of the link under a screen point, if any.
    std::optional<std::string> FindLinkAt(Vector2 screenPoint, const Camera* camera = nullptr);
    // The text with its tags removed.
    std::string GetParsedText() const;

protected:
    std::vector<TextSpan> Spans(std::vector<std::string>* linkIds) const override;
};

}  // namespace engine
