#pragma once
// What a UI graphic draws, in its own rectangle's units: textured, coloured triangles grouped by
// texture. The UI system places them on the screen.
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Rect.h"
#include "engine/render/ShaderInfo.h"
#include "engine/render/Texture.h"

namespace engine {

struct UIVertex {
    Vector2 position;
    Color color;
    Vector2 uv;  // (0, 0) at the image's top-left
};

struct UIBatch {
    std::shared_ptr<Texture> texture;  // null: vertex colour only
    BlendMode blend = BlendMode::Alpha;
    std::vector<UIVertex> vertices;    // whole triangles
    // Moved to whole screen pixels when drawn, so glyph images map texel to pixel.
    bool pixelSnap = false;
};

class UIMesh {
public:
    // False on a backend that draws no pixels: graphics may skip making textures.
    bool wantsTextures = true;
    std::vector<UIBatch> batches;

    // `uv` spans the image with v down from its top row.
    void AddQuad(const Rect& r, Color color, const std::shared_ptr<Texture>& texture, Rect uv = {0, 0, 1, 1},
                 bool pixelSnap = false);
    void AddTriangle(const UIVertex& a, const UIVertex& b, const UIVertex& c, const std::shared_ptr<Texture>& texture);
    void Clear() { batches.clear(); }

private:
    UIBatch& BatchFor(const std::shared_ptr<Texture>& texture, bool pixelSnap = false);
};

}  // namespace engine
