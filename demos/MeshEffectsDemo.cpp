/*
 * Builds two procedural meshes, a gridded cube and a ringed plank, and drives three looping
 * effects with them or with plain numbers. The genie and slice drivers hand over their mesh in
 * Start, and their Update then only supplies a target or moves planes. The genie loop is paced by
 * a completion callback and a countdown, while the slice and sector loops follow a raised cosine
 * of their own accumulated time. Each driver looks up its effect component on its own object and
 * does nothing in Update when it is missing.
 */
#include "demos/MeshEffectsDemo.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/render/MeshFilter.h"
#include "game/stage/GenieEffect.h"
#include "game/stage/MeshSlice.h"
#include "game/stage/Sector.h"

namespace vorro_app {

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kPi = 3.14159265f;

// One face of a grid cube: origin corner, two edge vectors, the outward normal.
void AddGridFace(std::vector<Vector3>& v, std::vector<Vector3>& n, std::vector<Vector2>& uv, std::vector<int>& tris,
                 Vector3 origin, Vector3 du, Vector3 dv, int segments) {
    // The order dv x du makes the normal point outward: for the front face du is +x and dv is +y,
    // which gives -z. The triangles below wind the same way, so swapping the two edges flips both.
    Vector3 normal = Vector3::Cross(dv, du).normalized();
    // Indices start after the vertices already present, so faces share no vertices and each keeps
    // its own flat normal along the cube's edges.
    int base = static_cast<int>(v.size());
    for (int j = 0; j <= segments; ++j)
        for (int i = 0; i <= segments; ++i) {
            // segments must be at least 1, since both coordinates divide by it.
            float s = static_cast<float>(i) / segments, t = static_cast<float>(j) / segments;
            v.push_back(origin + du * s + dv * t);
            n.push_back(normal);
            uv.push_back({s, t});
        }
    for (int j = 0; j < segments; ++j)
        for (int i = 0; i < segments; ++i) {
            // A row holds segments + 1 vertices. With 8 segments, cell i = 2, j = 1 has a = base +
            // 11, b = base + 12, c = base + 20 and d = base + 21.
            int a = base + j * (segments + 1) + i, b = a + 1, c = a + segments + 1, d = c + 1;
            tris.insert(tris.end(), {a, c, b, b, c, d});
        }
}

}  // namespace

std::shared_ptr<engine::Mesh> DemoMeshes::GridCube(float size, int segments) {
    auto mesh = std::make_shared<engine::Mesh>();
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> tris;
    // Corners at plus and minus h centre the cube on its origin. With 8 segments each face has 81
    // vertices and 128 triangles.
    float h = size / 2;
    Vector3 X{size, 0, 0}, Y{0, size, 0}, Z{0, 0, size};
    AddGridFace(v, n, uv, tris, {-h, -h, -h}, X, Y, segments);   // front (-z)
    AddGridFace(v, n, uv, tris, {h, -h, h}, X * -1, Y, segments);  // back (+z)
    AddGridFace(v, n, uv, tris, {-h, -h, h}, Z * -1, Y, segments); // left (-x)
    AddGridFace(v, n, uv, tris, {h, -h, -h}, Z, Y, segments);      // right (+x)
    AddGridFace(v, n, uv, tris, {-h, h, -h}, X, Z, segments);      // top (+y)
    AddGridFace(v, n, uv, tris, {-h, -h, h}, X, Z * -1, segments); // bottom (-y)
    mesh->set_vertices(std::move(v));
    mesh->set_normals(std::move(n));
    mesh->set_uv(std::move(uv));
    mesh->set_triangles(std::move(tris));
    return mesh;
}

