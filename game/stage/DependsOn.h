#pragma once
// A typed link to another scene object: scene events reach its components through it.
#include "engine/core/Component.h"
#include "engine/core/Entik.h"

namespace App::Core {

class DependsOn : public engine::Component {
    VORRO_COMPONENT_NS(DependsOn, "App.Core")
public:
    void Reflect(engine::Reflector& r) override { r("_Obj", _Obj); }

    // The component of type T on the linked object, or none.
    template <class T> T* Get() const { return _Obj ? _Obj->GetComponent<T>() : nullptr; }
    engine::Entik* Obj() const { return _Obj.get(); }
    void SetObj(engine::Entik* obj) { _Obj = obj; }

private:
    engine::Ref<engine::Entik> _Obj;
};

}  // namespace App::Core
