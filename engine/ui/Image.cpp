/*
 * Builds the mesh of a picture or plain colour. Populate fits the rectangle, mixes in the
 * material's colour and texture, then picks one of three paths: a cover pattern, a partial fill,
 * or one whole quad. The cover path keeps its generated texture between calls, while the others
 * work everything out afresh. The tint is not applied here; only OpaqueRect takes it into account.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
constexpr int kCoverCellPixels = 8;  // the cover pattern's resolution: one texel per 8 screen pixels
constexpr int kCoverMaxTexels = 256;
constexpr int kCoverDotColumns = 9;
}  // namespace

void Image::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r("sprite", sprite_);
    r("type", type_);
    r("fillMethod", fillMethod_);
    r("fillOrigin", fillOrigin_);
    r("fillAmount", fillAmount_);
    r("fillClockwise", fillClockwise_);
    r("preserveAspect", preserveAspect_);
}

void Image::set_fillAmount(float a) { fillAmount_ = Mathf::Clamp01(a); }

Rect Image::DrawRect() const {
    Rect r = rectTransform() ? rectTransform()->rect() : Rect{};
    if (!preserveAspect_ || !sprite_ || r.width <= 0 || r.height <= 0) return r;
    // With preserveAspect the rectangle shrinks along one axis and stays centred: a 200 x 100
    // picture (aspect 2) in a 300 x 100 rectangle (ratio 3) is drawn 200 wide with 50 free on each
    // side.
    float aspect = static_cast<float>(sprite_->width()) / sprite_->height();
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return {r.center().x - w * 0.5f, r.y, w, r.height};
    }
    float h = r.width / aspect;
    return {r.x, r.center().y - h * 0.5f, r.width, h};
}

void Image::Populate(UIMesh& mesh, float pixelsPerUnit) {
    Rect r = DrawRect();
    Color c = color_;
    std::shared_ptr<Texture> tex = sprite_;
    if (material_) {
        c = c * material_->color();
        if (!tex) tex = material_->mainTexture();
        // Tested before the fill type, so a cover material ignores fillAmount. The cover takes its
        // picture from sprite_ alone, not from the material's main texture.
        if (material_->HasProperty("_Threshold") || material_->shaderName().find("Transition") != std::string::npos) {
            PopulateCover(mesh, r, c, material_->GetFloat("_Threshold"), pixelsPerUnit);
            return;
        }
    }
    if (type_ == ImageType::Filled && fillAmount_ < 1.0f) {
        PopulateFilled(mesh, r, c, tex);
        return;
    }
    mesh.AddQuad(r, c, tex);
}

bool Image::OpaqueRect(Rect& local) const {
    // A sprite or material may bring transparency of its own, so either one rules out a sure
    // answer.
    if (sprite_ || material_ || (type_ == ImageType::Filled && fillAmount_ < 1.0f)) return false;
    // As the UI draws it: colour times tint, clamped, in bytes.
    if ((color_ * tint_).ToBytes().a != 255) return false;
    local = DrawRect();
    return local.width > 0 && local.height > 0;
}

void Image::PopulateFilled(UIMesh& mesh, const Rect& r, Color c, const std::shared_ptr<Texture>& tex) {
    float f = fillAmount_;
    if (f <= 0.0f) return;
    if (fillMethod_ == FillMethod::Horizontal) {
        // The texture is cropped with the rectangle, not squeezed into it: 0.25 from the right of
        // a 200-unit width gives the last 50 units and u from 0.75 to 1.
        float w = r.width * f;
        bool fromRight = fillOrigin_ == 1;
        Rect part{fromRight ? r.xMax() - w : r.x, r.y, w, r.height};
        Rect uv{fromRight ? 1 - f : 0, 0, f, 1};
        mesh.AddQuad(part, c, tex, uv);
        return;
    }
    if (fillMethod_ == FillMethod::Vertical) {
        float h = r.height * f;
        bool fromTop = fillOrigin_ == 1;
        Rect part{r.x, fromTop ? r.yMax() - h : r.y, r.width, h};
        // v runs downward from the picture's top, so a fill from the top starts at v 0 and one
        // from the bottom at 1 - f.
        Rect uv{0, fromTop ? 0 : 1 - f, 1, f};
        mesh.AddQuad(part, c, tex, uv);
        return;
    }
    // Radial: a fan around the centre, starting at the origin side and turning clockwise or not.
    float span = fillMethod_ == FillMethod::Radial90 ? 90.0f : fillMethod_ == FillMethod::Radial180 ? 180.0f : 360.0f;
    static const float startAngles[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
    // An origin outside 0 to 3 is clamped, which keeps the table lookup in bounds.
    float start = startAngles[std::clamp(fillOrigin_, 0, 3)];
    // Angles grow counter-clockwise with y up, hence the minus for clockwise. Radial360 from the
    // top at 0.25 sweeps from 90 to 0 degrees, in 15 steps of 6.
    float sweep = span * f * (fillClockwise_ ? -1.0f : 1.0f);
    int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / 6.0f)));
    Vector2 centre = r.center();
    // Points on the rectangle's edge in the direction of an angle (the fan fills the rectangle).
    auto edge = [&](float deg) {
        float a = deg * Mathf::Deg2Rad;
        float dx = std::cos(a), dy = std::sin(a);
        float hx = r.width * 0.5f, hy = r.height * 0.5f;
        // The nearer of the vertical and horizontal sides stops the ray; 1e9 stands in for a side
        // the ray runs parallel to, avoiding a division by zero.
        float t = std::min(std::fabs(dx) > 1e-6f ? hx / std::fabs(dx) : 1e9f, std::fabs(dy) > 1e-6f ? hy / std::fabs(dy) : 1e9f);
        return Vector2{centre.x + dx * t, centre.y + dy * t};
    };
    auto vertex = [&](Vector2 p) {
        float u = r.width > 0 ? (p.x - r.x) / r.width : 0;
        float v = r.height > 0 ? 1 - (p.y - r.y) / r.height : 0;
        return UIVertex{p, c, {u, v}};
    };
    UIVertex mid = vertex(centre);
    for (int i = 0; i < steps; ++i) {
        Vector2 a = edge(start + sweep * i / steps), b = edge(start + sweep * (i + 1) / steps);
        mesh.AddTriangle(mid, vertex(a), vertex(b), tex);
    }
}

void Image::PopulateCover(UIMesh& mesh, const Rect& r, Color c, float threshold, float pixelsPerUnit) {
    threshold = Mathf::Clamp01(threshold);
    if (threshold <= 0.0f) return;
    // A full cover without a sprite needs no pattern, so it is a plain quad and is added even when
    // the mesh wants no textures.
    if (threshold >= 1.0f && !sprite_) {
        mesh.AddQuad(r, c, nullptr);
        return;
    }
    if (!mesh.wantsTextures) return;
    // A 1080-pixel-wide rectangle gets 135 texels; beyond 2048 pixels the cap holds at 256 and
    // each texel covers more than 8.
    int w = std::clamp(static_cast<int>(r.width * pixelsPerUnit / kCoverCellPixels), 2, kCoverMaxTexels);
    int h = std::clamp(static_cast<int>(r.height * pixelsPerUnit / kCoverCellPixels), 2, kCoverMaxTexels);
    if (!cover_ || cover_->width() != w || cover_->height() != h || coverThreshold_ != threshold) {
        // Only a size change allocates a new texture; a moving threshold rewrites the pixels of
        // the existing one.
        if (!cover_ || cover_->width() != w || cover_->height() != h) cover_ = std::make_shared<Texture2D>(w, h);
        coverThreshold_ = threshold;
        float cell = static_cast<float>(w) / kCoverDotColumns;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Dots on a grid grow one after another from the top-left corner to the bottom-right.
                float cx = (std::floor(x / cell) + 0.5f) * cell, cy = (std::floor(y / cell) + 0.5f) * cell;
                float order = 0.5f * (cx / w + cy / h);
                // Doubling the threshold lets late dots catch up: at 0.5, a dot of order 0.2 has
                // grown to 0.8 while one of order 1 is still at 0.
                float grow = Mathf::Clamp01(threshold * 2.0f - order);
                float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / (cell * 0.75f);
                // Opacity is one half where d equals grow * 1.3, with a soft edge around it. The
                // test for zero growth matters, since the formula alone would give 0.5 at the
                // centre of a dot that has not started. At full growth a cell's corner (d about
                // 0.94) still comes out opaque, so neighbouring dots close up.
                float alpha = grow <= 0.0f ? 0.0f : Mathf::Clamp01((grow * 1.3f - d) * 4.0f + 0.5f);
                Color32 px{255, 255, 255, static_cast<uint8_t>(std::lround(alpha * 255))};
                if (sprite_) {
                    // Row 0 of the cover is its top, while the sprite is sampled with v near 1
                    // there, hence the flip.
                    Color s = sprite_->GetPixelBilinear((x + 0.5f) / w, 1.0f - (y + 0.5f) / h);
                    px = {static_cast<uint8_t>(s.r * 255), static_cast<uint8_t>(s.g * 255), static_cast<uint8_t>(s.b * 255),
                          static_cast<uint8_t>(s.a * alpha * 255)};
                }
                cover_->mutablePixels()[static_cast<size_t>(y) * w + x] = px;
            }
        cover_->Apply();
    }
    mesh.AddQuad(r, c, cover_);
}

}  // namespace engine
