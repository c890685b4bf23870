/*
 * Fetches the module from the current runtime on each call, so no reference is kept from one
 * runtime to the next.
 */
#include "game/privacy/PrivacyTrackingRuntimeState.h"

#include "engine/core/Runtime.h"
#include "game/privacy/PrivacyTrackingConsent.h"

namespace Qv::QvL {

PrivacyTrackingRuntimeState& PrivacyTrackingRuntimeState::Current() {
    return engine::Runtime::Current().Module<PrivacyTrackingRuntimeState>();
}

}  // namespace Qv::QvL
