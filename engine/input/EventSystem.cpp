#include "engine/input/EventSystem.h"

#include "engine/core/Entik.h"
#include "engine/input/InputSystem.h"

namespace engine {

EventSystem* EventSystem::current() {
    for (auto* es : Entik::FindObjectsOfType<EventSystem>())
        if (es->isActiveAndEnabled()) return es;
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject() const { return IsPointerOverGameObject(-1); }

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto& input = InputSystem::Get();
    const IPointerOverUiTester* tester = input.pointerOverUiTester();
    if (!tester) return false;
    if (pointerId < 0) {
        Vector3 m = input.mousePosition();
        return tester->IsPointerOverUi({m.x, m.y});
    }
    const Touch* touch = input.FindTouch(pointerId);
    return touch && tester->IsPointerOverUi(touch->position);
}

}  // namespace engine
