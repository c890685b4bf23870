#include "engine/render/CameraPass.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShaderInfo.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Clamped and rounded to the nearest byte, as Color::ToBytes does, without a library call.
inline uint8_t Byte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }
inline Color32 ToBytesClamped(const Color& c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

// A blended triangle larger than this on screen (pixels), whose depth varies across it by more
// than kSplitDepthRatio of its depth, is split in four, at most kMaxSplits times.
constexpr float kMaxTriangleArea = 1500.0f;
constexpr float kSplitDepthRatio = 0.02f;
constexpr int kMaxSplits = 5;

// Pass identities, view settings, frames and run fillings each take a number no other has.
uint64_t NextStamp() {
    static std::atomic<uint64_t> next{0};
    return ++next;
}

uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// A float's order as an unsigned integer's, with -0 and +0 alike as comparing floats has them.
uint32_t DepthKey(float depth) {
    uint32_t u = Bits(depth + 0.0f);
    return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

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

const Texture* DefaultParticleTexture() {
    // Made once and never changed, shared by every particle material without a texture.
    static const std::shared_ptr<Texture2D> texture = Texture2D::RadialFalloff(32);
    return texture.get();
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

}  // namespace

CameraPass::CameraPass() : id_(NextStamp()) {}

CameraPass::CameraPass(const Camera& camera, const RectInt& viewport, const LightSetup& light) : CameraPass() {
    Begin(camera, viewport, light);
}

void CameraPass::Begin(const Camera& camera, const RectInt& viewport, const LightSetup& light) {
    Release();
    view_ = camera.worldToCameraMatrix();
    viewport_ = viewport;
    light_ = light;
    orthographic_ = camera.orthographic();
    near_ = camera.nearClipPlane();
    far_ = camera.farClipPlane();
    inverseNear_ = 1.0f / near_;
    edgeLeft_ = static_cast<float>(viewport_.x);
    edgeRight_ = static_cast<float>(viewport_.x + viewport_.width);
    edgeTop_ = static_cast<float>(viewport_.y);
    edgeBottom_ = static_cast<float>(viewport_.y + viewport_.height);
    depthRange_ = orthographic_ ? far_ - near_ : inverseNear_ - 1.0f / far_;
    float aspect = camera.aspect();
    if (orthographic_) {
        float size = std::max(1e-6f, camera.orthographicSize());
        scaleX_ = 1.0f / (size * aspect);
        scaleY_ = 1.0f / size;
    } else {
        float cot = 1.0f / std::tan(camera.fieldOfView() * Mathf::Deg2Rad * 0.5f);
        scaleX_ = cot / aspect;
        scaleY_ = cot;
    }
    Transform* t = camera.transform();
    right_ = t->right();
    up_ = t->up();
    position_ = t->position();
    light_.direction = light_.direction.normalized();

    std::array<uint32_t, kViewWords> key{};
    size_t k = 0;
    for (auto& row : view_.m)
        for (float v : row) key[k++] = Bits(v);
    for (int v : {viewport_.x, viewport_.y, viewport_.width, viewport_.height}) key[k++] = static_cast<uint32_t>(v);
    for (float v : {light_.direction.x, light_.direction.y, light_.direction.z, light_.color.r, light_.color.g,
                    light_.color.b, light_.color.a, light_.intensity, light_.ambient})
        key[k++] = Bits(v);
    key[k++] = orthographic_ ? 1u : 0u;
    for (float v : {near_, far_, scaleX_, scaleY_}) key[k++] = Bits(v);
    if (viewStamp_ == 0 || key != viewKey_) {
        viewKey_ = key;
        viewStamp_ = NextStamp();
    }
    frameStamp_ = NextStamp();
}

void CameraPass::Release() {
    current_ = nullptr;
    runs_.clear();
    held_.clear();
    transientUsed_ = 0;
    stamps_.clear();
    submitted_ = 0;
    reused_ = rebuilt_ = 0;
}

CameraPass::Surface CameraPass::SurfaceOf(const Material* material) const {
    Surface s{Color::white(), Color::clear(), true, nullptr, BlendMode::Opaque, 2, 2000};
    if (!material) return s;
    ShaderInfo info = ShaderInfo::For(*material);
    s.color = material->color();
    if (material->IsKeywordEnabled("_EMISSION")) s.emission = material->GetColor("_EmissionColor");
    s.lit = info.lit;
    s.texture = material->mainTexture().get();
    s.blend = info.blend;
    s.cull = static_cast<int>(info.cull);
    s.queue = info.queue;
    return s;
}

CameraPass::Surface CameraPass::QuadSurfaceOf(const Material* material) {
    // Particle systems draw every frame from the same few materials: each is read again only
    // once it changed (or is gone).
    for (auto& known : quadSurfaces_) {
        if (known.material != material) continue;
        if (!material || (known.version == material->version() && !known.owner.expired())) return known.surface;
        known = {material, material->version(), material->weak_from_this(), SurfaceOf(material)};
        return known.surface;
    }
    constexpr size_t kKeptSurfaces = 8;
    if (quadSurfaces_.size() == kKeptSurfaces) quadSurfaces_.erase(quadSurfaces_.begin());
    quadSurfaces_.push_back({material, material ? material->version() : 0,
                             material ? material->weak_from_this() : std::weak_ptr<const Asset>(),
                             SurfaceOf(material)});
    return quadSurfaces_.back().surface;
}

Color CameraPass::Shade(const Surface& s, Vector3 n, Color vertexColor) const {
    Color base = s.color * vertexColor;
    Color out = base;
    if (s.lit) {
        float diffuse = std::max(0.0f, -Vector3::Dot(n, light_.direction)) * light_.intensity;
        out.r = base.r * (light_.ambient + diffuse * light_.color.r);
        out.g = base.g * (light_.ambient + diffuse * light_.color.g);
        out.b = base.b * (light_.ambient + diffuse * light_.color.b);
    }
    out.r += s.emission.r;
    out.g += s.emission.g;
    out.b += s.emission.b;
    return out;
}

bool CameraPass::OutsideView(const Bounds& local, const Matrix4x4& toView) const {
    Vector3 lo = local.min(), hi = local.max();
    int behind = 0, beyond = 0, left = 0, right = 0, below = 0, above = 0;
    for (int i = 0; i < 8; ++i) {
        Vector3 p = toView.MultiplyPoint3x4({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
        if (p.z < near_) ++behind;
        if (p.z > far_) ++beyond;
        // The frustum's sides, as planes through the camera (or parallel, when orthographic).
        float w = orthographic_ ? 1.0f : p.z;
        float nx = p.x * scaleX_, ny = p.y * scaleY_;
        if (nx < -w) ++left;
        if (nx > w) ++right;
        if (ny < -w) ++below;
        if (ny > w) ++above;
    }
    return behind == 8 || beyond == 8 || left == 8 || right == 8 || below == 8 || above == 8;
}

// The per-vertex and per-triangle steps, inlined into the loops that call them.
[[gnu::always_inline]] inline void CameraPass::ProjectPosition(const ViewVertex& v, ScreenVertex& out) const {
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

inline bool CameraPass::Kept(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, const Surface& s,
                             bool cull) const {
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
                                                     const ScreenVertex& c, float viewDepth, bool blended) {
    // Opaque: near first, so hidden pixels fail the depth test early. Blended: far first.
    current_->vertices.push_back(a);
    current_->vertices.push_back(b);
    current_->vertices.push_back(c);
    current_->depthKeys.push_back(DepthKey(blended ? -viewDepth : viewDepth));
}

inline bool CameraPass::OffScreen(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) const {
    float x0 = edgeLeft_, x1 = edgeRight_, y0 = edgeTop_, y1 = edgeBottom_;
    return (a.x < x0 && b.x < x0 && c.x < x0) || (a.x > x1 && b.x > x1 && c.x > x1) ||
           (a.y < y0 && b.y < y0 && c.y < y0) || (a.y > y1 && b.y > y1 && c.y > y1);
}

bool CameraPass::Reusable(const GeometryRun& run, const Mesh& mesh, const Material* material,
                          const Matrix4x4& localToWorld, int sortingOrder) const {
    return run.viewStamp == viewStamp_ && run.mesh == &mesh && run.meshVersion == mesh.version() &&
           run.material == material && (!material || run.materialVersion == material->version()) &&
           run.sortingOrder == sortingOrder &&
           std::memcmp(&run.localToWorld, &localToWorld, sizeof(Matrix4x4)) == 0 && !run.meshOwner.expired() &&
           (!material || !run.materialOwner.expired());
}

void CameraPass::Use(GeometryRun& run, std::shared_ptr<GeometryRun> held) {
    run.usedInFrame = frameStamp_;
    runs_.push_back(&run);
    stamps_.push_back(run.buildStamp);
    submitted_ += run.submitted;
    if (held) held_.push_back(std::move(held));
}

GeometryRun& CameraPass::TransientRun() {
    if (transientUsed_ == transient_.size()) transient_.push_back(std::make_unique<GeometryRun>());
    GeometryRun& run = *transient_[transientUsed_++];
    run.Reset();
    return run;
}

void CameraPass::StartRun(GeometryRun& run, const Surface& s, int order, bool keepStorage) {
    if (!keepStorage) {
        run.vertices.clear();
        run.depthKeys.clear();
    }
    run.texture = s.texture;
    run.blend = s.blend;
    run.queue = s.queue * 2 + (s.blend != BlendMode::Opaque ? 1 : 0);
    run.order = order;
    run.buildStamp = NextStamp();
    run.layoutStamp = run.buildStamp;
}

void CameraPass::AddMesh(const Mesh& mesh, int subMesh, const Matrix4x4& localToWorld, const Material* material,
                         int sortingOrder, GeometryCache* cache) {
    if (mesh.GetTriangles(subMesh).empty()) return;
    if (cache) {
        std::shared_ptr<GeometryRun> held = cache->RunFor(id_, subMesh);
        if (Reusable(*held, mesh, material, localToWorld, sortingOrder)) {
            ++reused_;
            GeometryRun& run = *held;
            Use(run, std::move(held));
            return;
        }
        // A run this frame already drew (the same renderer added twice, changed in between)
        // is not refilled under it.
        if (held->usedInFrame != frameStamp_) {
            GeometryRun& run = *held;
            FillMesh(run, mesh, subMesh, localToWorld, material, sortingOrder);
            run.viewStamp = viewStamp_;
            run.mesh = &mesh;
            run.meshOwner = mesh.weak_from_this();
            run.meshVersion = mesh.version();
            run.material = material;
            run.materialOwner = material ? material->weak_from_this() : std::weak_ptr<const Asset>();
            run.materialVersion = material ? material->version() : 0;
            run.localToWorld = localToWorld;
            run.sortingOrder = sortingOrder;
            Use(run, std::move(held));
            return;
        }
    }
    GeometryRun& run = TransientRun();
    FillMesh(run, mesh, subMesh, localToWorld, material, sortingOrder);
    Use(run, nullptr);
}

const float* CameraPass::MeshArrays(GeometryRun& run, const Mesh& mesh) const {
    const auto& verts = mesh.vertices();
    const size_t count = verts.size();
    if (run.arraysOf == &mesh && run.arraysVersion == mesh.version() && !run.arraysOwner.expired() &&
        run.meshArrays.size() == 10 * count)
        return run.meshArrays.data();
    const auto& normals = mesh.normals();
    const auto& colors = mesh.colors();
    run.meshArrays.assign(10 * count, 0.0f);
    float* a = run.meshArrays.data();
    for (size_t i = 0; i < count; ++i) {
        a[i] = verts[i].x;
        a[count + i] = verts[i].y;
        a[2 * count + i] = verts[i].z;
    }
    if (normals.size() == count)
        for (size_t i = 0; i < count; ++i) {
            a[3 * count + i] = normals[i].x;
            a[4 * count + i] = normals[i].y;
            a[5 * count + i] = normals[i].z;
        }
    if (colors.size() == count)
        for (size_t i = 0; i < count; ++i) {
            a[6 * count + i] = colors[i].r;
            a[7 * count + i] = colors[i].g;
            a[8 * count + i] = colors[i].b;
            a[9 * count + i] = colors[i].a;
        }
    run.arraysOf = &mesh;
    run.arraysOwner = mesh.weak_from_this();
    run.arraysVersion = mesh.version();
    return a;
}

void CameraPass::FillMesh(GeometryRun& run, const Mesh& mesh, int subMesh, const Matrix4x4& localToWorld,
                          const Material* material, int sortingOrder) {
    ++rebuilt_;
    // The filling before this one, to tell whether the triangles still sort as they did.
    const uint64_t layout = run.layoutStamp;
    const int queue = run.queue, order = run.order;
    previousKeys_.swap(run.depthKeys);  // the fill paths size or empty the keys themselves
    FillTriangles(run, mesh, subMesh, localToWorld, material, sortingOrder);
    if (layout != 0 && run.queue == queue && run.order == order && run.depthKeys == previousKeys_)
        run.layoutStamp = layout;
}

void CameraPass::FillTriangles(GeometryRun& run, const Mesh& mesh, int subMesh, const Matrix4x4& localToWorld,
                               const Material* material, int sortingOrder) {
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
    bool sameMaterial = run.surfaceKnown && run.material == material &&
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
#if defined(__SSE2__)
    const float* arrays = MeshArrays(run, mesh);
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
            const __m128 x = _mm_loadu_ps(f + i), y = _mm_loadu_ps(f + count + i), z = _mm_loadu_ps(f + 2 * count + i);
            auto row = [&](float a, float b, float c, float d) {
                return _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(a), x), _mm_mul_ps(_mm_set1_ps(b), y)),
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
        const float width = static_cast<float>(viewport_.width), height = static_cast<float>(viewport_.height);
        const float scaleX = scaleX_, scaleY = scaleY_, nearZ = near_, range = depthRange_, inverseNear = inverseNear_;
        if (orthographic_) {
            for (size_t i = 0; i < count; ++i) {
                sx[i] = left + (px[i] * scaleX + 1.0f) * 0.5f * width;
                sy[i] = top + (1.0f - py[i] * scaleY) * 0.5f * height;
                sz[i] = (pz[i] - nearZ) / range;
            }
        } else {
            size_t i = 0;
#if defined(__SSE2__)
            const __m128 l = _mm_set1_ps(left), tp = _mm_set1_ps(top), w = _mm_set1_ps(width), h = _mm_set1_ps(height);
            const __m128 kx = _mm_set1_ps(scaleX), ky = _mm_set1_ps(scaleY), one = _mm_set1_ps(1.0f),
                         half = _mm_set1_ps(0.5f), in = _mm_set1_ps(inverseNear), r = _mm_set1_ps(range);
            for (; i + 4 <= count; i += 4) {
                const __m128 inv = _mm_div_ps(one, _mm_loadu_ps(pz + i));
                const __m128 nx = _mm_mul_ps(_mm_mul_ps(_mm_loadu_ps(px + i), kx), inv);
                const __m128 ny = _mm_mul_ps(_mm_mul_ps(_mm_loadu_ps(py + i), ky), inv);
                _mm_storeu_ps(sx + i, _mm_add_ps(l, _mm_mul_ps(_mm_mul_ps(_mm_add_ps(nx, one), half), w)));
                _mm_storeu_ps(sy + i, _mm_add_ps(tp, _mm_mul_ps(_mm_mul_ps(_mm_sub_ps(one, ny), half), h)));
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
        const float x0 = edgeLeft_, x1 = edgeRight_, y0 = edgeTop_, y1 = edgeBottom_, farZ = far_;
        const bool dropBack = cull && s.cull == static_cast<int>(CullMode::Back);
        const bool dropFront = cull && s.cull == static_cast<int>(CullMode::Front);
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
                _MM_TRANSPOSE4_PS(x, y, z, w);
                _mm_storeu_ps(corners + 4 * i, x);
                _mm_storeu_ps(corners + 4 * i + 4, y);
                _mm_storeu_ps(corners + 4 * i + 8, z);
                _mm_storeu_ps(corners + 4 * i + 12, w);
            }
            for (; i < count; ++i) {
                corners[4 * i] = sx[i];
                corners[4 * i + 1] = sy[i];
                corners[4 * i + 2] = pz[i];
                corners[4 * i + 3] = 0.0f;
            }
            const __m128 left = _mm_set1_ps(x0), right = _mm_set1_ps(x1), top = _mm_set1_ps(y0),
                         bottom = _mm_set1_ps(y1), farPlane = _mm_set1_ps(farZ), zero = _mm_setzero_ps(),
                         infinity = _mm_set1_ps(std::numeric_limits<float>::infinity()),
                         magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)), three = _mm_set1_ps(3.0f);
            const __m128 keepBack = dropBack ? zero : _mm_castsi128_ps(_mm_set1_epi32(-1));
            const __m128 keepFront = dropFront ? zero : _mm_castsi128_ps(_mm_set1_epi32(-1));
            alignas(16) float depth4[4];
            for (; t + 4 <= triangles; t += 4) {
                const int* tri = index + 3 * t;
                __m128 a0 = _mm_loadu_ps(corners + 4 * tri[0]), a1 = _mm_loadu_ps(corners + 4 * tri[3]),
                       a2 = _mm_loadu_ps(corners + 4 * tri[6]), a3 = _mm_loadu_ps(corners + 4 * tri[9]);
                __m128 b0 = _mm_loadu_ps(corners + 4 * tri[1]), b1 = _mm_loadu_ps(corners + 4 * tri[4]),
                       b2 = _mm_loadu_ps(corners + 4 * tri[7]), b3 = _mm_loadu_ps(corners + 4 * tri[10]);
                __m128 c0 = _mm_loadu_ps(corners + 4 * tri[2]), c1 = _mm_loadu_ps(corners + 4 * tri[5]),
                       c2 = _mm_loadu_ps(corners + 4 * tri[8]), c3 = _mm_loadu_ps(corners + 4 * tri[11]);
                _MM_TRANSPOSE4_PS(a0, a1, a2, a3);  // a0: x, a1: y, a2: depth
                _MM_TRANSPOSE4_PS(b0, b1, b2, b3);
                _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
                auto all = [](__m128 p, __m128 q, __m128 r) { return _mm_and_ps(_mm_and_ps(p, q), r); };
                const __m128 off = _mm_or_ps(
                    _mm_or_ps(all(_mm_cmplt_ps(a0, left), _mm_cmplt_ps(b0, left), _mm_cmplt_ps(c0, left)),
                              all(_mm_cmpgt_ps(a0, right), _mm_cmpgt_ps(b0, right), _mm_cmpgt_ps(c0, right))),
                    _mm_or_ps(all(_mm_cmplt_ps(a1, top), _mm_cmplt_ps(b1, top), _mm_cmplt_ps(c1, top)),
                              all(_mm_cmpgt_ps(a1, bottom), _mm_cmpgt_ps(b1, bottom), _mm_cmpgt_ps(c1, bottom))));
                const __m128 area = _mm_sub_ps(_mm_mul_ps(_mm_sub_ps(b0, a0), _mm_sub_ps(c1, a1)),
                                               _mm_mul_ps(_mm_sub_ps(c0, a0), _mm_sub_ps(b1, a1)));
                const __m128 front = _mm_cmpgt_ps(area, zero);
                const __m128 beyond = _mm_cmpgt_ps(_mm_min_ps(_mm_min_ps(a2, b2), c2), farPlane);
                const __m128 finite = _mm_cmplt_ps(_mm_and_ps(area, magnitude), infinity);
                __m128 keep = _mm_and_ps(_mm_cmpneq_ps(area, zero), finite);
                keep = _mm_andnot_ps(_mm_or_ps(off, beyond), keep);
                keep = _mm_and_ps(keep, _mm_or_ps(front, keepBack));
                const __m128 back = _mm_andnot_ps(front, _mm_castsi128_ps(_mm_set1_epi32(-1)));
                keep = _mm_and_ps(keep, _mm_or_ps(back, keepFront));
                _mm_store_ps(depth4, _mm_div_ps(_mm_add_ps(_mm_add_ps(a2, b2), c2), three));
                const int mask = _mm_movemask_ps(keep);
                if (mask == 0) continue;  // four back faces: half of a closed mesh comes in runs of them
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
        for (; t < triangles; ++t) {
            const int ia = index[3 * t], ib = index[3 * t + 1], ic = index[3 * t + 2];
            const float za = pz[ia], zb = pz[ib], zc = pz[ic];
            const float ax = sx[ia], ay = sy[ia], bx = sx[ib], by = sy[ib], cx = sx[ic], cy = sy[ic];
            const bool off = ((ax < x0) & (bx < x0) & (cx < x0)) | ((ax > x1) & (bx > x1) & (cx > x1)) |
                             ((ay < y0) & (by < y0) & (cy < y0)) | ((ay > y1) & (by > y1) & (cy > y1));
            // As Kept: front faces wind anticlockwise with y down.
            const float area = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
            const bool front = area > 0;
            const bool keep = !(std::min({za, zb, zc}) > farZ) & !off & (area != 0.0f) & std::isfinite(area) &
                              !(dropBack & !front) & !(dropFront & front);
            kept[n] = static_cast<uint32_t>(t);
            keptDepth[n] = (za + zb + zc) / 3.0f;
            used[ia] |= keep;
            used[ib] |= keep;
            used[ic] |= keep;
            n += keep;
        }
        Color32* lit = va.colors.data();
        size_t i = 0;
#if defined(__SSE2__)
        // Vertices are lit four at a time, cheaper than lighting the used ones one by one; four
        // that no kept triangle uses (the far side of a ball) are passed over. Only the used
        // ones are copied out.
        {
            const __m128 zero = _mm_setzero_ps();
            const __m128 cr = _mm_set1_ps(s.color.r), cg = _mm_set1_ps(s.color.g), cb = _mm_set1_ps(s.color.b),
                         ca = _mm_set1_ps(s.color.a);
            const __m128 er = _mm_set1_ps(s.emission.r), eg = _mm_set1_ps(s.emission.g),
                         eb = _mm_set1_ps(s.emission.b);
            const __m128 lx = _mm_set1_ps(light_.direction.x), ly = _mm_set1_ps(light_.direction.y),
                         lz = _mm_set1_ps(light_.direction.z);
            const __m128 intensity = _mm_set1_ps(light_.intensity), ambient = _mm_set1_ps(light_.ambient);
            const __m128 lr = _mm_set1_ps(light_.color.r), lg = _mm_set1_ps(light_.color.g),
                         lb = _mm_set1_ps(light_.color.b);
            const float* nf = arrays + 3 * count;
            const float* cf = arrays + 6 * count;
            for (; i + 4 <= count; i += 4) {
                uint32_t anyUsed;
                std::memcpy(&anyUsed, used + i, sizeof anyUsed);
                if (anyUsed == 0) continue;
                __m128 nx = zero, ny = zero, nz = _mm_set1_ps(-1.0f);
                if (hasNormals) {
                    const __m128 x = _mm_loadu_ps(nf + i), y = _mm_loadu_ps(nf + count + i),
                                 z = _mm_loadu_ps(nf + 2 * count + i);
                    auto row = [&](const float* r) {
                        return _mm_add_ps(
                            _mm_add_ps(_mm_mul_ps(_mm_set1_ps(r[0]), x), _mm_mul_ps(_mm_set1_ps(r[1]), y)),
                            _mm_mul_ps(_mm_set1_ps(r[2]), z));
                    };
                    const __m128 tx = row(nm[0]), ty = row(nm[1]), tz = row(nm[2]);
                    const __m128 len = _mm_sqrt_ps(
                        _mm_add_ps(_mm_add_ps(_mm_mul_ps(tx, tx), _mm_mul_ps(ty, ty)), _mm_mul_ps(tz, tz)));
                    const __m128 some = _mm_cmpgt_ps(len, _mm_set1_ps(1e-5f));
                    const __m128 inverse = _mm_div_ps(_mm_set1_ps(1.0f), len);
                    nx = _mm_and_ps(some, _mm_mul_ps(tx, inverse));
                    ny = _mm_and_ps(some, _mm_mul_ps(ty, inverse));
                    nz = _mm_and_ps(some, _mm_mul_ps(tz, inverse));
                }
                __m128 vr = _mm_set1_ps(1.0f), vg = vr, vb = vr, vaa = vr;
                if (hasColors) {
                    vr = _mm_loadu_ps(cf + i);
                    vg = _mm_loadu_ps(cf + count + i);
                    vb = _mm_loadu_ps(cf + 2 * count + i);
                    vaa = _mm_loadu_ps(cf + 3 * count + i);
                }
                __m128 r = _mm_mul_ps(cr, vr), g = _mm_mul_ps(cg, vg), b = _mm_mul_ps(cb, vb);
                const __m128 a = _mm_mul_ps(ca, vaa);
                if (s.lit) {
                    const __m128 dot =
                        _mm_add_ps(_mm_add_ps(_mm_mul_ps(nx, lx), _mm_mul_ps(ny, ly)), _mm_mul_ps(nz, lz));
                    const __m128 diffuse = _mm_mul_ps(_mm_max_ps(_mm_xor_ps(dot, _mm_set1_ps(-0.0f)), zero), intensity);
                    r = _mm_mul_ps(r, _mm_add_ps(ambient, _mm_mul_ps(diffuse, lr)));
                    g = _mm_mul_ps(g, _mm_add_ps(ambient, _mm_mul_ps(diffuse, lg)));
                    b = _mm_mul_ps(b, _mm_add_ps(ambient, _mm_mul_ps(diffuse, lb)));
                }
                r = _mm_add_ps(r, er);
                g = _mm_add_ps(g, eg);
                b = _mm_add_ps(b, eb);
                // Colour32 is r, g, b, a in memory: little-endian words.
                const __m128i packed =
                    _mm_or_si128(_mm_or_si128(Bytes(r), _mm_slli_epi32(Bytes(g), 8)),
                                 _mm_or_si128(_mm_slli_epi32(Bytes(b), 16), _mm_slli_epi32(Bytes(a), 24)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(lit + i), packed);
            }
        }
#endif
        // The last few as the four-at-a-time loop does them (one division per normal).
        for (; i < count; ++i) {
            Vector3 n{0, 0, -1};
            if (hasNormals) {
                const Vector3& v = normals[i];
                Vector3 t{nm[0][0] * v.x + nm[0][1] * v.y + nm[0][2] * v.z,
                          nm[1][0] * v.x + nm[1][1] * v.y + nm[1][2] * v.z,
                          nm[2][0] * v.x + nm[2][1] * v.y + nm[2][2] * v.z};
                const float len = std::sqrt(t.x * t.x + t.y * t.y + t.z * t.z);
                const float inverse = 1.0f / len;
                n = len > 1e-5f ? Vector3{t.x * inverse, t.y * inverse, t.z * inverse} : Vector3::zero();
            }
            lit[i] = ToBytesClamped(Shade(s, n, hasColors ? colors[i] : Color::white()));
        }
        for (i = 0; i < count; ++i) {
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

void CameraPass::AddQuads(const std::vector<WorldQuad>& quads, const Material* material, int sortingOrder) {
    if (quads.empty()) return;
    Surface s = QuadSurfaceOf(material);
    if (!material) {
        s.blend = BlendMode::Alpha;
        s.queue = 3000;
    }
    s.lit = false;
    if (!s.texture) s.texture = DefaultParticleTexture();
    static const Vector2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    static const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    GeometryRun& run = TransientRun();
    StartRun(run, s, sortingOrder);
    run.submitted = static_cast<int>(quads.size()) * 2;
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
        if (!OffScreen(p[0], p[3], p[2])) AddScreenTriangle(p[0], p[3], p[2], depth, s, false);
        if (!OffScreen(p[0], p[2], p[1])) AddScreenTriangle(p[0], p[2], p[1], depth, s, false);
    }
    current_ = nullptr;
    Use(run, nullptr);
}

bool CameraPass::NeedsSplit(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, float zMin,
                            float zMax, const Surface& s) const {
    // Opaque geometry is resolved by depth, and a triangle of one depth sorts the same whole.
    if (s.blend == BlendMode::Opaque || zMax - zMin <= kSplitDepthRatio * zMax) return false;
    float area = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    return area > kMaxTriangleArea;
}

void CameraPass::AddViewTriangle(const ViewVertex& a, const ViewVertex& b, const ViewVertex& c, const Surface& s,
                                 bool cull, int depth) {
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
            auto mid = [](const ViewVertex& p, const ViewVertex& q) {
                ViewVertex m;
                m.p = (p.p + q.p) * 0.5f;
                m.color = Color{(p.color.r + q.color.r) * 0.5f, (p.color.g + q.color.g) * 0.5f,
                                (p.color.b + q.color.b) * 0.5f, (p.color.a + q.color.a) * 0.5f};
                m.uv = (p.uv + q.uv) * 0.5f;
                return m;
            };
            ViewVertex ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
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
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        const ViewVertex& p = *in[i];
        const ViewVertex& q = *in[(i + 1) % 3];
        bool pIn = p.p.z >= near_, qIn = q.p.z >= near_;
        if (pIn) poly[n++] = p;
        if (pIn != qIn) {
            float t = (near_ - p.p.z) / (q.p.z - p.p.z);
            ViewVertex m;
            m.p = Vector3::LerpUnclamped(p.p, q.p, t);
            m.color = Color{p.color.r + (q.color.r - p.color.r) * t, p.color.g + (q.color.g - p.color.g) * t,
                            p.color.b + (q.color.b - p.color.b) * t, p.color.a + (q.color.a - p.color.a) * t};
            m.uv = p.uv + (q.uv - p.uv) * t;
            poly[n++] = m;
        }
    }
    if (n >= 3) Emit(poly, n, s, cull);
}

ScreenVertex CameraPass::Project(const ViewVertex& v) const {
    ScreenVertex out;
    ProjectPosition(v, out);
    out.color = ToBytesClamped(v.color);
    return out;
}

void CameraPass::AddScreenTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                                   float viewDepth, const Surface& s, bool cull) {
    if (Kept(a, b, c, s, cull)) Append(a, b, c, viewDepth, s.blend != BlendMode::Opaque);
}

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
        AddScreenTriangle(sv[0], sv[i], sv[i + 1], (poly[0].p.z + poly[i].p.z + poly[i + 1].p.z) / 3.0f, s, false);
    }
}

void CameraPass::Flush(RenderBackend& backend, RenderStats& stats) { Flush(backend, stats, viewport_); }

void CameraPass::Flush(RenderBackend& backend, RenderStats& stats, const RectInt& clip) {
    // The same fillings in the same order as last frame make the same batches.
    if (!haveLast_ || stamps_ != lastStamps_) SortAndBatch();
    stats.trianglesSubmitted += submitted_;
    stats.trianglesDrawn += drawn_;
    stats.meshesReused += reused_;
    stats.meshesRebuilt += rebuilt_;
    for (size_t b = 0; b < batchCount_; ++b) {
        const Batch& batch = batches_[b];
        const DepthTest depth = batch.blend == BlendMode::Opaque ? DepthTest::TestAndWrite : DepthTest::Test;
        if (clip == viewport_) backend.DrawTriangles(batch.vertices, batch.texture, batch.blend, viewport_, depth);
        else backend.DrawTrianglesIn(batch.vertices, batch.texture, batch.blend, viewport_, clip, depth);
        ++stats.drawCalls;
    }
    std::swap(stamps_, lastStamps_);
    haveLast_ = true;
    Release();
}

void CameraPass::SortAndBatch() {
    size_t n = 0;
    for (const GeometryRun* run : runs_) n += run->depthKeys.size();
    drawn_ = static_cast<int>(n);
    batchCount_ = 0;
    if (n == 0) return;

    // Drawing goes by queue, then order. Within a (queue, order) group, opaque meshes go a batch
    // per texture and blend, the batches front to back by their nearest triangle, each mesh's
    // triangles as it made them (the depth buffer resolves what hides what; near first lets
    // hidden pixels fail early). Blended triangles sort far to near one by one, ties kept in
    // the order added; the triangles of runs that sort as they did in an earlier frame keep
    // their sorted order from frame to frame while the same layouts come in the same order,
    // and only the others are sorted, then merged with them.
    groups_.clear();
    for (const GeometryRun* run : runs_)
        if (!run->depthKeys.empty()) groups_.emplace_back(run->queue, run->order);
    std::sort(groups_.begin(), groups_.end());
    groups_.erase(std::unique(groups_.begin(), groups_.end()), groups_.end());
    segments_.clear();
    styles_.clear();
    auto styleOf = [&](const GeometryRun& run) {
        // Triangles sharing a texture and blend share a style number, compared when batching.
        uint32_t style = 0;
        while (style < styles_.size() && (styles_[style].first != run.texture || styles_[style].second != run.blend))
            ++style;
        if (style == styles_.size()) styles_.emplace_back(run.texture, run.blend);
        return style;
    };
    // Triangles next to each other in memory and in drawing order, of one style, go as one.
    auto add = [&](const ScreenVertex* vertices, uint32_t count, uint32_t style, uint32_t kept) {
        if (!segments_.empty()) {
            Segment& last = segments_.back();
            if (last.style == style && last.kept == kept && last.vertices + 3 * static_cast<size_t>(last.count) == vertices) {
                last.count += count;
                return;
            }
        }
        segments_.push_back({vertices, count, style, kept});
    };
    for (const auto& group : groups_) {
        const bool opaque = group.first % 2 == 0;
        if (opaque) {
            // One batch per texture and blend, front to back by their nearest meshes (the
            // background, far behind everything, last; ties in the order added). Within a batch
            // the depth buffer sorts things out, so its meshes go in the order they were added:
            // the same from frame to frame, with the stage's still parts (made first) ahead of
            // what moves and comes and goes, so a batch is mostly in place from the last frame
            // and little is copied.
            opaqueRuns_.clear();
            meshStyles_.clear();
            styleOrder_.clear();
            for (GeometryRun* run : runs_) {
                if (run->depthKeys.empty() || run->queue != group.first || run->order != group.second) continue;
                if (run->nearestOf != run->buildStamp) {
                    run->nearestKey = *std::min_element(run->depthKeys.begin(), run->depthKeys.end());
                    run->nearestOf = run->buildStamp;
                }
                const uint32_t style = styleOf(*run);
                const uint64_t key = (static_cast<uint64_t>(run->nearestKey) << 32) | opaqueRuns_.size();
                opaqueRuns_.push_back(run);
                meshStyles_.push_back(style);
                auto known = std::find_if(styleOrder_.begin(), styleOrder_.end(),
                                          [&](uint64_t k) { return meshStyles_[k & 0xFFFFFFFFu] == style; });
                if (known == styleOrder_.end()) styleOrder_.push_back(key);
                else *known = std::min(*known, key);
            }
            std::sort(styleOrder_.begin(), styleOrder_.end());
            for (uint64_t nearest : styleOrder_) {
                const uint32_t style = meshStyles_[nearest & 0xFFFFFFFFu];
                for (size_t k = 0; k < opaqueRuns_.size(); ++k) {
                    if (meshStyles_[k] != style) continue;
                    const GeometryRun* run = opaqueRuns_[k];
                    add(run->vertices.data(), static_cast<uint32_t>(run->depthKeys.size()), style,
                        run->buildStamp < frameStamp_ ? 1u : 0u);
                }
            }
            continue;
        }
        stillRuns_.clear();
        signature_.clear();
        items_.clear();
        fresh_.clear();
        uint32_t place = 0;
        for (const GeometryRun* run : runs_) {
            if (run->depthKeys.empty() || run->queue != group.first || run->order != group.second) continue;
            ++place;
            uint32_t style = styleOf(*run);
            if (run->layoutStamp < frameStamp_) {
                // Sorting as it did in an earlier frame: filled then, or since to the same keys.
                stillRuns_.push_back({run, place, style, run->buildStamp < frameStamp_ ? 1u : 0u});
                signature_.push_back(run->layoutStamp);
                continue;
            }
            const ScreenVertex* v = run->vertices.data();
            for (uint32_t key : run->depthKeys) {
                items_.push_back((static_cast<uint64_t>(key) << 32) | fresh_.size());
                fresh_.push_back({v, style, place});
                v += 3;
            }
        }
        StillOrder& still = StillOrderFor(group);
        if (still.signature != signature_) {
            still.signature = signature_;
            still.items.clear();
            sortKeys_.clear();
            for (uint32_t r = 0; r < stillRuns_.size(); ++r) {
                const auto& keys = stillRuns_[r].run->depthKeys;
                for (uint32_t k = 0; k < keys.size(); ++k) {
                    sortKeys_.push_back((static_cast<uint64_t>(keys[k]) << 32) | still.items.size());
                    still.items.push_back({keys[k], r, k});
                }
            }
            SortByDepth(sortKeys_.data(), sortKeys_.size());
            stillLayout_.swap(still.items);
            still.items.resize(sortKeys_.size());
            for (size_t i = 0; i < sortKeys_.size(); ++i) still.items[i] = stillLayout_[sortKeys_[i] & 0xFFFFFFFFu];
        }
        SortByDepth(items_.data(), items_.size());

        // Merged by depth; at equal depths the run added first comes first.
        const StillItem* a = still.items.data();
        const StillItem* aEnd = a + still.items.size();
        const uint64_t* b = items_.data();
        const uint64_t* bEnd = b + items_.size();
        auto takeStill = [&] {
            const StillRun& r = stillRuns_[a->run];
            add(r.run->vertices.data() + 3 * static_cast<size_t>(a->local), 1, r.style, r.kept);
            ++a;
        };
        while (a != aEnd && b != bEnd) {
            const FreshTriangle& f = fresh_[*b & 0xFFFFFFFFu];
            const uint32_t key = static_cast<uint32_t>(*b >> 32);
            if (a->key < key || (a->key == key && stillRuns_[a->run].place < f.place)) {
                takeStill();
            } else {
                add(f.vertices, 1, f.style, 0);
                ++b;
            }
        }
        while (a != aEnd) takeStill();
        for (; b != bEnd; ++b) {
            const FreshTriangle& f = fresh_[*b & 0xFFFFFFFFu];
            add(f.vertices, 1, f.style, 0);
        }
    }
    // Orders of groups this frame did not draw go.
    stillOrders_.erase(std::remove_if(stillOrders_.begin(), stillOrders_.end(),
                                      [&](const StillOrder& o) { return o.frame != frameStamp_; }),
                       stillOrders_.end());

    // Segments sharing a texture and blend become one batch each. A batch copies only what is
    // not already in place: a segment is, when the batch held the very same one (same
    // triangles, from a run not refilled since) at the same place last frame.
    const size_t count = segments_.size();
    size_t i = 0;
    while (i < count) {
        const uint32_t style = segments_[i].style;
        size_t end = i + 1, triangles = segments_[i].count;
        while (end < count && segments_[end].style == style) triangles += segments_[end++].count;
        const size_t b = batchCount_;
        if (batchCount_ == batches_.size()) batches_.emplace_back();
        Batch& batch = batches_[batchCount_++];
        batch.texture = styles_[style].first;
        batch.blend = styles_[style].second;
        const Segment* held = nullptr;
        size_t heldCount = 0;
        if (b < lastRanges_.size()) {
            auto [from, to] = lastRanges_[b];
            held = lastSegments_.data() + from;
            heldCount = to - from;
            lastRanges_[b] = {i, end};
        } else {
            lastRanges_.emplace_back(i, end);
        }
        batch.vertices.resize(triangles * 3);
        ScreenVertex* out = batch.vertices.data();
        bool inPlace = held != nullptr;  // every segment so far where last frame's was
        for (size_t k = 0; i < end; ++i, ++k) {
            const Segment& now = segments_[i];
            inPlace = inPlace && k < heldCount && held[k].count == now.count;
            if (!(inPlace && now.kept && held[k].vertices == now.vertices))
                std::copy_n(now.vertices, 3 * static_cast<size_t>(now.count), out);
            out += 3 * static_cast<size_t>(now.count);
        }
    }
    lastRanges_.resize(batchCount_);
    std::swap(segments_, lastSegments_);
}

CameraPass::StillOrder& CameraPass::StillOrderFor(std::pair<int, int> group) {
    for (auto& order : stillOrders_) {
        if (order.group != group) continue;
        order.frame = frameStamp_;
        return order;
    }
    stillOrders_.push_back({group, frameStamp_, {}, {}});
    // A first signature no frame can have, so the order is built on first use.
    stillOrders_.back().signature.push_back(0);
    return stillOrders_.back();
}

void CameraPass::SortByDepth(uint64_t* items, size_t n) {
    // Least significant byte of the depth key first, each pass stable, so triangles of one
    // depth keep the order they were added in; bytes every key shares are skipped, and a group
    // already in order is left.
    if (n < 2) return;
    bool ordered = true;
    for (size_t i = 1; i < n && ordered; ++i) ordered = (items[i - 1] >> 32) <= (items[i] >> 32);
    if (ordered) return;
    std::array<std::array<uint32_t, 256>, 4> counts{};
    for (size_t i = 0; i < n; ++i) {
        uint64_t key = items[i];
        ++counts[0][(key >> 32) & 0xFF];
        ++counts[1][(key >> 40) & 0xFF];
        ++counts[2][(key >> 48) & 0xFF];
        ++counts[3][key >> 56];
    }
    sorted_.resize(std::max(sorted_.size(), n));
    uint64_t* from = items;
    uint64_t* to = sorted_.data();
    for (int d = 0; d < 4; ++d) {
        auto& count = counts[d];
        int shift = 32 + 8 * d;
        if (count[(from[0] >> shift) & 0xFF] == n) continue;
        uint32_t offset = 0;
        for (auto& c : count) {
            uint32_t here = c;
            c = offset;
            offset += here;
        }
        for (size_t i = 0; i < n; ++i) to[count[(from[i] >> shift) & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    if (from != items) std::copy(from, from + n, items);
}

}  // namespace engine
