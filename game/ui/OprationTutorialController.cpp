/*
 * Setup shows the hint whose list position equals the gesture's number and keeps its animation for
 * Appeal, so it must run first. Hide switches off the controller's own entik.
 */
#include "game/ui/OprationTutorialController.h"

#include "engine/core/Log.h"

namespace App::Core {

void OprationTutorialController::Reflect(engine::Reflector& r) {
    r("_mTutorialObjects", _mTutorialObjects);
    r("_mType", _mType);
}

void OprationTutorialController::Setup(kOperationType type) {
    _mType = type;
    _mAnimation = nullptr;
    int selected = static_cast<int>(type);
    // __START__ (-1) and __END__ (6) match no position, so either one hides the first six objects
    // and leaves no animation.
    for (int i = 0; i < 6 && i < static_cast<int>(_mTutorialObjects.size()); ++i) {
        engine::Entik* object = _mTutorialObjects[static_cast<size_t>(i)].get();
        if (!object) continue;
        object->SetActive(i == selected);
        if (i == selected) _mAnimation = object->GetComponent<engine::Animation>();
    }
}

void OprationTutorialController::Hide() { entik()->SetActive(false); }

void OprationTutorialController::Appeal() {
    if (!_mAnimation) {
        engine::Log::Warning("OprationTutorialController.Appeal: the selected hint has no animation");
        return;
    }
    _mAnimation->Play("Appeal");
}

}  // namespace App::Core
