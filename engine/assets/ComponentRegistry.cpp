/*
 * Keeps a map from type name to factory in which a type's short and full names are separate keys
 * to the same factory, so Names lists both.
 */
#include "engine/assets/ComponentRegistry.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Get() {
    // Component types are facts of the program, the same for every runtime.
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(const std::string& name, const std::string& fullName, Factory factory) {
    // Registering a name again replaces its earlier factory.
    factories_[name] = factory;
    if (fullName != name) factories_[fullName] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) const {
    auto it = factories_.find(name);
    // An unknown name gives null, which callers must test for.
    return it == factories_.end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(const std::string& name) const { return factories_.count(name) > 0; }

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (auto& [n, f] : factories_) names.push_back(n);
    return names;
}

}  // namespace engine
