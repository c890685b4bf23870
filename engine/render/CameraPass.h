#pragma once
// One camera's drawing of a frame: renderers add world-space geometry, the pass culls what
// lies outside the view, lights the rest, clips it at the near plane, projects each vertex once,
// culls back faces and hands the backend batches of triangles that share a texture and blend.
// Opaque meshes are drawn a batch per texture and blend, the batches front to back, and
// resolved by the depth buffer; blended triangles are sorted far to near after them. Only a
// large blended triangle whose depth varies across it is split, so it sorts against the
// blended geometry around it.
// The renderer keeps one pass per camera from frame to frame: sub-meshes added with a
// GeometryCache keep their finished triangles there while nothing they were made from changes,
// and a frame made wholly of unchanged triangles re-sends the last frame's batches; otherwise
// blended triangles that sort as before keep their sorted order, only the others are sorted
// into it, and batches copy only what is not already in place.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/GeometryCache.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Asset;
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
    int meshesReused = 0;   // sub-meshes drawn from their cached triangles
    int meshesRebuilt = 0;  // sub-meshes lit and projected afresh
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
    // A pass kept from frame to frame: Begin starts each frame.
    CameraPass();
    // A pass for one frame.
    CameraPass(const Camera& camera, const RectInt& viewport, const LightSetup& light);
    CameraPass(const CameraPass&) = delete;
    CameraPass& operator=(const CameraPass&) = delete;

    // Starts a frame. Triangles kept under other camera, viewport or light settings are not
    // reused; anything added and not flushed is dropped.
    void Begin(const Camera& camera, const RectInt& viewport, const LightSetup& light);

    // With a cache, the sub-mesh's finished triangles are kept there for this pass and reused
    // while the mesh, material (same objects, same versions), matrix and order stay the same.
    void AddMesh(const Mesh& mesh, int subMesh, const Matrix4x4& localToWorld, const Material* material,
                 int sortingOrder, GeometryCache* cache = nullptr);
    void AddQuads(const std::vector<WorldQuad>& quads, const Material* material, int sortingOrder);
    // Sorts and draws everything added; the pass is empty afterwards. `clip` (within the
    // viewport) limits the pixels drawn, not what is sorted and batched.
    void Flush(RenderBackend& backend, RenderStats& stats);
    void Flush(RenderBackend& backend, RenderStats& stats, const RectInt& clip);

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
    using Surface = SurfaceInfo;
    // Triangles in drawing order that lie side by side in one run's storage: where they are,
    // how many, their texture and blend (a style number), and whether their run was filled
    // before this frame.
    struct Segment {
        const ScreenVertex* vertices;
        uint32_t count;
        uint32_t style;
        uint32_t kept;
    };
    struct Batch {
        const Texture* texture;
        BlendMode blend;
        std::vector<ScreenVertex> vertices;
    };

    Surface SurfaceOf(const Material* material) const;
    Surface QuadSurfaceOf(const Material* material);
    Color Shade(const Surface& s, Vector3 worldNormal, Color vertexColor) const;
    bool Reusable(const GeometryRun& run, const Mesh& mesh, const Material* material, const Matrix4x4& localToWorld,
                  int sortingOrder) const;
    void FillMesh(GeometryRun& run, const Mesh& mesh, int subMesh, const Matrix4x4& localToWorld,
                  const Material* material, int sortingOrder);
    void FillTriangles(GeometryRun& run, const Mesh& mesh, int subMesh, const Matrix4x4& localToWorld,
                       const Material* material, int sortingOrder);
    // The run's meshArrays for `mesh`, made afresh unless they were made from it as it is.
    const float* MeshArrays(GeometryRun& run, const Mesh& mesh) const;
    // keepStorage leaves the run's vertices and keys for the caller to size or empty.
    void StartRun(GeometryRun& run, const Surface& s, int order, bool keepStorage = false);
    GeometryRun& TransientRun();
    void Use(GeometryRun& run, std::shared_ptr<GeometryRun> held);
    // The general path: near-plane clipping and splitting, from camera-space vertices.
    void AddViewTriangle(const ViewVertex& a, const ViewVertex& b, const ViewVertex& c, const Surface& s, bool cull,
                         int depth = 0);
    // The common path: a triangle already projected, wholly in front of the near plane.
    void AddScreenTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, float viewDepth,
                           const Surface& s, bool cull);
    // Whether a projected triangle has an area and faces a way the surface draws.
    bool Kept(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, const Surface& s, bool cull) const;
    void Append(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, float viewDepth, bool blended);
    bool NeedsSplit(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, float zMin, float zMax,
                    const Surface& s) const;
    bool OffScreen(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) const;
    bool OutsideView(const Bounds& local, const Matrix4x4& toView) const;
    void Emit(const ViewVertex* poly, int count, const Surface& s, bool cull);
    ScreenVertex Project(const ViewVertex& v) const;
    // Everything of the screen vertex but its colour.
    void ProjectPosition(const ViewVertex& v, ScreenVertex& out) const;
    // Which of a mesh's triangles the opaque path keeps (on screen, nearer than the far plane,
    // facing a way the surface draws), with their view depths, marking the vertices they use.
    size_t KeepTriangles(const int* index, size_t triangles, size_t count, bool dropBack, bool dropFront,
                         uint32_t* kept, float* keptDepth, uint8_t* used);
    // The mesh's first `count` vertices lit (those no kept triangle uses may be passed over).
    void LightVertices(const Surface& s, const Mesh& mesh, const float* arrays, const Matrix4x4& normalMatrix,
                       const uint8_t* used, Color32* lit, size_t count) const;
    void SortAndBatch();
    void OrderOpaqueGroup(std::pair<int, int> group);
    void SortBlendedGroup(std::pair<int, int> group);
    uint32_t StyleOf(const GeometryRun& run);
    void AddSegment(const ScreenVertex* vertices, uint32_t count, uint32_t style, uint32_t kept);
    // Sorts items (a depth key above a place) by key, keeping the order of equal keys.
    void SortByDepth(uint64_t* items, size_t n);
    void Release();

    uint64_t id_;  // which pass a cached run belongs to
    // The camera settings the pass draws with, bit for bit; a change takes a new view stamp.
    static constexpr size_t kViewWords = 16 + 4 + 9 + 5;  // view, viewport, light, projection
    std::array<uint32_t, kViewWords> viewKey_{};
    uint64_t viewStamp_ = 0;
    uint64_t frameStamp_ = 0;

    Matrix4x4 view_;
    RectInt viewport_;
    LightSetup light_;
    bool orthographic_ = false;
    float near_ = 0.3f, far_ = 1000.0f;
    float scaleX_ = 1.0f, scaleY_ = 1.0f;  // camera space to normalised device units
    float inverseNear_ = 1.0f / 0.3f, depthRange_ = 1.0f;
    float edgeLeft_ = 0, edgeRight_ = 0, edgeTop_ = 0, edgeBottom_ = 0;  // the viewport's sides
    Vector3 right_, up_, position_;

    GeometryRun* current_ = nullptr;  // the run being filled
    std::vector<GeometryRun*> runs_;  // this frame's, in the order they were added
    std::vector<std::shared_ptr<GeometryRun>> held_;
    std::vector<std::unique_ptr<GeometryRun>> transient_;
    size_t transientUsed_ = 0;
    // A mesh's vertices in camera space and on screen, one array per value, and the
    // triangles kept of it with their view depths.
    struct VertexArrays {
        std::vector<float> x, y, z, screenX, screenY, depth;
        std::vector<uint32_t> kept;
        std::vector<float> keptDepth;
        std::vector<Color32> colors;  // lit
        std::vector<float> corners;   // screen x, y and view depth, four floats a vertex
        // Only grown: a mesh uses the first of its own vertex count.
        void Reserve(size_t n) {
            if (colors.size() >= n) return;
            for (auto* v : {&x, &y, &z, &screenX, &screenY, &depth}) v->resize(n);
            colors.resize(n);
        }
    };
    VertexArrays vertexArrays_;
    std::vector<ViewVertex> scratch_;
    // What particle materials read as, by material and version.
    struct KnownSurface {
        const Material* material;
        uint64_t version;
        std::weak_ptr<const Asset> owner;
        Surface surface;
    };
    std::vector<KnownSurface> quadSurfaces_;
    std::vector<ScreenVertex> projected_;
    std::vector<uint32_t> previousKeys_;
    std::vector<uint8_t> shaded_;
    int submitted_ = 0;
    int reused_ = 0, rebuilt_ = 0;

    // Sorting and batching, kept with their buffers from frame to frame.
    std::vector<uint64_t> stamps_, lastStamps_;
    bool haveLast_ = false;
    std::vector<std::pair<int, int>> groups_;
    // A group's triangles from runs sorting as in earlier frames, in sorted order, while the
    // same layouts (signature: their layout stamps in the order added) come in.
    struct StillItem {
        uint32_t key;
        uint32_t run;    // among the group's kept runs
        uint32_t local;  // triangle within the run
    };
    struct StillOrder {
        std::pair<int, int> group;
        uint64_t frame;
        std::vector<uint64_t> signature;
        std::vector<StillItem> items;
    };
    struct StillRun {
        const GeometryRun* run;
        uint32_t place;  // among all the group's runs this frame
        uint32_t style;
        uint32_t kept;  // not refilled this frame
    };
    struct FreshTriangle {
        const ScreenVertex* vertices;
        uint32_t style;
        uint32_t place;
    };
    StillOrder& StillOrderFor(std::pair<int, int> group);
    std::vector<StillOrder> stillOrders_;
    std::vector<StillRun> stillRuns_;
    std::vector<uint64_t> signature_, sortKeys_;
    std::vector<StillItem> stillLayout_;
    std::vector<FreshTriangle> fresh_;
    // This frame's triangles: depth key above their place in fresh_.
    std::vector<uint64_t> items_, sorted_;
    // An opaque group's meshes and their styles, by place, and the order of its styles: the
    // nearest depth key of each style's meshes above the place of the mesh that has it.
    std::vector<const GeometryRun*> opaqueRuns_;
    std::vector<uint32_t> meshStyles_;
    std::vector<uint64_t> styleOrder_;
    // Everything in drawing order, this frame's and the last batched one's, and which of the
    // last ones each batch holds.
    std::vector<Segment> segments_, lastSegments_;
    std::vector<std::pair<size_t, size_t>> lastRanges_;
    std::vector<std::pair<const Texture*, BlendMode>> styles_;
    std::vector<Batch> batches_;
    size_t batchCount_ = 0;
    int drawn_ = 0;
};

}  // namespace engine
