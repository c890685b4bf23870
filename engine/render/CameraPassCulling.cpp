// Culling and clipping: meshes outside the view, triangles off the screen, beyond the far plane
// or facing away; triangles cut at the near plane, large blended ones split; particles' quads.
#include "engine/render/CameraPass.h"

#include <algorithm>
#include <limits>

#include "engine/render/CameraPassSteps.h"
#include "engine/render/Texture.h"

namespace engine {

using namespace camera_pass;

namespace {

// Sifts the triangles of meshes and particles down to those worth drawing. OutsideView rejects a
// whole box, KeepTriangles tests an indexed mesh whose vertices already stand projected in
// vertexArrays_, and AddViewTriangle takes single triangles in view space, cutting them at the
// near plane or splitting them. Single triangles and the halves of particles from AddQuads end in
// AddScreenTriangle, which makes the last test and appends. Project is called only after the near
// plane has been dealt with, and AddQuads keeps current_ pointing at its run while it adds.
const Texture* DefaultParticleTexture() {
    // Made once and never changed, shared by every particle material without a texture.
    static const std::shared_ptr<Texture2D> texture = Texture2D::RadialFalloff(32);
    return texture.get();
}

}  // namespace

// A box is outside only when all eight corners lie beyond the same plane; being convex, it then
// has no point in view. A box that misses the view with its corners divided among several planes
// still gets false, so false means only that it may be visible.
bool CameraPass::OutsideView(const Bounds& local, const Matrix4x4& toView) const {
    Vector3 lo = local.min(), hi = local.max();
    int behind = 0, beyond = 0, left = 0, right = 0, below = 0, above = 0;
    // The bits of i pick the corner: i = 5, binary 101, takes hi.x, lo.y and hi.z.
    for (int i = 0; i < 8; ++i) {
        Vector3 p = toView.MultiplyPoint3x4(
            {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
        if (p.z < near_) ++behind;
        if (p.z > far_) ++beyond;
        // The frustum's sides, as planes through the camera (or parallel, when orthographic).
        float w = orthographic_ ? 1.0f : p.z;
        // The scaled x and y are held against the depth instead of being divided by it: at depth
        // 10 a scaled x of 12 is past the right side. This still holds for corners at or behind
        // the camera, where a divide would fail or flip the sign.
        float nx = p.x * scaleX_, ny = p.y * scaleY_;
        if (nx < -w) ++left;
        if (nx > w) ++right;
        if (ny < -w) ++below;
        if (ny > w) ++above;
    }
    return behind == 8 || beyond == 8 || left == 8 || right == 8 || below == 8 || above == 8;
}

// Writes the numbers and mean depths of the surviving triangles in index order and returns how
// many there are. kept and keptDepth need room for all the triangles, since a rejected one may be
// written before the next overwrites it. used is only ORed into, so marks already there stay. The
// near plane is not tested here; cutting at it belongs to AddViewTriangle.
size_t CameraPass::KeepTriangles(const int* index, size_t triangles, size_t count, bool dropBack,
                                 bool dropFront, uint32_t* kept, float* keptDepth, uint8_t* used) {
    VertexArrays& va = vertexArrays_;
    const float* __restrict sx = va.screenX.data();
    const float* __restrict sy = va.screenY.data();
    const float* __restrict pz = va.z.data();
    const float x0 = edgeLeft_, x1 = edgeRight_, y0 = edgeTop_, y1 = edgeBottom_, farZ = far_;
    size_t n = 0;
    size_t t = 0;
#if defined(__SSE2__)
    {
        // Each vertex's screen x, y and view depth side by side, so a triangle's corners load
        // whole; four triangles are tested at once.
        if (va.corners.size() < 4 * count) va.corners.resize(4 * count);
        float* corners = va.corners.data();
        size_t i = 0;
        for (; i + 4 <= count; i += 4) {
            __m128 x = _mm_loadu_ps(sx + i), y = _mm_loadu_ps(sy + i), z = _mm_loadu_ps(pz + i),
                   w = _mm_setzero_ps();
            // Turns four vertices from rows of x, y, z and 0 into one row per vertex, so x now
            // holds the x, y, depth and 0 of vertex i.
            _MM_TRANSPOSE4_PS(x, y, z, w);
            _mm_storeu_ps(corners + 4 * i, x);
            _mm_storeu_ps(corners + 4 * i + 4, y);
            _mm_storeu_ps(corners + 4 * i + 8, z);
            _mm_storeu_ps(corners + 4 * i + 12, w);
        }
        // The last one to three vertices: of 10, the loop above did 0 to 7 and this one does 8 and
        // 9.
        for (; i < count; ++i) {
            corners[4 * i] = sx[i];
            corners[4 * i + 1] = sy[i];
            corners[4 * i + 2] = pz[i];
            corners[4 * i + 3] = 0.0f;
        }
        const __m128 left = _mm_set1_ps(x0), right = _mm_set1_ps(x1), top = _mm_set1_ps(y0),
                     bottom = _mm_set1_ps(y1), farPlane = _mm_set1_ps(farZ),
                     zero = _mm_setzero_ps(),
                     infinity = _mm_set1_ps(std::numeric_limits<float>::infinity()),
                     magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)),
                     three = _mm_set1_ps(3.0f);
        // All bits set lets either facing through the OR further down; zero leaves the decision to
        // the facing test.
        const __m128 keepBack = dropBack ? zero : _mm_castsi128_ps(_mm_set1_epi32(-1));
        const __m128 keepFront = dropFront ? zero : _mm_castsi128_ps(_mm_set1_epi32(-1));
        alignas(16) float depth4[4];
        for (; t + 4 <= triangles; t += 4) {
            const int* tri = index + 3 * t;
            // The first corners of four triangles, three indices apart; b and c follow the same
            // pattern. Each load reads four floats, which is why corners holds a fourth, unused
            // one per vertex.
            __m128 a0 = _mm_loadu_ps(corners + 4 * tri[0]), a1 = _mm_loadu_ps(corners + 4 * tri[3]),
                   a2 = _mm_loadu_ps(corners + 4 * tri[6]), a3 = _mm_loadu_ps(corners + 4 * tri[9]);
            __m128 b0 = _mm_loadu_ps(corners + 4 * tri[1]), b1 = _mm_loadu_ps(corners + 4 * tri[4]),
                   b2 = _mm_loadu_ps(corners + 4 * tri[7]),
                   b3 = _mm_loadu_ps(corners + 4 * tri[10]);
            __m128 c0 = _mm_loadu_ps(corners + 4 * tri[2]), c1 = _mm_loadu_ps(corners + 4 * tri[5]),
                   c2 = _mm_loadu_ps(corners + 4 * tri[8]),
                   c3 = _mm_loadu_ps(corners + 4 * tri[11]);
            _MM_TRANSPOSE4_PS(a0, a1, a2, a3);  // a0: x, a1: y, a2: depth
            _MM_TRANSPOSE4_PS(b0, b1, b2, b3);
            _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
            auto all = [](__m128 p, __m128 q, __m128 r) { return _mm_and_ps(_mm_and_ps(p, q), r); };
            // Off means all three corners strictly past the same edge; a corner exactly on the
            // edge does not count as past it.
            const __m128 off = _mm_or_ps(
                _mm_or_ps(
                    all(_mm_cmplt_ps(a0, left), _mm_cmplt_ps(b0, left), _mm_cmplt_ps(c0, left)),
                    all(_mm_cmpgt_ps(a0, right), _mm_cmpgt_ps(b0, right), _mm_cmpgt_ps(c0, right))),
                _mm_or_ps(all(_mm_cmplt_ps(a1, top), _mm_cmplt_ps(b1, top), _mm_cmplt_ps(c1, top)),
                          all(_mm_cmpgt_ps(a1, bottom), _mm_cmpgt_ps(b1, bottom),
                              _mm_cmpgt_ps(c1, bottom))));
            // Twice the signed area, whose sign gives the facing: (0,0), (10,0), (0,10) make 100,
            // a front face, and swapping the last two corners makes -100.
            const __m128 area = _mm_sub_ps(_mm_mul_ps(_mm_sub_ps(b0, a0), _mm_sub_ps(c1, a1)),
                                           _mm_mul_ps(_mm_sub_ps(c0, a0), _mm_sub_ps(b1, a1)));
            const __m128 front = _mm_cmpgt_ps(area, zero);
            const __m128 beyond = _mm_cmpgt_ps(_mm_min_ps(_mm_min_ps(a2, b2), c2), farPlane);
            // Clearing the sign bit gives the absolute value. Infinity and NaN both fail this
            // less-than, so overflowed positions are dropped; the test against zero alone would
            // let them through.
            const __m128 finite = _mm_cmplt_ps(_mm_and_ps(area, magnitude), infinity);
            __m128 keep = _mm_and_ps(_mm_cmpneq_ps(area, zero), finite);
            keep = _mm_andnot_ps(_mm_or_ps(off, beyond), keep);
            keep = _mm_and_ps(keep, _mm_or_ps(front, keepBack));
            const __m128 back = _mm_andnot_ps(front, _mm_castsi128_ps(_mm_set1_epi32(-1)));
            keep = _mm_and_ps(keep, _mm_or_ps(back, keepFront));
            // The same sum and division as in the scalar loop, so a triangle's sort depth does not
            // depend on which loop handled it.
            _mm_store_ps(depth4, _mm_div_ps(_mm_add_ps(_mm_add_ps(a2, b2), c2), three));
            const int mask = _mm_movemask_ps(keep);
            if (mask == 0)
                continue;  // four back faces: half of a closed mesh comes in runs of them
            // Each triangle is written at n, but n moves on only if it is kept. With t and n at 0
            // and triangles 0 and 2 kept, triangle 1 goes to place 1 and is overwritten by 2,
            // triangle 3 goes to place 2, and n ends at 2, leaving 3 outside the result.
            for (int j = 0; j < 4; ++j) {
                const uint8_t bit = static_cast<uint8_t>((mask >> j) & 1);
                kept[n] = static_cast<uint32_t>(t + j);
                keptDepth[n] = depth4[j];
                used[tri[3 * j]] |= bit;
                used[tri[3 * j + 1]] |= bit;
                used[tri[3 * j + 2]] |= bit;
                n += bit;
            }
        }
    }
#endif
    // Continues from t: of 10 triangles the block above takes 8 and this takes 2. Without SSE2 it
    // does them all.
    for (; t < triangles; ++t) {
        const int ia = index[3 * t], ib = index[3 * t + 1], ic = index[3 * t + 2];
        const float za = pz[ia], zb = pz[ib], zc = pz[ic];
        const float ax = sx[ia], ay = sy[ia], bx = sx[ib], by = sy[ib], cx = sx[ic], cy = sy[ic];
        const bool off = ((ax < x0) & (bx < x0) & (cx < x0)) | ((ax > x1) & (bx > x1) & (cx > x1)) |
                         ((ay < y0) & (by < y0) & (cy < y0)) | ((ay > y1) & (by > y1) & (cy > y1));
        // As Kept: front faces wind anticlockwise with y down.
        const float area = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
        const bool front = area > 0;
        // Single & and | evaluate every term without branching on the data; keep then serves as
        // the 0 or 1 that moves n on.
        const bool keep = !(std::min({za, zb, zc}) > farZ) & !off & (area != 0.0f) &
                          std::isfinite(area) & !(dropBack & !front) & !(dropFront & front);
        kept[n] = static_cast<uint32_t>(t);
        keptDepth[n] = (za + zb + zc) / 3.0f;
        used[ia] |= keep;
        used[ib] |= keep;
        used[ic] |= keep;
        n += keep;
    }
    return n;
}

// The depth range is measured against the farthest corner, so a distant triangle may span more
// depth than a near one before it counts. Both limits must be passed: a deep but small triangle
// stays whole, and so does a large one of nearly even depth.
bool CameraPass::NeedsSplit(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                            float zMin, float zMax, const Surface& s) const {
    // Opaque geometry is resolved by depth, and a triangle of one depth sorts the same whole.
    if (s.blend == BlendMode::Opaque || zMax - zMin <= kSplitDepthRatio * zMax) return false;
    float area = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    return area > kMaxTriangleArea;
}

// Calls itself on the quarters of a split triangle, at most kMaxSplits deep, so a split yields no
// more than 4 to the power kMaxSplits pieces. A corner exactly on the near or far plane counts as
// inside.
void CameraPass::AddViewTriangle(const ViewVertex& a, const ViewVertex& b, const ViewVertex& c,
                                 const Surface& s, bool cull, int depth) {
    const ViewVertex* in[3] = {&a, &b, &c};
    int behind = 0;
    int beyond = 0;
    for (auto* v : in) {
        if (v->p.z < near_) ++behind;
        if (v->p.z > far_) ++beyond;
    }
    if (behind == 3 || beyond == 3) return;
    if (behind == 0) {
        // Culled before any split, so a triangle off the screen costs one test.
        ScreenVertex pa = Project(a), pb = Project(b), pc = Project(c);
        if (OffScreen(pa, pb, pc)) return;
        float zMin = std::min({a.p.z, b.p.z, c.p.z}), zMax = std::max({a.p.z, b.p.z, c.p.z});
        if (depth < kMaxSplits && NeedsSplit(pa, pb, pc, zMin, zMax, s)) {
            // Halves in view space, so position, colour and uv all belong to the same point of the
            // triangle. Under perspective the middle of the edge on the screen is a different
            // point.
            auto mid = [](const ViewVertex& p, const ViewVertex& q) {
                ViewVertex m;
                m.p = (p.p + q.p) * 0.5f;
                m.color = Color{(p.color.r + q.color.r) * 0.5f, (p.color.g + q.color.g) * 0.5f,
                                (p.color.b + q.color.b) * 0.5f, (p.color.a + q.color.a) * 0.5f};
                m.uv = (p.uv + q.uv) * 0.5f;
                return m;
            };
            ViewVertex ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
            // Three corner quarters and the middle one, each listed in the parent's winding so
            // that culling judges them alike.
            AddViewTriangle(a, ab, ca, s, cull, depth + 1);
            AddViewTriangle(ab, b, bc, s, cull, depth + 1);
            AddViewTriangle(ca, bc, c, s, cull, depth + 1);
            AddViewTriangle(ab, bc, ca, s, cull, depth + 1);
            return;
        }
        AddScreenTriangle(pa, pb, pc, (a.p.z + b.p.z + c.p.z) / 3.0f, s, cull);
        return;
    }
    // Clip against the near plane: keep the part in front, as a triangle or a quad.
    ViewVertex poly[4];
    // One or two corners are behind at this point. One behind leaves a quad and two leave a
    // triangle, so poly never needs more than four places.
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        const ViewVertex& p = *in[i];
        const ViewVertex& q = *in[(i + 1) % 3];
        bool pIn = p.p.z >= near_, qIn = q.p.z >= near_;
        if (pIn) poly[n++] = p;
        if (pIn != qIn) {
            // The ends lie on different sides of the plane, so the divisor is not zero. With near_
            // at 1, p at depth 3 and q at -1, t is -2 / -4 = 0.5 and the new corner lands at depth
            // 1.
            float t = (near_ - p.p.z) / (q.p.z - p.p.z);
            ViewVertex m;
            m.p = Vector3::LerpUnclamped(p.p, q.p, t);
            m.color = Color{
                p.color.r + (q.color.r - p.color.r) * t, p.color.g + (q.color.g - p.color.g) * t,
                p.color.b + (q.color.b - p.color.b) * t, p.color.a + (q.color.a - p.color.a) * t};
            m.uv = p.uv + (q.uv - p.uv) * t;
            poly[n++] = m;
        }
    }
    // Clipped pieces go out unsplit; NeedsSplit is asked only about triangles with no corner
    // behind the near plane.
    if (n >= 3) Emit(poly, n, s, cull);
}

