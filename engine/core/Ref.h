#pragma once
// A weak handle to an entik, a component, or an interface a component implements.
// Reads as null once its object has been destroyed ("a destroyed object counts as absent").
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Assign(object); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Assign(other.get());
    }

    T* get() const { return anchor_ && anchor_->object ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    // True when this handle was set to an object that is gone (as opposed to never set).
    bool IsDangling() const { return anchor_ && !anchor_->object; }
    void Reset() {
        anchor_.reset();
        ptr_ = nullptr;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    void Assign(T* object) {
        ptr_ = object;
        if (!object) {
            anchor_.reset();
            return;
        }
        const Object* base;
        if constexpr (std::is_base_of_v<Object, T>) {
            base = object;
        } else {
            base = dynamic_cast<const Object*>(object);
        }
        anchor_ = base ? base->anchor() : nullptr;
        if (!anchor_) ptr_ = nullptr;
    }

    std::shared_ptr<detail::Anchor> anchor_;
    T* ptr_ = nullptr;
};

}  // namespace engine
