/*
 * The work runs as a coroutine that spans a frame: the object's own 2D parts are given up first,
 * then a mesh is looked for on the object or below it.
 */
#include "game/stage/QzColliderDimensionConverter.h"

#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace App::Vorro {

void QzColliderDimensionConverter::Convert() { StartCoroutine(ConvertSequence()); }

engine::Routine QzColliderDimensionConverter::ConvertSequence() {
    if (auto* body = GetComponent<engine::Rigidbody2D>()) engine::Object::Destroy(body);
    if (auto* collider = GetComponent<engine::Collider2D>()) engine::Object::Destroy(collider);
    co_await engine::NextFrame{};
    auto* filter = GetComponentInChildren<engine::MeshFilter>();
    if (!filter || !filter->sharedMesh()) {
        // By now the 2D parts have been given up, so without a mesh the conversion ends here and
        // adds no collider.
        engine::Log::Warning("QzColliderDimensionConverter on '" + name() + "': no mesh to give a 3D collider");
        co_return;
    }
    // The collider goes on the object that holds the mesh, perhaps a child, so shape and picture
    // share one local space.
    auto* collider = filter->entik()->AddComponent<engine::MeshCollider>();
    const auto& mesh = *filter->sharedMesh();
    collider->SetMesh(mesh.vertices(), mesh.triangles());
}

}  // namespace App::Vorro
