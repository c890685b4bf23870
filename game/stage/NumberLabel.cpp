/*
 * Renders the text in bold, surrounds it with an outline and shows the result on a quad, adding
 * the mesh filter and renderer if the object lacks them. Build does all of it in one pass from
 * Awake, so the reflected fields must be set by then; changing them later does not redraw the
 * label.
 */
#include "game/stage/NumberLabel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/Texture.h"
#include "game/stage/GlyphOutline.h"

namespace App::Vorro {

namespace {

// Raising this sharpens the text without enlarging it, because Build divides by it, but it thins
// the outline, whose width is counted in these pixels.
constexpr int kGlyphPixels = 128;

// The white run of glyphs with an outline `o` pixels wide around it, coloured.
std::shared_ptr<engine::Texture2D> Outlined(const engine::Texture& glyphs, int o, engine::Color fill,
                                            engine::Color outline) {
    const int gw = glyphs.width(), gh = glyphs.height();
    std::vector<float> coverage(static_cast<size_t>(gw) * gh);
    for (int y = 0; y < gh; ++y)
        for (int x = 0; x < gw; ++x) coverage[static_cast<size_t>(y) * gw + x] = glyphs.GetPixel(x, y).a / 255.0f;
    const std::vector<float> ring = GlyphOutline::Dilate(coverage, gw, gh, o);
    // The picture grows by the outline on each side: a 200 by 128 run with o = 6 becomes 212 by
    // 140. Output and ring share these coordinates, while glyph coordinates are shifted by o.
    const int w = gw + 2 * o, h = gh + 2 * o;
    auto out = std::make_shared<engine::Texture2D>(w, h, engine::Color32{0, 0, 0, 0});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int gx = x - o, gy = y - o;
            float a = gx >= 0 && gy >= 0 && gx < gw && gy < gh ? coverage[static_cast<size_t>(gy) * gw + gx] : 0.0f;
            engine::Color c = engine::Color::Lerp(outline, fill, a);
            // Taking the larger alpha keeps the soft glyph edges from showing through: at coverage
            // 0.5 over a full ring with opaque colours, the colour is half outline, half fill, and
            // alpha stays 1.
            c.a = std::max(ring[static_cast<size_t>(y) * w + x] * outline.a, a * fill.a);
            out->SetPixel(x, y, c.ToBytes());
        }
    out->Apply();
    return out;
}

}  // namespace

void NumberLabel::Reflect(engine::Reflector& r) {
    r("_Text", _Text);
    r("_Height", _Height);
    r("_MaxWidth", _MaxWidth);
    r("_Color", _Color);
    r("_OutlineColor", _OutlineColor);
    r("_OutlinePixels", _OutlinePixels);
}

void NumberLabel::Build() {
    auto font = engine::Font::Default();
    auto glyphs = font ? font->RenderRun(_Text, kGlyphPixels, engine::kFontBold) : nullptr;
    if (!glyphs) {
        engine::Log::Error("NumberLabel '" + name() + "': no font to draw \"" + _Text + "\" with");
        return;
    }
    int o = std::clamp(_OutlinePixels, 0, 32);
    auto texture = Outlined(*glyphs, o, _Color, _OutlineColor);
    // The scale comes from the glyph height alone, so the outline makes the quad taller than
    // _Height: 140 pixels at 0.42 / 128 give about 0.46.
    float pixelsToWorld = _Height / static_cast<float>(kGlyphPixels);
    float width = texture->width() * pixelsToWorld;
    float height = texture->height() * pixelsToWorld;
    if (width > _MaxWidth) {
        // Height shrinks by the same ratio to keep the digits' shape, and must be scaled before
        // width is overwritten. A width of 1.6 against a limit of 0.8 halves both.
        height *= _MaxWidth / width;
        width = _MaxWidth;
    }
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter) filter = entik()->AddComponent<engine::MeshFilter>();
    filter->set_sharedMesh(engine::PrimitiveMeshes::Quad({width, height}));
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = entik()->AddComponent<engine::MeshRenderer>();
    auto material = std::make_shared<engine::Material>("Unlit/Transparent");
    material->set_mainTexture(texture);
    renderer->set_sharedMaterial(material);
}

}  // namespace App::Vorro
