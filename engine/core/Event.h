#pragma once
// A plain multicast callback list for engine notifications (scene loaded, unloaded...).
// Listeners may add or remove listeners while being called; changes apply to the next call.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    int Add(Listener listener) {
        int id = nextId_++;
        listeners_.push_back({id, std::move(listener)});
        return id;
    }
    void Remove(int id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->first == id) {
                listeners_.erase(it);
                return;
            }
    }
    bool empty() const { return listeners_.empty(); }
    explicit operator bool() const { return !listeners_.empty(); }
    int operator+=(Listener listener) { return Add(std::move(listener)); }
    void operator-=(int id) { Remove(id); }
    void operator()(Args... args) const { Invoke(args...); }
    void Clear() { listeners_.clear(); }

    void Invoke(Args... args) const {
        auto snapshot = listeners_;
        for (auto& [id, listener] : snapshot) listener(args...);
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
