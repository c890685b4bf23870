/*
 * Waits in a coroutine that the owner component runs, then invokes the action if one was given.
 */
#include "game/core/CallAfter.h"

#include "engine/core/Log.h"

namespace ZoLib {

// Parameters are taken by value because the coroutine outlives the CallAfter call; a reference
// would dangle after the wait.
engine::Routine DelayMethod(float waitTime, std::function<void()> action) {
    co_await engine::WaitForSeconds{waitTime};
    if (action) action();
}

void CallAfter(engine::Component* component, float delay, std::function<void()> action) {
    if (!component) {
        engine::Log::Error("CallAfter: no owner component; the call is dropped");
        return;
    }
    component->StartCoroutine(DelayMethod(delay, std::move(action)));
}

}  // namespace ZoLib
