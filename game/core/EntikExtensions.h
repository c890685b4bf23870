#pragma once
// Scene-object housekeeping: clearing children, layers down a tree, finding components.
#include <vector>

#include "engine/core/Entik.h"
#include "engine/core/Transform.h"

namespace ZoLib {

struct EntikExtensions {
    // Destroys (at the end of the frame) every direct child of obj.
    static void RemoveAllChildren(engine::Entik* obj);
    // obj's layer and, depth first, every descendant's.
    static void SetLayerRecursively(engine::Entik* obj, int layer);
    // Components of type T on obj's descendants (inactive ones too), not on obj itself.
    template <class T> static std::vector<T*> GetComponentsInChildrenWithoutSelf(engine::Entik* obj) {
        std::vector<T*> out;
        auto* t = obj->transform();
        for (size_t i = 0; i < t->childCount(); ++i)
            for (auto* c : t->GetChild(i)->entik()->template GetComponentsInChildren<T>(true)) out.push_back(c);
        return out;
    }
    // Every live component of the loaded scenes that implements T.
    template <class T> static std::vector<T*> FindObjectsOfInterface() {
        return engine::Entik::FindObjectsOfType<T>(false);
    }

    // One-axis accessors.
    static void SetPositionX(engine::Transform* t, float x) { auto p = t->position(); p.x = x; t->set_position(p); }
    static void SetPositionY(engine::Transform* t, float y) { auto p = t->position(); p.y = y; t->set_position(p); }
    static void SetPositionZ(engine::Transform* t, float z) { auto p = t->position(); p.z = z; t->set_position(p); }
    static void AddPositionX(engine::Transform* t, float d) { SetPositionX(t, t->position().x + d); }
    static void AddPositionY(engine::Transform* t, float d) { SetPositionY(t, t->position().y + d); }
    static void SetLocalPositionX(engine::Transform* t, float x) { auto p = t->localPosition(); p.x = x; t->set_localPosition(p); }
    static void SetLocalPositionY(engine::Transform* t, float y) { auto p = t->localPosition(); p.y = y; t->set_localPosition(p); }
    static void SetLocalPositionZ(engine::Transform* t, float z) { auto p = t->localPosition(); p.z = z; t->set_localPosition(p); }
    static void SetLocalScaleX(engine::Transform* t, float x) { auto s = t->localScale(); s.x = x; t->set_localScale(s); }
    static void SetLocalScaleY(engine::Transform* t, float y) { auto s = t->localScale(); s.y = y; t->set_localScale(s); }
    static void SetLocalEulerZ(engine::Transform* t, float z) { auto e = t->localEulerAngles(); e.z = z; t->set_localEulerAngles(e); }
    static void SetEulerZ(engine::Transform* t, float z) { auto e = t->eulerAngles(); e.z = z; t->set_eulerAngles(e); }
};

}  // namespace ZoLib
