/*
 * Registers the concrete body, collider and joint types of the 3D physics. The Collider and Joint
 * bases are left out because they are abstract. A new concrete type needs its own line here to be
 * registered with these.
 */
#include "engine/physics3d/Physics3DComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/CapsuleCollider.h"
#include "engine/physics3d/CharacterJoint.h"
#include "engine/physics3d/HingeJoint.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"

namespace engine {

void RegisterPhysics3DComponents(ComponentRegistry& registry) {
    registry.Register<Rigidbody>();
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<CapsuleCollider>();
    registry.Register<MeshCollider>();
    registry.Register<CharacterJoint>();
    registry.Register<HingeJoint>();
}

}  // namespace engine
