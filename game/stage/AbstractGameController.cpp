/*
 * Starts a lone stage scene by itself and publishes status changes.
 */
#include "game/stage/AbstractGameController.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "game/core/CallAfter.h"

namespace App::Core {

void AbstractGameController::Start() {
    if (engine::SceneManager::sceneCount() != 1) return;
    StartCoroutine(Prepare(-1, [this] { ZoLib::CallAfter(this, 0.5f, [this] { PlayStart(); }); }));
}

void AbstractGameController::Publish(kInGameStatus status) {
    // Repeats stop here, so neither the trace nor the property sees them.
    if (_mStatus.value() == status) return;
    // Traced first, so the entry precedes whatever listeners do in response.
    engine::Trace::Write("status", {{"value", ToString(status)}});
    _mStatus.set_value(status);
}

}  // namespace App::Core
