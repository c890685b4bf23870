#pragma once
// Operations of components that a button in a scene file can call by name:
//
//   UIActions::Register<UITitleController>("OnClickStart", &UITitleController::OnClickStart);
//   {"type": "Button", "onClick": [{"target": {"ref": "title"}, "method": "OnClickStart"}]}
//
// Registered once per program, like component types.
#include <functional>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class UIActions {
public:
    using Action = std::function<void(Component&)>;

    template <class T> static void Register(const std::string& method, void (T::*fn)()) {
        Add(T::StaticTypeName(), method, [fn](Component& c) {
            if (auto* t = dynamic_cast<T*>(&c)) (t->*fn)();
        });
        if (std::string(T::StaticFullName()) != T::StaticTypeName())
            Add(T::StaticFullName(), method, [fn](Component& c) {
                if (auto* t = dynamic_cast<T*>(&c)) (t->*fn)();
            });
    }
    static void Add(const std::string& typeName, const std::string& method, Action action);
    // Calls `method` on `target`; false (with one error line) when that type has no such action.
    static bool Invoke(Component& target, const std::string& method);
    static bool Has(const std::string& typeName, const std::string& method);
};

// One call a scene file wires to an event.
struct PersistentCall {
    Ref<Component> target;
    std::string method;
    template <class R> void Reflect(R& r) {
        r("target", target);
        r("method", method);
    }
};

// A list of listeners: code adds functions, scene files add persistent calls; Invoke calls the
// persistent calls first, then the listeners, in the order they were added.
class UIEvent {
public:
    int AddListener(std::function<void()> listener);
    void RemoveListener(int id);
    void RemoveAllListeners() { listeners_.clear(); }
    void Invoke() const;
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    std::vector<PersistentCall> persistentCalls;

private:
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