// Colour is converted only here, after clipping and splitting have interpolated it as floats, so
// their steps add no byte rounding.
ScreenVertex CameraPass::Project(const ViewVertex& v) const {
    ScreenVertex out;
    ProjectPosition(v, out);
    out.color = ToBytesClamped(v.color);
    return out;
}

// Callers pass cull as false where facing is already settled, as in Emit, or plays no part, as for
// particles.
void CameraPass::AddScreenTriangle(const ScreenVertex& a, const ScreenVertex& b,
                                   const ScreenVertex& c, float viewDepth, const Surface& s,
                                   bool cull) {
    if (Kept(a, b, c, s, cull)) Append(a, b, c, viewDepth, s.blend != BlendMode::Opaque);
}

// Sums cross products round the outline to get twice the signed area, then cuts the polygon into a
// fan from corner 0: a quad becomes 0 1 2 and 0 2 3. Each piece gets its own mean depth for
// sorting.
void CameraPass::Emit(const ViewVertex* poly, int count, const Surface& s, bool cull) {
    ScreenVertex sv[4];
    for (int i = 0; i < count; ++i) sv[i] = Project(poly[i]);
    // The facing of the whole clipped polygon, so a quad's two halves agree.
    float area = 0;
    for (int i = 0; i < count; ++i) {
        const auto& p = sv[i];
        const auto& q = sv[(i + 1) % count];
        area += p.x * q.y - q.x * p.y;
    }
    if (area == 0.0f) return;
    if (cull) {
        bool front = area > 0;
        if (s.cull == static_cast<int>(CullMode::Back) && !front) return;
        if (s.cull == static_cast<int>(CullMode::Front) && front) return;
    }
    for (int i = 1; i + 1 < count; ++i) {
        if (OffScreen(sv[0], sv[i], sv[i + 1])) continue;
        AddScreenTriangle(sv[0], sv[i], sv[i + 1],
                          (poly[0].p.z + poly[i].p.z + poly[i + 1].p.z) / 3.0f, s, false);
    }
}

