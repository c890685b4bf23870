/*
 * Remaps the vertices of a mesh copy, axis by axis, between source planes and moved planes. Init
 * must run first: it builds the copy, resets the planes and shows the copy on the mesh filter.
 * Slice then writes the mapped vertices into that copy, on request or from Update while
 * interactable is set.
 */
#include "game/stage/MeshSlice.h"

#include <algorithm>

#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"

namespace MeshSlices {

// The three pieces meet at the planes: v0 maps to v2 and v1 to v3. With planes 2 and 8 moved to 2
// and 14, 1 stays 1, 5 lies halfway and becomes 8, and 9 becomes 15. If v0 equals v1 the middle
// piece is never entered, so nothing is divided by zero.
float MeshSlice::S(float value, float v0, float v1, float v2, float v3) {
    if (value < v0) return value + (v2 - v0);
    if (value < v1) {
        // v0 < v1 here, so the fraction is defined; clamped as the mapping's contract says.
        float t = std::clamp((value - v0) / (v1 - v0), 0.0f, 1.0f);
        return v2 + (v3 - v2) * t;
    }
    return value + (v3 - v1);
}

engine::MeshFilter* MeshSlice::mf() {
    if (!mf_) mf_ = engine::Ref<engine::MeshFilter>(entik()->GetComponent<engine::MeshFilter>());
    return mf_.get();
}

engine::MeshRenderer* MeshSlice::mr() {
    if (!mr_) mr_ = engine::Ref<engine::MeshRenderer>(entik()->GetComponent<engine::MeshRenderer>());
    return mr_.get();
}

void MeshSlice::Init() {
    if (!originalMesh) {
        engine::Log::Error("MeshSlice on '" + entik()->name() + "': no originalMesh to slice; nothing done");
        return;
    }
    // A missing source returns above this point, so an earlier copy survives a failed Init.
    instance.reset();
    origVerts = originalMesh->vertices();
    verts = origVerts;
    origNormals = originalMesh->normals();
    normals = origNormals;

    auto copy = std::make_shared<engine::Mesh>();
    copy->set_vertices(verts);
    copy->set_normals(normals);
    copy->set_colors(originalMesh->colors());
    copy->set_uv(originalMesh->uv());
    copy->set_triangles(originalMesh->triangles());
    copy->set_tangents(originalMesh->tangents());
    copy->RecalculateBounds();
    instance = copy;

    originalBounds = instance->bounds();
    // Both sets of planes are overwritten here, so planes must be set after Init. With each pair
    // equal, a Slice right now would change nothing.
    x0 = x2 = originalBounds.min().x;
    y0 = y2 = originalBounds.min().y;
    z0 = z2 = originalBounds.min().z;
    x1 = x3 = originalBounds.max().x;
    y1 = y3 = originalBounds.max().y;
    z1 = z3 = originalBounds.max().z;

    instance->set_subMeshCount(originalMesh->subMeshCount());
    for (int i = 0; i < originalMesh->subMeshCount(); ++i) instance->SetTriangles(originalMesh->GetTriangles(i), i);

    if (auto* filter = mf()) filter->set_sharedMesh(instance);
    else engine::Log::Error("MeshSlice on '" + entik()->name() + "': no MeshFilter to show the sliced mesh");
}

void MeshSlice::Slice() {
    if (!instance) return;
    // Mapping starts from the untouched source vertices, not the last result, so repeated slices
    // do not add up.
    for (size_t i = 0; i < origVerts.size(); ++i)
        verts[i] = {X(origVerts[i].x), Y(origVerts[i].y), Z(origVerts[i].z)};
    instance->set_vertices(verts);
    instance->RecalculateBounds();
}

void MeshSlice::Update() {
    if (interactable) Slice();
}

void MeshSlice::Reflect(engine::Reflector& r) {
    r("originalMesh", originalMesh);
    r("x0", x0); r("x1", x1); r("y0", y0); r("y1", y1); r("z0", z0); r("z1", z1);
    r("x2", x2); r("x3", x3); r("y2", y2); r("y3", y3); r("z2", z2); r("z3", z3);
    r("interactable", interactable);
    r("controlMargin", controlMargin);
    r("controlSize", controlSize);
    r("slicePanelPadding", slicePanelPadding);
    r("slicePanelMultiplier", slicePanelMultiplier);
    r("handleColorX", handleColorX);
    r("handleColorY", handleColorY);
    r("handleColorZ", handleColorZ);
    r("mode", mode);
    r("axisX", axisX); r("axisY", axisY); r("axisZ", axisZ);
}

}  // namespace MeshSlices
