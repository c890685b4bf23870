/*
 * Keeps a map from type names to factories and makes behaviours from it, either fresh or as
 * copies. Copying goes through the reflected fields, so state that a behaviour does not reflect
 * starts at its default in the clone.
 */
#include "engine/animation/StateMachineBehaviourRegistry.h"

#include "engine/assets/TreeCopier.h"

namespace engine {

const TypeDesc& StateMachineBehaviour::FieldsType() {
    static const TypeDesc desc = [] {
        TypeDesc d{FieldKind::Record, "StateMachineBehaviour"};
        // The cast expects a pointer to the base class, so callers must pass a
        // StateMachineBehaviour pointer, not one to the derived type.
        d.reflect = [](void* p, Reflector& r) { static_cast<StateMachineBehaviour*>(p)->Reflect(r); };
        return d;
    }();
    return desc;
}

StateMachineBehaviourRegistry& StateMachineBehaviourRegistry::Get() {
    // Behaviour types are facts of the program, the same for every runtime.
    static StateMachineBehaviourRegistry registry;
    return registry;
}

void StateMachineBehaviourRegistry::Add(const std::string& name, const std::string& fullName, Factory factory) {
    factories_[name] = factory;
    // Types without a namespace have equal names and need one entry only.
    if (fullName != name) factories_[fullName] = std::move(factory);
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviourRegistry::Create(const std::string& name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviourRegistry::Clone(const StateMachineBehaviour& original) const {
    // Looks the type up by its short name; an unregistered type gives null.
    auto copy = Create(original.TypeName());
    if (copy) CopyField(copy.get(), &original, StateMachineBehaviour::FieldsType(), {});
    return copy;
}

}  // namespace engine
