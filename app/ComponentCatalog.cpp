#include "app/ComponentCatalog.h"

#include "engine/assets/ComponentRegistry.h"

namespace vorro_app {

void RegisterEverything() {
    static bool done = false;
    if (done) return;
    done = true;
    [[maybe_unused]] auto& registry = engine::ComponentRegistry::Get();
}

}  // namespace vorro_app
