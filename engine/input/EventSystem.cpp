/*
 * Keeps enabled event systems on the InputSystem's list and picks the current one from it, walking
 * the scenes only when two or more are enabled. The pointer questions take a position from the
 * InputSystem and pass it to the registered UI tester.
 */
#include "engine/input/EventSystem.h"

#include "engine/core/Entik.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"

namespace engine {

EventSystem* EventSystem::current() {
    // Asked several times a frame: the enabled ones are known without walking every scene,
    // which is only needed to tell which of several comes first.
    EventSystem* only = nullptr;
    int enabled = 0;
    if (auto* input = Runtime::Current().FindModule<InputSystem>())
        for (const auto& es : input->enabledEventSystems())
            if (es && es->isActiveAndEnabled() && ++enabled == 1) only = es.get();
    // The list is in enabling order, not scene order, so it can settle none or one but not which
    // of two comes first.
    if (enabled < 2) return only;
    for (auto* es : Entik::FindObjectsOfType<EventSystem>())
        if (es->isActiveAndEnabled()) return es;
    return nullptr;
}

void EventSystem::OnEnable() { InputSystem::Get().AddEventSystem(this); }

void EventSystem::OnDisable() {
    if (auto* input = Runtime::Current().FindModule<InputSystem>()) input->RemoveEventSystem(this);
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
    // A finger that lifted this frame is still found, and is tested at its last position.
    const Touch* touch = input.FindTouch(pointerId);
    return touch && tester->IsPointerOverUi(touch->position);
}

}  // namespace engine
