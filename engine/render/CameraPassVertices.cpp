// A mesh's vertices: transformed into camera space and projected once each, then its kept
// triangles assembled from them (the opaque mesh wholly in front of the camera), or handed one by
// one to clipping and splitting.
#include "engine/render/CameraPass.h"

#include <algorithm>

#include "engine/render/CameraPassSteps.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

using namespace camera_pass;

namespace {

// What turns normals as `m` turns surfaces, up to scale (normals are normalised after it): the
// cofactors of its 3 x 3 part, which are its inverse transposed times its determinant, with the
// determinant's sign taken out so a mirroring matrix still turns normals outwards.
Matrix4x4 NormalMatrix(const Matrix4x4& m) {
    const float(&a)[4][4] = m.m;
    Matrix4x4 c = Matrix4x4::identity();
    c.m[0][0] = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    c.m[0][1] = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    c.m[0][2] = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    c.m[1][0] = a[0][2] * a[2][1] - a[0][1] * a[2][2];
    c.m[1][1] = a[0][0] * a[2][2] - a[0][2] * a[2][0];
    c.m[1][2] = a[0][1] * a[2][0] - a[0][0] * a[2][1];
    c.m[2][0] = a[0][1] * a[1][2] - a[0][2] * a[1][1];
    c.m[2][1] = a[0][2] * a[1][0] - a[0][0] * a[1][2];
    c.m[2][2] = a[0][0] * a[1][1] - a[0][1] * a[1][0];
    const float det = a[0][0] * c.m[0][0] + a[0][1] * c.m[0][1] + a[0][2] * c.m[0][2];
    if (det < 0.0f)
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k) c.m[r][k] = -c.m[r][k];
    return c;
}

}  // namespace

void CameraPass::FillTriangles(GeometryRun& run, const Mesh& mesh, int subMesh,
                               const Matrix4x4& localToWorld, const Material* material,
                               int sortingOrder) {
    const auto& indices = mesh.GetTriangles(subMesh);
    Matrix4x4 toView = view_ * localToWorld;
    run.submitted = static_cast<int>(indices.size() / 3);
    // A mesh wholly outside the view (a line fallen far out of the world) costs eight points.
    if (OutsideView(mesh.bounds(), toView)) {
        StartRun(run, Surface{}, sortingOrder);
        run.surfaceKnown = false;  // the material was not read
        return;
    }
    // The run still holds what this material read as when it was last filled from it.
    bool sameMaterial =
        run.surfaceKnown && run.material == material &&
        (!material || (run.materialVersion == material->version() && !run.materialOwner.expired()));
    Surface s = sameMaterial ? run.surface : SurfaceOf(material);
    run.surface = s;
    run.surfaceKnown = true;
    const auto& verts = mesh.vertices();
    const auto& normals = mesh.normals();
    const auto& uvs = mesh.uv();
    const auto& colors = mesh.colors();
    bool hasNormals = normals.size() == verts.size();
    bool hasUv = uvs.size() == verts.size();
    bool hasColors = colors.size() == verts.size();
    if (!hasUv) s.texture = nullptr;
    // The vertex storage is emptied by the path that appends to it, and sized by the one that
    // writes it whole (growing from empty would set every vertex twice).
    StartRun(run, s, sortingOrder, true);
    current_ = &run;

    // Each vertex is transformed and projected once, however many triangles share it. The
    // per-vertex steps run over plain arrays, four vertices at a time where SSE is there, with
    // the arithmetic of the one-at-a-time code (so the same bits come out either way).
    Matrix4x4 normalMatrix = hasNormals ? NormalMatrix(localToWorld) : Matrix4x4::identity();
    const size_t count = verts.size();
    const float* arrays = nullptr;
#if defined(__SSE2__)
    arrays = MeshArrays(run, mesh);
#endif
    VertexArrays& va = vertexArrays_;
    va.Reserve(count);
    shaded_.assign(count, 0);
    float* __restrict px = va.x.data();
    float* __restrict py = va.y.data();
    float* __restrict pz = va.z.data();
    float* __restrict sx = va.screenX.data();
    float* __restrict sy = va.screenY.data();
    float* __restrict sz = va.depth.data();
    {
        const float(&m)[4][4] = toView.m;
        const float m00 = m[0][0], m01 = m[0][1], m02 = m[0][2], m03 = m[0][3];
        const float m10 = m[1][0], m11 = m[1][1], m12 = m[1][2], m13 = m[1][3];
        const float m20 = m[2][0], m21 = m[2][1], m22 = m[2][2], m23 = m[2][3];
        const Vector3* in = verts.data();
        size_t i = 0;
#if defined(__SSE2__)
        const float* f = arrays;
        for (; i + 4 <= count; i += 4) {
            const __m128 x = _mm_loadu_ps(f + i), y = _mm_loadu_ps(f + count + i),
                         z = _mm_loadu_ps(f + 2 * count + i);
            auto row = [&](float a, float b, float c, float d) {
                return _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(a), x),
                                                        _mm_mul_ps(_mm_set1_ps(b), y)),
                                             _mm_mul_ps(_mm_set1_ps(c), z)),
                                  _mm_set1_ps(d));
            };
            _mm_storeu_ps(px + i, row(m00, m01, m02, m03));
            _mm_storeu_ps(py + i, row(m10, m11, m12, m13));
            _mm_storeu_ps(pz + i, row(m20, m21, m22, m23));
        }