void CameraPass::AddQuads(const std::vector<WorldQuad>& quads, const Material* material,
                          int sortingOrder) {
    if (quads.empty()) return;
    Surface s = QuadSurfaceOf(material);
    if (!material) {
        s.blend = BlendMode::Alpha;
        s.queue = 3000;
    }
    // Must be cleared after the material is read and before StartRun and Shade are given the
    // surface, so both see particles as unlit.
    s.lit = false;
    // The surface holds a bare pointer; the fallback stays valid because a static shared_ptr owns
    // it.
    if (!s.texture) s.texture = DefaultParticleTexture();
    static const Vector2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    static const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    GeometryRun& run = TransientRun();
    StartRun(run, s, sortingOrder);
    // Two triangles per quad, counted before any are culled.
    run.submitted = static_cast<int>(quads.size()) * 2;
    // The calls in the loop name no run, so current_ has to be set before the first triangle; it
    // is cleared again before Use.
    current_ = &run;
    for (const auto& q : quads) {
        Vector3 c = view_.MultiplyPoint3x4(q.center);
        // Most particles do not turn: cos 0 and sin 0 without the calls.
        const bool turned = q.rotationDeg != 0.0f;
        float ca = turned ? std::cos(q.rotationDeg * Mathf::Deg2Rad) : 1.0f;
        float sa = turned ? std::sin(q.rotationDeg * Mathf::Deg2Rad) : 0.0f;
        Color color = Shade(s, {0, 0, -1}, q.color);
        ViewVertex v[4];
        for (int i = 0; i < 4; ++i) {
            float x = corners[i].x * q.size, y = corners[i].y * q.size;
            // Turns the corner about the view axis, around the centre. For size 2 and 90 degrees,
            // corner (1, -1) has ca = 0 and sa = 1 and moves to (1, 1).
            v[i].p = {c.x + x * ca - y * sa, c.y + x * sa + y * ca, c.z};
            v[i].color = color;
            v[i].uv = uv[i];
        }
        // Particles face the camera: one depth across each, so they are never split or clipped
        // (wholly behind the near plane or beyond the far one, or not at all), and each corner
        // is projected once for both halves.
        if (c.z < near_ || c.z > far_) continue;
        ScreenVertex p[4];
        for (int i = 0; i < 4; ++i) p[i] = Project(v[i]);
        const float depth = (c.z + c.z + c.z) / 3.0f;  // as for any other triangle
        // The halves share the diagonal from 0 to 2 and have equal depth, so a blended sort finds
        // them tied and keeps them in this order.
        if (!OffScreen(p[0], p[3], p[2])) AddScreenTriangle(p[0], p[3], p[2], depth, s, false);
        if (!OffScreen(p[0], p[2], p[1])) AddScreenTriangle(p[0], p[2], p[1], depth, s, false);
    }
    current_ = nullptr;
    Use(run, nullptr);
}

}  // namespace engine
