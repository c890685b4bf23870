#include "engine/render/CameraPass.h"

#include <algorithm>
#include <cmath>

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

const Texture* DefaultParticleTexture() {
    // Made once and never changed, shared by every particle material without a texture.
    static const std::shared_ptr<Texture2D> texture = Texture2D::RadialFalloff(32);
    return texture.get();
}

}  // namespace

CameraPass::CameraPass(const Camera& camera, const RectInt& viewport, const LightSetup& light)
    : view_(camera.worldToCameraMatrix()),
      viewport_(viewport),
      light_(light),
      orthographic_(camera.orthographic()),
      near_(camera.nearClipPlane()),
      far_(camera.farClipPlane()) {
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

void CameraPass::AddMesh(const Mesh& mesh, int subMesh, const Matrix4x4& localToWorld, const Material* material,
                         int sortingOrder) {
    const auto& indices = mesh.GetTriangles(subMesh);
    if (indices.empty()) return;
    Matrix4x4 toView = view_ * localToWorld;
    submitted_ += static_cast<int>(indices.size() / 3);
    // A mesh wholly outside the view (a line fallen far out of the world) costs eight points.
    if (OutsideView(mesh.bounds(), toView)) return;
    Surface s = SurfaceOf(material);
    const auto& verts = mesh.vertices();
    const auto& normals = mesh.normals();
    const auto& uvs = mesh.uv();
    const auto& colors = mesh.colors();
    bool hasNormals = normals.size() == verts.size();
    bool hasUv = uvs.size() == verts.size();
    bool hasColors = colors.size() == verts.size();
    if (!hasUv) s.texture = nullptr;

    // Each vertex is lit and projected once, however many triangles share it.
    Matrix4x4 normalMatrix = hasNormals ? localToWorld.inverse().transpose() : Matrix4x4::identity();
    scratch_.resize(verts.size());
    projected_.resize(verts.size());
    for (size_t i = 0; i < verts.size(); ++i) {
        ViewVertex& out = scratch_[i];
        out.p = toView.MultiplyPoint3x4(verts[i]);
        Vector3 n = hasNormals ? normalMatrix.MultiplyVector(normals[i]).normalized() : Vector3{0, 0, -1};
        out.color = Shade(s, n, hasColors ? colors[i] : Color::white());
        out.uv = hasUv ? uvs[i] : Vector2{};
        if (out.p.z >= near_) projected_[i] = Project(out);
    }
    // Without normals the light cannot know the facing; shade each face from its own plane.
    bool faceShade = !hasNormals && s.lit;
    bool cull = s.cull != 0;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        int ia = indices[t], ib = indices[t + 1], ic = indices[t + 2];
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
            AddViewTriangle(fa, fb, fc, s, sortingOrder, cull);
            continue;
        }
        float zMin = std::min({a.p.z, b.p.z, c.p.z}), zMax = std::max({a.p.z, b.p.z, c.p.z});
        if (zMax < near_ || zMin > far_) continue;
        if (zMin < near_) {
            AddViewTriangle(a, b, c, s, sortingOrder, cull);
            continue;
        }
        const ScreenVertex &pa = projected_[ia], &pb = projected_[ib], &pc = projected_[ic];
        if (OffScreen(pa, pb, pc)) continue;
        if (NeedsSplit(pa, pb, pc, zMin, zMax, s)) {
            AddViewTriangle(a, b, c, s, sortingOrder, cull);
            continue;
        }
        AddScreenTriangle(pa, pb, pc, (a.p.z + b.p.z + c.p.z) / 3.0f, s, sortingOrder, cull);
    }
}

void CameraPass::AddQuads(const std::vector<WorldQuad>& quads, const Material* material, int sortingOrder) {
    Surface s = SurfaceOf(material);
    if (!material) {
        s.blend = BlendMode::Alpha;
        s.queue = 3000;
    }
    s.lit = false;
    if (!s.texture) s.texture = DefaultParticleTexture();
    static const Vector2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    static const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& q : quads) {
        Vector3 c = view_.MultiplyPoint3x4(q.center);
        float ca = std::cos(q.rotationDeg * Mathf::Deg2Rad), sa = std::sin(q.rotationDeg * Mathf::Deg2Rad);
        Color color = Shade(s, {0, 0, -1}, q.color);
        ViewVertex v[4];
        for (int i = 0; i < 4; ++i) {
            float x = corners[i].x * q.size, y = corners[i].y * q.size;
            v[i].p = {c.x + x * ca - y * sa, c.y + x * sa + y * ca, c.z};
            v[i].color = color;
            v[i].uv = uv[i];
        }
        submitted_ += 2;
        // Particles face the camera: one depth across each, so they are never split.
        AddViewTriangle(v[0], v[3], v[2], s, sortingOrder, false);
        AddViewTriangle(v[0], v[2], v[1], s, sortingOrder, false);
    }
}

