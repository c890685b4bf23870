#include "engine/ui/UIActions.h"

#include "engine/core/Entik.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Facts of the program (which type offers which operation), shared by every runtime.
std::map<std::string, std::map<std::string, UIActions::Action>>& Table() {
    static std::map<std::string, std::map<std::string, UIActions::Action>> table;
    return table;
}
}  // namespace

void UIActions::Add(const std::string& typeName, const std::string& method, Action action) {
    Table()[typeName][method] = std::move(action);
}

bool UIActions::Has(const std::string& typeName, const std::string& method) {
    auto t = Table().find(typeName);
    return t != Table().end() && t->second.count(method) > 0;
}

bool UIActions::Invoke(Component& target, const std::string& method) {
    auto tryOn = [&](Component& c) {
        for (const char* name : {c.TypeName(), c.FullTypeName()}) {
            auto t = Table().find(name);
            if (t == Table().end()) continue;
            auto m = t->second.find(method);
            if (m == t->second.end()) continue;
            m->second(c);
            return true;
        }
        return false;
    };
    if (tryOn(target)) return true;
    // A reference to an entik names all of its components: the first that offers the operation takes it.
    if (Entik* e = target.entik())
        for (auto& c : e->components())
            if (c.get() != &target && tryOn(*c)) return true;
    Log::Error(std::string("UI event: ") + target.TypeName() + " on '" + target.name() + "' has no operation '" + method +
               "' to call");
    return false;
}

int UIEvent::AddListener(std::function<void()> listener) {
    int id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void UIEvent::RemoveListener(int id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
        if (it->first == id) {
            listeners_.erase(it);
            return;
        }
}

void UIEvent::Invoke() const {
    auto calls = persistentCalls;
    auto listeners = listeners_;  // a listener may change the list
    for (auto& call : calls) {
        if (!call.target) {
            if (call.target.IsDangling()) continue;  // its object is gone: nothing to call
            Log::Error("UI event: a call to '" + call.method + "' has no target");
            continue;
        }
        UIActions::Invoke(*call.target, call.method);
    }
    for (auto& [id, listener] : listeners) listener();
}

}  // namespace engine
