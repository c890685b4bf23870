#pragma once
// Burns an object: every active mesh renderer below it takes the charred material, except
// those whose object names are listed.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace App::Core {

class Charred : public engine::Component {
    VORRO_COMPONENT_NS(Charred, "App.Core")

public:
    void Reflect(engine::Reflector& r) override {
        r("_IgnoreRendererNames", _IgnoreRendererNames);
        r("_CharredMaterial", _CharredMaterial);
    }
    void Execute();

private:
    std::vector<std::string> _IgnoreRendererNames;
    std::shared_ptr<engine::Material> _CharredMaterial;
};

}  // namespace App::Core
