/*
 * On waking, hands the stored centre to the rigid body on the same object, or logs a warning and
 * changes nothing without one.
 */
#include "game/stage/RigidbodyPivot.h"

#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/physics3d/Rigidbody.h"

namespace App::Core {

void RigidbodyPivot::Awake() {
    _mRigidbody = GetComponent<engine::Rigidbody>();
    if (!_mRigidbody) {
        engine::Log::Warning("RigidbodyPivot on '" + name() + "': no rigid body; the centre of mass stays");
        return;
    }
    _mRigidbody->set_centerOfMass(center);
}

}  // namespace App::Core
