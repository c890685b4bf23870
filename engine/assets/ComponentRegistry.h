#pragma once
// Component types by name, so scene and prefab files can create them. Each layer registers its
// own types once at start-up (RegisterEngineComponents, RegisterGameComponents...).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    // The registry of the current runtime.
    static ComponentRegistry& Get();

    template <class T> void Register() {
        Add(T::StaticTypeName(), T::StaticFullName(), [] { return std::make_unique<T>(); });
    }
    void Add(const std::string& name, const std::string& fullName, Factory factory);
    // Finds by short name ("Ball") or full name ("App.Vorro.Ball").
    std::unique_ptr<Component> Create(const std::string& name) const;
    bool Has(const std::string& name) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, Factory> factories_;
};

}  // namespace engine
