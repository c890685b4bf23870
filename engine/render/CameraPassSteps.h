#pragma once
// What the files of the camera pass share: byte and depth-key conversions, stamps, and the small
// per-vertex, per-triangle and per-segment steps the loops of several steps inline.
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/math/Mathf.h"
#include "engine/render/CameraPass.h"
#include "engine/render/ShaderInfo.h"

namespace engine {
namespace camera_pass {

// Clamped and rounded to the nearest byte, as Color::ToBytes does, without a library call.
inline uint8_t Byte(float v) {
    return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f);
}
inline Color32 ToBytesClamped(const Color& c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

// A blended triangle larger than this on screen (pixels), whose depth varies across it by more
// than kSplitDepthRatio of its depth, is split in four, at most kMaxSplits times.
constexpr float kMaxTriangleArea = 1500.0f;
constexpr float kSplitDepthRatio = 0.02f;
constexpr int kMaxSplits = 5;

// Pass identities, view settings, frames and run fillings each take a number no other has.
inline uint64_t NextStamp() {
    static std::atomic<uint64_t> next{0};
    return ++next;
}

inline uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// A float's order as an unsigned integer's, with -0 and +0 alike as comparing floats has them.
inline uint32_t DepthKey(float depth) {
    uint32_t u = Bits(depth + 0.0f);
    return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

#if defined(__SSE2__)
static_assert(sizeof(Vector3) == 3 * sizeof(float) && sizeof(Color) == 4 * sizeof(float) &&
              sizeof(Color32) == sizeof(uint32_t));
// Four lanes at once, each with the very operations, in the same order, that the scalar code
// uses for one value (SSE arithmetic rounds as scalar arithmetic does), so results agree bit
// for bit. Clamp01(v) * 255 + 0.5, truncated: Byte for four values.
inline __m128i Bytes(__m128 v) {
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    __m128 c = _mm_min_ps(_mm_max_ps(v, zero), one);
    return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(c, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
}
#endif

}  // namespace camera_pass

[[gnu::always_inline]] inline void CameraPass::ProjectPosition(const ViewVertex& v,
                                                               ScreenVertex& out) const {
    float nx, ny, depth;
    if (orthographic_) {
        nx = v.p.x * scaleX_;
        ny = v.p.y * scaleY_;
        depth = (v.p.z - near_) / depthRange_;
    } else {
        float inv = 1.0f / v.p.z;
        nx = v.p.x * scaleX_ * inv;
        ny = v.p.y * scaleY_ * inv;
        // 1/z is what stays linear across the screen under perspective.
        depth = (inverseNear_ - inv) / depthRange_;
    }
    out.x = viewport_.x + (nx + 1.0f) * 0.5f * viewport_.width;
    out.y = viewport_.y + (1.0f - ny) * 0.5f * viewport_.height;
    out.u = v.uv.x;
    out.v = 1.0f - v.uv.y;
    out.z = depth;
    out.w = orthographic_ ? 1.0f : v.p.z;
}

inline bool CameraPass::Kept(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                             const Surface& s, bool cull) const {
    // Front faces wind clockwise on screen with y up, which is anticlockwise with y down.
    float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (area == 0.0f || !std::isfinite(area)) return false;
    if (cull) {
        bool front = area > 0;
        if (s.cull == static_cast<int>(CullMode::Back) && !front) return false;
        if (s.cull == static_cast<int>(CullMode::Front) && front) return false;
    }
    return true;
}

[[gnu::always_inline]] inline void CameraPass::Append(const ScreenVertex& a, const ScreenVertex& b,
                                                      const ScreenVertex& c, float viewDepth,
                                                      bool blended) {
    // Opaque: near first, so hidden pixels fail the depth test early. Blended: far first.
    current_->vertices.push_back(a);
    current_->vertices.push_back(b);
    current_->vertices.push_back(c);
    current_->depthKeys.push_back(camera_pass::DepthKey(blended ? -viewDepth : viewDepth));
}

inline bool CameraPass::OffScreen(const ScreenVertex& a, const ScreenVertex& b,
                                  const ScreenVertex& c) const {
    float x0 = edgeLeft_, x1 = edgeRight_, y0 = edgeTop_, y1 = edgeBottom_;
    return (a.x < x0 && b.x < x0 && c.x < x0) || (a.x > x1 && b.x > x1 && c.x > x1) ||
           (a.y < y0 && b.y < y0 && c.y < y0) || (a.y > y1 && b.y > y1 && c.y > y1);
}

// Triangles sharing a texture and blend share a style number, compared when batching.
inline uint32_t CameraPass::StyleOf(const GeometryRun& run) {
    uint32_t style = 0;
    while (style < styles_.size() &&
           (styles_[style].first != run.texture || styles_[style].second != run.blend))
        ++style;
    if (style == styles_.size()) styles_.emplace_back(run.texture, run.blend);
    return style;
}

// Triangles next to each other in memory and in drawing order, of one style, go as one.
inline void CameraPass::AddSegment(const ScreenVertex* vertices, uint32_t count, uint32_t style,
                                   uint32_t kept) {
    if (!segments_.empty()) {
        Segment& last = segments_.back();
        if (last.style == style && last.kept == kept &&
            last.vertices + 3 * static_cast<size_t>(last.count) == vertices) {
            last.count += count;
            return;
        }
    }
    segments_.push_back({vertices, count, style, kept});
}

}  // namespace engine