std::shared_ptr<engine::Mesh> DemoMeshes::Plank(const std::vector<float>& rings, float height, float depth) {
    auto mesh = std::make_shared<engine::Mesh>();
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> tris;
    float hy = height / 2, hz = depth / 2;
    // Four long sides, each a strip through the rings; u runs along the length so that one
    // unit of plank shows one unit of texture at rest.
    struct Side { Vector3 a, b, normal; };
    const Side sides[] = {
        {{0, -hy, -hz}, {0, hy, -hz}, {0, 0, -1}},
        {{0, hy, -hz}, {0, hy, hz}, {0, 1, 0}},
        {{0, hy, hz}, {0, -hy, hz}, {0, 0, 1}},
        {{0, -hy, hz}, {0, -hy, -hz}, {0, -1, 0}},
    };
    // Each ring adds an a and a b vertex, so ring r starts at base + 2r. Six rings give 12
    // vertices and 10 triangles per side. Going from a to b and then along +x must keep matching
    // the side's normal, or that side turns inside out.
    for (const Side& side : sides) {
        int base = static_cast<int>(v.size());
        for (float x : rings) {
            v.push_back(side.a + Vector3{x, 0, 0});
            v.push_back(side.b + Vector3{x, 0, 0});
            n.push_back(side.normal);
            n.push_back(side.normal);
            uv.push_back({x, 0});
            uv.push_back({x, height});
        }
        for (size_t r = 0; r + 1 < rings.size(); ++r) {
            int a = base + static_cast<int>(r) * 2;
            tris.insert(tris.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
        }
    }
    // End caps.
    for (int end = 0; end < 2; ++end) {
        // The caps read the first and last ring, so rings must not be empty. They get their own
        // vertices because their normals differ from the sides'.
        float x = end ? rings.back() : rings.front();
        Vector3 normal{end ? 1.0f : -1.0f, 0, 0};
        int base = static_cast<int>(v.size());
        for (Vector3 c : {Vector3{x, -hy, -hz}, Vector3{x, hy, -hz}, Vector3{x, hy, hz}, Vector3{x, -hy, hz}}) {
            v.push_back(c);
            n.push_back(normal);
            uv.push_back({c.z + hz, c.y + hy});
        }
        // The corners are listed in the same order at both ends, so the -x cap reverses its
        // triangles to face outward.
        if (end) tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        else tris.insert(tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    mesh->set_vertices(std::move(v));
    mesh->set_normals(std::move(n));
    mesh->set_uv(std::move(uv));
    mesh->set_triangles(std::move(tris));
    return mesh;
}

void DemoGenieLoop::Reflect(engine::Reflector& r) {
    r("_lamp", _lamp);
    r("pause", pause_);
    r("segments", segments_);
    r("size", size_);
}

void DemoGenieLoop::Start() {
    auto* filter = GetComponent<engine::MeshFilter>();
    auto* genie = GetComponent<App::Core::GenieEffect>();
    if (!filter || !genie) {
        engine::Log::Error("DemoGenieLoop on '" + entik()->name() + "': needs a MeshFilter and a GenieEffect");
        return;
    }
    auto mesh = DemoMeshes::GridCube(size_, segments_);
    filter->set_sharedMesh(mesh);
    // The callback is what lets the loop go on: until it clears playing_, Update starts no further
    // play. It holds a bare this, so the component must still exist when it runs.
    genie->Setup(mesh, nullptr, [this] {
        playing_ = false;
        wait_ = pause_;
    });
}

void DemoGenieLoop::Update() {
    auto* genie = GetComponent<App::Core::GenieEffect>();
    if (!genie || playing_ || !_lamp) return;
    // The countdown stands still during a play or while no lamp is set. By default the first play
    // comes after 0.5 s and later ones 1 s after the callback.
    wait_ -= engine::Time::deltaTime();
    if (wait_ > 0.0f) return;
    playing_ = true;
    // The lamp's position in the crate's own space, where the mesh's vertices live.
    genie->Play(transform()->InverseTransformPoint(_lamp->position()));
}

void DemoSliceSwing::Reflect(engine::Reflector& r) {
    r("amplitude", amplitude_);
    r("period", period_);
}

void DemoSliceSwing::Start() {
    auto* slice = GetComponent<MeshSlices::MeshSlice>();
    if (!slice || !GetComponent<engine::MeshFilter>()) {
        engine::Log::Error("DemoSliceSwing on '" + entik()->name() + "': needs a MeshFilter and a MeshSlice");
        return;
    }
    // End pieces 0.4 long either side of a 1.2-long middle.
    slice->originalMesh = DemoMeshes::Plank({-1.0f, -0.6f, -0.2f, 0.2f, 0.6f, 1.0f}, 0.3f, 0.5f);
    slice->Init();
    // The planes start in equal pairs, so there is no stretch at first. They lie on the plank's
    // rings at -0.6 and 0.6.
    slice->x0 = slice->x2 = -0.6f;
    slice->x1 = slice->x3 = 0.6f;
    slice->interactable = true;
}

void DemoSliceSwing::Update() {
    auto* slice = GetComponent<MeshSlices::MeshSlice>();
    if (!slice || !slice->instance) return;
    time_ += engine::Time::deltaTime();
    // Rises smoothly from 0 to amplitude_ and back once per period, which must not be 0. With 1.2
    // and 4 s, the stretch is 0.6 at 1 s and 1.2 at 2 s, putting x2 at -1.8 and x3 at 1.8.
    stretch_ = amplitude_ * 0.5f * (1.0f - std::cos(2.0f * kPi * time_ / period_));
    slice->x2 = slice->x0 - stretch_;
    slice->x3 = slice->x1 + stretch_;
}

void DemoSectorSweep::Reflect(engine::Reflector& r) { r("period", period_); }

void DemoSectorSweep::Update() {
    auto* sector = GetComponent<Sectors::Sector>();
    if (!sector) return;
    time_ += engine::Time::deltaTime();
    // phase runs from 0 to 1 and back. The fan stays centred on 90 degrees: at 0 it has radius 0.6
    // and spans 70 to 110, at 1 radius 1.1 and spans -40 to 220, so the start angle can be
    // negative.
    float phase = 0.5f * (1.0f - std::cos(2.0f * kPi * time_ / period_));
    float radius = 0.6f + 0.5f * phase;
    float opening = 40.0f + 220.0f * phase;
    sector->Change(radius, 90.0f - opening / 2, 90.0f + opening / 2);
}

void RegisterMeshEffectsDemoComponents(engine::ComponentRegistry& registry) {
    registry.Register<DemoGenieLoop>();
    registry.Register<DemoSliceSwing>();
    registry.Register<DemoSectorSweep>();
}

}  // namespace vorro_app
