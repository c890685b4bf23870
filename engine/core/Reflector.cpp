/*
 * Returns an entik's first component, in list order, that the matches test accepts, or null if
 * none.
 */
#include "engine/core/Reflector.h"

#include "engine/core/Component.h"
#include "engine/core/Entik.h"

namespace engine::detail {

Object* FindComponentOn(Entik* e, bool (*matches)(Object*)) {
    if (!e) return nullptr;
    for (auto& c : e->components())
        if (matches(c.get())) return c.get();
    return nullptr;
}

}  // namespace engine::detail
