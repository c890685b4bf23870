/*
 * Changes an entik's children or whole subtree; a null entik is ignored.
 */
#include "game/core/EntikExtensions.h"

namespace ZoLib {

void EntikExtensions::RemoveAllChildren(engine::Entik* obj) {
    if (!obj) return;
    auto* t = obj->transform();
    // Destroy takes effect at the end of the frame, so the child count and indices hold still
    // during this loop.
    for (size_t i = 0; i < t->childCount(); ++i) engine::Object::Destroy(t->GetChild(i)->entik());
}

void EntikExtensions::SetLayerRecursively(engine::Entik* obj, int layer) {
    if (!obj) return;
    obj->VisitHierarchy([layer](engine::Entik* e) { e->set_layer(layer); }, true);
}

}  // namespace ZoLib
