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

Color32 ToBytesClamped(Color c) {
    return Color{Mathf::Clamp01(c.r), Mathf::Clamp01(c.g), Mathf::Clamp01(c.b), Mathf::Clamp01(c.a)}.ToBytes();
}

// Triangles larger than this on screen (pixels) are split in four, at most kMaxSplits times.
constexpr float kMaxTriangleArea = 1500.0f;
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

void CameraPass::AddMesh(const Mesh& mesh, int subMesh, const Matrix4x4& localToWorld, const Material* material,
                         int sortingOrder) {
    const auto& indices = mesh.GetTriangles(subMesh);
    if (indices.empty()) return;
    Surface s = SurfaceOf(material);
    const auto& verts = mesh.vertices();
    const auto& normals = mesh.normals();
    const auto& uvs = mesh.uv();
    const auto& colors = mesh.colors();
    bool hasNormals = normals.size() == verts.size();
    bool hasUv = uvs.size() == verts.size();
    bool hasColors = colors.size() == verts.size();
    if (!hasUv) s.texture = nullptr;

    Matrix4x4 toView = view_ * localToWorld;
    Matrix4x4 normalMatrix = localToWorld.inverse().transpose();
    scratch_.resize(verts.size());
    for (size_t i = 0; i < verts.size(); ++i) {
        ViewVertex& out = scratch_[i];
        out.p = toView.MultiplyPoint3x4(verts[i]);
        Vector3 n = hasNormals ? normalMatrix.MultiplyVector(normals[i]).normalized() : Vector3{0, 0, -1};
        out.color = Shade(s, n, hasColors ? colors[i] : Color::white());
        out.uv = hasUv ? uvs[i] : Vector2{};
    }
    // Without normals the light cannot know the facing; shade each face from its own plane.
    bool faceShade = !hasNormals && s.lit;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        ViewVertex a = scratch_[indices[t]], b = scratch_[indices[t + 1]], c = scratch_[indices[t + 2]];
        if (faceShade) {
            Vector3 wa = localToWorld.MultiplyPoint3x4(verts[indices[t]]);
            Vector3 wb = localToWorld.MultiplyPoint3x4(verts[indices[t + 1]]);
            Vector3 wc = localToWorld.MultiplyPoint3x4(verts[indices[t + 2]]);
            Vector3 n = Vector3::Cross(wb - wa, wc - wa).normalized();
            a.color = Shade(s, n, hasColors ? colors[indices[t]] : Color::white());
            b.color = Shade(s, n, hasColors ? colors[indices[t + 1]] : Color::white());
            c.color = Shade(s, n, hasColors ? colors[indices[t + 2]] : Color::white());
        }
        ++submitted_;
        AddViewTriangle(a, b, c, s, sortingOrder, s.cull != 0);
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
        AddViewTriangle(v[0], v[3], v[2], s, sortingOrder, false);
        AddViewTriangle(v[0], v[2], v[1], s, sortingOrder, false);
    }
}

float CameraPass::ScreenArea(const ViewVertex& a, const ViewVertex& b, const ViewVertex& c) const {
    ScreenVertex p = Project(a), q = Project(b), r = Project(c);
    return std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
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
    if (behind == 0 && depth < kMaxSplits && ScreenArea(a, b, c) > kMaxTriangleArea) {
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
    if (behind == 0) {
        ViewVertex poly[3] = {a, b, c};
        Emit(poly, 3, s, order, cull);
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
    float nx, ny;
    if (orthographic_) {
        nx = v.p.x * scaleX_;
        ny = v.p.y * scaleY_;
    } else {
        nx = v.p.x * scaleX_ / v.p.z;
        ny = v.p.y * scaleY_ / v.p.z;
    }
    ScreenVertex out;
    out.x = viewport_.x + (nx + 1.0f) * 0.5f * viewport_.width;
    out.y = viewport_.y + (1.0f - ny) * 0.5f * viewport_.height;
    out.color = ToBytesClamped(v.color);
    out.u = v.uv.x;
    out.v = 1.0f - v.uv.y;
    return out;
}

void CameraPass::Emit(const ViewVertex* poly, int count, const Surface& s, int order, bool cull) {
    ScreenVertex sv[4];
    for (int i = 0; i < count; ++i) sv[i] = Project(poly[i]);
    // Front faces wind clockwise on screen with y up, which is anticlockwise with y down.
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
    float x0 = static_cast<float>(viewport_.x), x1 = static_cast<float>(viewport_.x + viewport_.width);
    float y0 = static_cast<float>(viewport_.y), y1 = static_cast<float>(viewport_.y + viewport_.height);
    for (int i = 1; i + 1 < count; ++i) {
        const ScreenVertex* t[3] = {&sv[0], &sv[i], &sv[i + 1]};
        if ((t[0]->x < x0 && t[1]->x < x0 && t[2]->x < x0) || (t[0]->x > x1 && t[1]->x > x1 && t[2]->x > x1) ||
            (t[0]->y < y0 && t[1]->y < y0 && t[2]->y < y0) || (t[0]->y > y1 && t[1]->y > y1 && t[2]->y > y1))
            continue;
        Triangle tri;
        tri.v[0] = *t[0];
        tri.v[1] = *t[1];
        tri.v[2] = *t[2];
        tri.depth = (poly[0].p.z + poly[i].p.z + poly[i + 1].p.z) / 3.0f;
        tri.queue = s.queue;
        tri.order = order;
        tri.sequence = sequence_++;
        tri.texture = s.texture;
        tri.blend = s.blend;
        triangles_.push_back(tri);
    }
}

void CameraPass::Flush(RenderBackend& backend, RenderStats& stats) {
    std::sort(triangles_.begin(), triangles_.end(), [](const Triangle& a, const Triangle& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.sequence < b.sequence;
    });
    stats.trianglesSubmitted += submitted_;
    stats.trianglesDrawn += static_cast<int>(triangles_.size());
    std::vector<ScreenVertex> batch;
    batch.reserve(std::min<size_t>(triangles_.size() * 3, 65536));
    size_t i = 0;
    while (i < triangles_.size()) {
        const Texture* texture = triangles_[i].texture;
        BlendMode blend = triangles_[i].blend;
        batch.clear();
        while (i < triangles_.size() && triangles_[i].texture == texture && triangles_[i].blend == blend) {
            batch.insert(batch.end(), triangles_[i].v, triangles_[i].v + 3);
            ++i;
        }
        backend.DrawTriangles(batch, texture, blend, viewport_);
        ++stats.drawCalls;
    }
    triangles_.clear();
    submitted_ = 0;
    sequence_ = 0;
}

}  // namespace engine