bool CameraPass::OffScreen(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) const {
    float x0 = static_cast<float>(viewport_.x), x1 = static_cast<float>(viewport_.x + viewport_.width);
    float y0 = static_cast<float>(viewport_.y), y1 = static_cast<float>(viewport_.y + viewport_.height);
    return (a.x < x0 && b.x < x0 && c.x < x0) || (a.x > x1 && b.x > x1 && c.x > x1) ||
           (a.y < y0 && b.y < y0 && c.y < y0) || (a.y > y1 && b.y > y1 && c.y > y1);
}

bool CameraPass::NeedsSplit(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, float zMin,
                            float zMax, const Surface& s) const {
    // Opaque geometry is resolved by depth, and a triangle of one depth sorts the same whole.
    if (s.blend == BlendMode::Opaque || zMax - zMin <= kSplitDepthRatio * zMax) return false;
    float area = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    return area > kMaxTriangleArea;
}

void CameraPass::AddViewTriangle(const ViewVertex& a, const ViewVertex& b, const ViewVertex& c, const Surface& s,
                                 int order, bool cull, int depth) {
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
            AddViewTriangle(a, ab, ca, s, order, cull, depth + 1);
            AddViewTriangle(ab, b, bc, s, order, cull, depth + 1);
            AddViewTriangle(ca, bc, c, s, order, cull, depth + 1);
            AddViewTriangle(ab, bc, ca, s, order, cull, depth + 1);
            return;
        }
        AddScreenTriangle(pa, pb, pc, (a.p.z + b.p.z + c.p.z) / 3.0f, s, order, cull);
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
    if (n >= 3) Emit(poly, n, s, order, cull);
}

ScreenVertex CameraPass::Project(const ViewVertex& v) const {
    float nx, ny, depth;
    if (orthographic_) {
        nx = v.p.x * scaleX_;
        ny = v.p.y * scaleY_;
        depth = (v.p.z - near_) / (far_ - near_);
    } else {
        float inv = 1.0f / v.p.z;
        nx = v.p.x * scaleX_ * inv;
        ny = v.p.y * scaleY_ * inv;
        // 1/z is what stays linear across the screen under perspective.
        depth = (1.0f / near_ - inv) / (1.0f / near_ - 1.0f / far_);
    }
    ScreenVertex out;
    out.x = viewport_.x + (nx + 1.0f) * 0.5f * viewport_.width;
    out.y = viewport_.y + (1.0f - ny) * 0.5f * viewport_.height;
    out.color = ToBytesClamped(v.color);
    out.u = v.uv.x;
    out.v = 1.0f - v.uv.y;
    out.z = depth;
    out.w = orthographic_ ? 1.0f : v.p.z;
    return out;
}

void CameraPass::AddScreenTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                                   float viewDepth, const Surface& s, int order, bool cull) {
    // Front faces wind clockwise on screen with y up, which is anticlockwise with y down.
    float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (area == 0.0f || !std::isfinite(area)) return;
    if (cull) {
        bool front = area > 0;
        if (s.cull == static_cast<int>(CullMode::Back) && !front) return;
        if (s.cull == static_cast<int>(CullMode::Front) && front) return;
    }
    bool blended = s.blend != BlendMode::Opaque;
    // Opaque: near first, so hidden pixels fail the depth test early. Blended: far first.
    keys_.push_back({s.queue * 2 + (blended ? 1 : 0), order, blended ? -viewDepth : viewDepth,
                     static_cast<uint32_t>(triangles_.size())});
    triangles_.push_back({{a, b, c}, s.texture, s.blend});
}

void CameraPass::Emit(const ViewVertex* poly, int count, const Surface& s, int order, bool cull) {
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
        AddScreenTriangle(sv[0], sv[i], sv[i + 1], (poly[0].p.z + poly[i].p.z + poly[i + 1].p.z) / 3.0f, s, order,
                          false);
    }
}

void CameraPass::Flush(RenderBackend& backend, RenderStats& stats) {
    // The index breaks ties, so triangles at one depth keep the order they were added in.
    std::sort(keys_.begin(), keys_.end(), [](const SortKey& a, const SortKey& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.index < b.index;
    });
    stats.trianglesSubmitted += submitted_;
    stats.trianglesDrawn += static_cast<int>(triangles_.size());
    batch_.reserve(std::min<size_t>(triangles_.size() * 3, 65536));
    size_t i = 0;
    while (i < keys_.size()) {
        const Triangle& first = triangles_[keys_[i].index];
        const Texture* texture = first.texture;
        BlendMode blend = first.blend;
        batch_.clear();
        for (; i < keys_.size(); ++i) {
            const Triangle& t = triangles_[keys_[i].index];
            if (t.texture != texture || t.blend != blend) break;
            batch_.insert(batch_.end(), t.v, t.v + 3);
        }
        backend.DrawTriangles(batch_, texture, blend, viewport_,
                              blend == BlendMode::Opaque ? DepthTest::TestAndWrite : DepthTest::Test);
        ++stats.drawCalls;
    }
    triangles_.clear();
    keys_.clear();
    submitted_ = 0;
}

}  // namespace engine
