#pragma once
// One camera's drawing of one frame: renderers add world-space geometry, the pass culls what
// lies outside the view, lights the rest, clips it at the near plane, projects each vertex once,
// culls back faces and hands the backend batches of triangles that share a texture and blend.
// Opaque triangles are drawn front to back and resolved by the depth buffer; blended ones are
// sorted far to near after them. Only a large blended triangle whose depth varies across it is
// split, so it sorts against the blended geometry around it.
#include <cstdint>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Camera;
class Material;
class Mesh;
class Texture;

struct LightSetup {
    Vector3 direction{0.0f, -0.766f, 0.643f};  // where the light travels
    Color color = Color::white();
    float intensity = 1.0f;
    float ambient = 0.35f;
};

struct RenderStats {
    int trianglesSubmitted = 0;  // offered by renderers
    int trianglesDrawn = 0;      // after clipping and culling
    int drawCalls = 0;
    int cameras = 0;
};

// A camera-facing quad in world space (particles).
struct WorldQuad {
    Vector3 center;
    float size = 1.0f;
    float rotationDeg = 0.0f;
    Color color = Color::white();
};

class CameraPass {
public:
    CameraPass(const Camera& camera, const RectInt& viewport, const LightSetup& light);

    void AddMesh(const Mesh& mesh, int subMesh, const Matrix4x4& localToWorld, const Material* material,
                 int sortingOrder);
    void AddQuads(const std::vector<WorldQuad>& quads, const Material* material, int sortingOrder);
    // Sorts and draws everything added; the pass is empty afterwards.
    void Flush(RenderBackend& backend, RenderStats& stats);

    const RectInt& viewport() const { return viewport_; }
    Vector3 cameraRight() const { return right_; }
    Vector3 cameraUp() const { return up_; }
    Vector3 cameraPosition() const { return position_; }

private:
    struct ViewVertex {
        Vector3 p;  // camera space
        Color color;
        Vector2 uv;
    };
    struct Triangle {
        ScreenVertex v[3];
        const Texture* texture;
        BlendMode blend;
    };
    struct SortKey {
        int queue;
        int order;
        float depth;  // nearest first for opaque triangles, farthest first for blended ones
        uint32_t index;
    };
    struct Surface {
        Color color;
        Color emission;
        bool lit;
        const Texture* texture;
        BlendMode blend;
        int cull;  // 0 off, 1 front, 2 back
        int queue;
    };

    Surface SurfaceOf(const Material* material) const;
    Color Shade(const Surface& s, Vector3 worldNormal, Color vertexColor) const;
    // The general path: near-plane clipping and splitting, from camera-space vertices.
    void AddViewTriangle(const ViewVertex& a, const ViewVertex& b, const ViewVertex& c, const Surface& s, int order,
                         bool cull, int depth = 0);
    // The common path: a triangle already projected, wholly in front of the near plane.
    void AddScreenTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, float viewDepth,
                           const Surface& s, int order, bool cull);
    bool NeedsSplit(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, float zMin, float zMax,
                    const Surface& s) const;
    bool OffScreen(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) const;
    bool OutsideView(const Bounds& local, const Matrix4x4& toView) const;
    void Emit(const ViewVertex* poly, int count, const Surface& s, int order, bool cull);
    ScreenVertex Project(const ViewVertex& v) const;

    Matrix4x4 view_;
    RectInt viewport_;
    LightSetup light_;
    bool orthographic_;
    float near_, far_;
    float scaleX_, scaleY_;  // camera space to normalised device units
    Vector3 right_, up_, position_;
    std::vector<Triangle> triangles_;
    std::vector<SortKey> keys_;
    std::vector<ViewVertex> scratch_;
    std::vector<ScreenVertex> projected_;
    std::vector<ScreenVertex> batch_;
    int submitted_ = 0;
};

}  // namespace engine