#endif
        for (; i < count; ++i) {
            const float x = in[i].x, y = in[i].y, z = in[i].z;
            px[i] = m00 * x + m01 * y + m02 * z + m03;
            py[i] = m10 * x + m11 * y + m12 * z + m13;
            pz[i] = m20 * x + m21 * y + m22 * z + m23;
        }
    }
    size_t inFront = 0;
    for (size_t i = 0; i < count; ++i) inFront += pz[i] >= near_ ? 1 : 0;
    {
        // As ProjectPosition does it; vertices behind the near plane get values nothing reads.
        const float left = static_cast<float>(viewport_.x), top = static_cast<float>(viewport_.y);
        const float width = static_cast<float>(viewport_.width),
                    height = static_cast<float>(viewport_.height);
        const float scaleX = scaleX_, scaleY = scaleY_, nearZ = near_, range = depthRange_,
                    inverseNear = inverseNear_;
        if (orthographic_) {
            for (size_t i = 0; i < count; ++i) {
                sx[i] = left + (px[i] * scaleX + 1.0f) * 0.5f * width;
                sy[i] = top + (1.0f - py[i] * scaleY) * 0.5f * height;
                sz[i] = (pz[i] - nearZ) / range;
            }
        } else {
            size_t i = 0;
#if defined(__SSE2__)
            const __m128 l = _mm_set1_ps(left), tp = _mm_set1_ps(top), w = _mm_set1_ps(width),
                         h = _mm_set1_ps(height);
            const __m128 kx = _mm_set1_ps(scaleX), ky = _mm_set1_ps(scaleY),
                         one = _mm_set1_ps(1.0f), half = _mm_set1_ps(0.5f),
                         in = _mm_set1_ps(inverseNear), r = _mm_set1_ps(range);
            for (; i + 4 <= count; i += 4) {
                const __m128 inv = _mm_div_ps(one, _mm_loadu_ps(pz + i));
                const __m128 nx = _mm_mul_ps(_mm_mul_ps(_mm_loadu_ps(px + i), kx), inv);
                const __m128 ny = _mm_mul_ps(_mm_mul_ps(_mm_loadu_ps(py + i), ky), inv);
                _mm_storeu_ps(sx + i,
                              _mm_add_ps(l, _mm_mul_ps(_mm_mul_ps(_mm_add_ps(nx, one), half), w)));
                _mm_storeu_ps(sy + i,
                              _mm_add_ps(tp, _mm_mul_ps(_mm_mul_ps(_mm_sub_ps(one, ny), half), h)));
                _mm_storeu_ps(sz + i, _mm_div_ps(_mm_sub_ps(in, inv), r));
            }
#endif
            for (; i < count; ++i) {
                const float inv = 1.0f / pz[i];
                sx[i] = left + (px[i] * scaleX * inv + 1.0f) * 0.5f * width;
                sy[i] = top + (1.0f - py[i] * scaleY * inv) * 0.5f * height;
                sz[i] = (inverseNear - inv) / range;
            }
        }
    }
    // Only grown: a mesh reads no more than its own vertices' slots.
    if (projected_.size() < count) projected_.resize(count);
    // The whole screen vertex but its colour.
    auto place = [&](size_t i) {
        ScreenVertex& out = projected_[i];
        out.x = sx[i];
        out.y = sy[i];
        out.u = hasUv ? uvs[i].x : 0.0f;
        out.v = 1.0f - (hasUv ? uvs[i].y : 0.0f);
        out.z = sz[i];
        out.w = orthographic_ ? 1.0f : pz[i];
    };
    const float(&nm)[4][4] = normalMatrix.m;
    auto light = [&](size_t i) {
        Vector3 n{0, 0, -1};
        if (hasNormals) {
            const Vector3& v = normals[i];
            n = Vector3{nm[0][0] * v.x + nm[0][1] * v.y + nm[0][2] * v.z,
                        nm[1][0] * v.x + nm[1][1] * v.y + nm[1][2] * v.z,
                        nm[2][0] * v.x + nm[2][1] * v.y + nm[2][2] * v.z}
                    .normalized();
        }
        return Shade(s, n, hasColors ? colors[i] : Color::white());
    };
    // Without normals the light cannot know the facing; shade each face from its own plane.
    bool faceShade = !hasNormals && s.lit;
    bool cull = s.cull != 0;
    bool blended = s.blend != BlendMode::Opaque;
    const size_t triangles = indices.size() / 3;
    const int* index = indices.data();

    if (!faceShade && !blended && inFront == count) {
        // The common case, an opaque mesh wholly in front of the camera: nothing is clipped or
        // split, so each triangle is only kept or dropped, without a branch per triangle; the
        // vertices kept triangles use are lit.
        if (va.kept.size() < triangles) {
            va.kept.resize(triangles);
            va.keptDepth.resize(triangles);
        }
        uint32_t* kept = va.kept.data();
        float* keptDepth = va.keptDepth.data();
        uint8_t* used = shaded_.data();
        const bool dropBack = cull && s.cull == static_cast<int>(CullMode::Back);
        const bool dropFront = cull && s.cull == static_cast<int>(CullMode::Front);
        const size_t n =
            KeepTriangles(index, triangles, count, dropBack, dropFront, kept, keptDepth, used);
        Color32* lit = va.colors.data();
        LightVertices(s, mesh, arrays, normalMatrix, used, lit, count);
        for (size_t i = 0; i < count; ++i) {
            if (!used[i]) continue;
            place(i);
            projected_[i].color = lit[i];
        }
        run.vertices.resize(3 * n);
        run.depthKeys.resize(n);
        ScreenVertex* out = run.vertices.data();
        uint32_t* keys = run.depthKeys.data();
        const ScreenVertex* from = projected_.data();
        for (size_t k = 0; k < n; ++k) {
            const int* tri = index + 3 * kept[k];
            out[0] = from[tri[0]];
            out[1] = from[tri[1]];
            out[2] = from[tri[2]];
            out += 3;
            keys[k] = DepthKey(keptDepth[k]);
        }
        current_ = nullptr;
        return;
    }

    run.vertices.clear();
    run.depthKeys.clear();
    if (scratch_.size() < count) scratch_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        ViewVertex& out = scratch_[i];
        out.p = {px[i], py[i], pz[i]};
        out.uv = hasUv ? uvs[i] : Vector2{};
        if (pz[i] >= near_) place(i);
    }
    auto shade = [&](int i) {
        if (shaded_[i]) return;
        shaded_[i] = 1;
        scratch_[i].color = light(static_cast<size_t>(i));
        projected_[i].color = ToBytesClamped(scratch_[i].color);
    };
    for (size_t t = 0; t < 3 * triangles; t += 3) {
        int ia = index[t], ib = index[t + 1], ic = index[t + 2];
        const ViewVertex &a = scratch_[ia], &b = scratch_[ib], &c = scratch_[ic];
        if (faceShade) {
            ViewVertex fa = a, fb = b, fc = c;
            Vector3 wa = localToWorld.MultiplyPoint3x4(verts[ia]);
            Vector3 wb = localToWorld.MultiplyPoint3x4(verts[ib]);
            Vector3 wc = localToWorld.MultiplyPoint3x4(verts[ic]);
            Vector3 n = Vector3::Cross(wb - wa, wc - wa).normalized();
            fa.color = Shade(s, n, hasColors ? colors[ia] : Color::white());
            fb.color = Shade(s, n, hasColors ? colors[ib] : Color::white());
            fc.color = Shade(s, n, hasColors ? colors[ic] : Color::white());
            AddViewTriangle(fa, fb, fc, s, cull);
            continue;
        }
        float zMin = std::min({a.p.z, b.p.z, c.p.z}), zMax = std::max({a.p.z, b.p.z, c.p.z});
        if (zMax < near_ || zMin > far_) continue;
        if (zMin < near_) {
            shade(ia), shade(ib), shade(ic);
            AddViewTriangle(a, b, c, s, cull);
            continue;
        }
        const ScreenVertex &pa = projected_[ia], &pb = projected_[ib], &pc = projected_[ic];
        if (OffScreen(pa, pb, pc)) continue;
        if (NeedsSplit(pa, pb, pc, zMin, zMax, s)) {
            shade(ia), shade(ib), shade(ic);
            AddViewTriangle(a, b, c, s, cull);
            continue;
        }
        if (!Kept(pa, pb, pc, s, cull)) continue;
        shade(ia), shade(ib), shade(ic);
        Append(pa, pb, pc, (a.p.z + b.p.z + c.p.z) / 3.0f, blended);
    }
    current_ = nullptr;
}

}  // namespace engine
