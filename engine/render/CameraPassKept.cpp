// Kept geometry: a cached sub-mesh's finished triangles are reused while nothing they were
// made from changed, and a refilled run that sorts as before keeps its layout.
#include "engine/render/CameraPass.h"

#include <cstring>

#include "engine/render/CameraPassSteps.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

using namespace camera_pass;

// Decides whether a sub-mesh's held triangles can be drawn again or must be made anew. AddMesh
// asks Reusable and, on a miss, refills the held run through FillMesh and records the inputs to
// compare next time. Without a cache, or when the held run was already used this frame, it fills a
// transient run instead. MeshArrays keeps unpacked vertex data under its own stamps, so that copy
// outlives a change of transform or material.
bool CameraPass::Reusable(const GeometryRun& run, const Mesh& mesh, const Material* material,
                          const Matrix4x4& localToWorld, int sortingOrder) const {
    // An address can be taken by a new object once the old one is freed, so the owners must also
    // be alive. A mesh or material not owned by a shared_ptr leaves an empty weak pointer and is
    // refilled each time. The bytewise matrix test tells 0 from -0, which costs only a needless
    // refill.
    return run.viewStamp == viewStamp_ && run.mesh == &mesh && run.meshVersion == mesh.version() &&
           run.material == material && (!material || run.materialVersion == material->version()) &&
           run.sortingOrder == sortingOrder &&
           std::memcmp(&run.localToWorld, &localToWorld, sizeof(Matrix4x4)) == 0 &&
           !run.meshOwner.expired() && (!material || !run.materialOwner.expired());
}

void CameraPass::AddMesh(const Mesh& mesh, int subMesh, const Matrix4x4& localToWorld,
                         const Material* material, int sortingOrder, GeometryCache* cache) {
    if (mesh.GetTriangles(subMesh).empty()) return;
    if (cache) {
        std::shared_ptr<GeometryRun> held = cache->RunFor(id_, subMesh);
        if (Reusable(*held, mesh, material, localToWorld, sortingOrder)) {
            ++reused_;
            // The reference is taken first because moving held away leaves it empty.
            GeometryRun& run = *held;
            Use(run, std::move(held));
            return;
        }
        // A run this frame already drew (the same renderer added twice, changed in between)
        // is not refilled under it.
        if (held->usedInFrame != frameStamp_) {
            GeometryRun& run = *held;
            FillMesh(run, mesh, subMesh, localToWorld, material, sortingOrder);
            // Every input that Reusable compares must be recorded here, after the fill; one left
            // out would let old triangles pass or force a refill each frame.
            run.viewStamp = viewStamp_;
            run.mesh = &mesh;
            run.meshOwner = mesh.weak_from_this();
            run.meshVersion = mesh.version();
            run.material = material;
            run.materialOwner =
                material ? material->weak_from_this() : std::weak_ptr<const Asset>();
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

// Lays out ten floats per vertex as ten consecutive arrays: position, normal, colour. With 4
// vertices, the green of vertex 2 is at 7 * 4 + 2 = 30.
const float* CameraPass::MeshArrays(GeometryRun& run, const Mesh& mesh) const {
    const auto& verts = mesh.vertices();
    const size_t count = verts.size();
    if (run.arraysOf == &mesh && run.arraysVersion == mesh.version() &&
        !run.arraysOwner.expired() && run.meshArrays.size() == 10 * count)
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
    // Normals or colours whose number differs from the vertices' are left at zero.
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

void CameraPass::FillMesh(GeometryRun& run, const Mesh& mesh, int subMesh,
                          const Matrix4x4& localToWorld, const Material* material,
                          int sortingOrder) {
    ++rebuilt_;
    // The filling before this one, to tell whether the triangles still sort as they did.
    const uint64_t layout = run.layoutStamp;
    // Read before the fill, which may overwrite them in the run.
    const int queue = run.queue, order = run.order;
    previousKeys_.swap(run.depthKeys);  // the fill paths size or empty the keys themselves
    FillTriangles(run, mesh, subMesh, localToWorld, material, sortingOrder);
    // The old stamp is put back only if queue, order and every depth key match exactly, in number
    // and sequence. A stamp of 0 is not carried over.
    if (layout != 0 && run.queue == queue && run.order == order && run.depthKeys == previousKeys_)
        run.layoutStamp = layout;
}

}  // namespace engine
