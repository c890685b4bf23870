/*
 * Makes the 2D physics components and the physics material files known to the asset system. The
 * components go into the registry passed in, while the material loader goes into the program-wide
 * Resources.
 */
#include "engine/physics2d/Physics2DComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/EdgeCollider2D.h"
#include "engine/physics2d/PhysicsMaterial2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine {

void RegisterPhysics2DComponents(ComponentRegistry& registry) {
    registry.Register<Rigidbody2D>();
    registry.Register<CircleCollider2D>();
    registry.Register<BoxCollider2D>();
    registry.Register<PolygonCollider2D>();
    registry.Register<EdgeCollider2D>();
}

void RegisterPhysics2DAssets() {
    // Loaders belong to the program, not to one runtime: add this one once.
    static const bool registered = [] {
        Resources::RegisterLoader<PhysicsMaterial2D>(".physicsMaterial2D.json", &PhysicsMaterial2D::LoadFile);
        return true;
    }();
    (void)registered;
}

}  // namespace engine
