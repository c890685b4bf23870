#pragma once
// State behaviour types by name, so controller files can attach them to states. Each layer
// registers its own behaviours once at start-up, like its components.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/animation/StateMachineBehaviour.h"

namespace engine {

class StateMachineBehaviourRegistry {
public:
    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

    static StateMachineBehaviourRegistry& Get();

    template <class T> void Register() {
        Add(T::StaticTypeName(), T::StaticFullName(), [] { return std::make_unique<T>(); });
    }
    void Add(const std::string& name, const std::string& fullName, Factory factory);
    // By short or full name; null when no such type is registered.
    std::unique_ptr<StateMachineBehaviour> Create(const std::string& name) const;
    bool Has(const std::string& name) const { return factories_.count(name) > 0; }
    // A new behaviour of the same type with the same serialized fields.
    std::unique_ptr<StateMachineBehaviour> Clone(const StateMachineBehaviour& original) const;

private:
    std::map<std::string, Factory> factories_;
};

}  // namespace engine
