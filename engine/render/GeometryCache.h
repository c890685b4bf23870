#pragma once
// A renderer's lit, projected and culled triangles, one run per sub-mesh and camera pass, kept
// from frame to frame while the mesh, material, transform, draw order and camera they were
// made from stay the same (most of a stage stands still).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/ShaderInfo.h"

namespace engine {

class Asset;
class Material;
class Mesh;
class Texture;

// How a material draws, as a camera pass reads it.
struct SurfaceInfo {
    Color color;
    Color emission;
    bool lit;
    const Texture* texture;
    BlendMode blend;
    int cull;  // 0 off, 1 front, 2 back
    int queue;
};

// One sub-mesh as one camera pass drew it.
struct GeometryRun {
    // What the triangles were made from. A run is only reused for the very same mesh and
    // material objects (still alive: an object at a reused address is another one) at the
    // same versions, under the same camera settings (viewStamp).
    uint64_t viewStamp = 0;  // 0: holds nothing reusable
    const Mesh* mesh = nullptr;
    std::weak_ptr<const Asset> meshOwner;
    uint64_t meshVersion = 0;
    const Material* material = nullptr;
    std::weak_ptr<const Asset> materialOwner;
    uint64_t materialVersion = 0;
    Matrix4x4 localToWorld;
    int sortingOrder = 0;
    // The material as last read, so a renderer that only moved does not read it again.
    SurfaceInfo surface{};
    bool surfaceKnown = false;

    // What they came to: three vertices per triangle, and each triangle's depth as a sortable
    // integer (nearest first for opaque triangles, farthest first for blended ones).
    std::vector<ScreenVertex> vertices;
    std::vector<uint32_t> depthKeys;
    const Texture* texture = nullptr;
    BlendMode blend = BlendMode::Opaque;
    int queue = 0;  // the material's queue, doubled, plus one when blended
    int order = 0;  // the renderer's sorting order
    int submitted = 0;

    // Unique to each filling of the run, so a frame made of the same fillings as the last one
    // is known to hand the backend the same triangles.
    uint64_t buildStamp = 0;
    // Kept across fillings that come to the same depth keys in the same queue and order (a
    // flat label moving with its ball): its triangles then sort as they did, so the pass
    // keeps their sorted order and only copies their new vertices.
    uint64_t layoutStamp = 0;
    // The mesh's vertices one array per value (position x, y, z, normal x, y, z, colour r, g,
    // b, a; a vertex count each), for four-at-a-time loads, kept while the run is refilled
    // from the same mesh at the same version (a mesh that only moves).
    std::vector<float> meshArrays;
    const Mesh* arraysOf = nullptr;
    std::weak_ptr<const Asset> arraysOwner;
    uint64_t arraysVersion = 0;
    // The nearest depth key, worked out once per filling (the filling's build stamp).
    uint32_t nearestKey = 0;
    uint64_t nearestOf = 0;
    // The frame (of the pass that holds the run) that last used it: a run already handed to
    // this frame is not refilled under it.
    uint64_t usedInFrame = 0;

    void Reset();
    int triangleCount() const { return static_cast<int>(depthKeys.size()); }
};

class GeometryCache {
public:
    // The run of `subMesh` kept for the pass `passId` (an empty one the first time). A pass
    // holds the shared run until it flushes, so dropping or reusing a slot never pulls
    // triangles from under it.
    std::shared_ptr<GeometryRun> RunFor(uint64_t passId, int subMesh);
    // Forgets every run (their pass still draws what it was handed).
    void Clear() { slots_.clear(); }
    size_t runCount() const { return slots_.size(); }

private:
    struct Slot {
        uint64_t passId;
        int subMesh;
        uint64_t lastUse;
        std::shared_ptr<GeometryRun> run;
    };
    // Passes that drew this renderer lately; older ones give their slots up.
    static constexpr size_t kMaxPassesPerSubMesh = 4;

    std::vector<Slot> slots_;
    uint64_t uses_ = 0;
};

}  // namespace engine
