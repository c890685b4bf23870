#pragma once
// Makes the privacy library's components, button actions and the developer information asset
// known by name to scene files.
namespace engine {
class ComponentRegistry;
}

namespace Qv {

void RegisterPrivacyComponents(engine::ComponentRegistry& registry);

}  // namespace Qv
