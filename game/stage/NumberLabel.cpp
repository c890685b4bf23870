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

namespace App::Vorro {

namespace {

constexpr int kGlyphPixels = 128;

// The white run of glyphs with an outline `o` pixels wide around it, coloured.
std::shared_ptr<engine::Texture2D> Outlined(const engine::Texture& glyphs, int o, engine::Color fill,
                                            engine::Color outline) {
    const int w = glyphs.width() + 2 * o, h = glyphs.height() + 2 * o;
    auto out = std::make_shared<engine::Texture2D>(w, h, engine::Color32{0, 0, 0, 0});
    auto coverage = [&](int x, int y) { return glyphs.GetPixel(x - o, y - o).a / 255.0f; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float ring = 0.0f;
            for (int dy = -o; dy <= o && ring < 1.0f; ++dy)
                for (int dx = -o; dx <= o; ++dx)
                    if (dx * dx + dy * dy <= o * o) ring = std::max(ring, coverage(x + dx, y + dy));
            float a = coverage(x, y);
            engine::Color c = engine::Color::Lerp(outline, fill, a);
            c.a = std::max(ring * outline.a, a * fill.a);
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
    float pixelsToWorld = _Height / static_cast<float>(kGlyphPixels);
    float width = texture->width() * pixelsToWorld;
    float height = texture->height() * pixelsToWorld;
    if (width > _MaxWidth) {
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
