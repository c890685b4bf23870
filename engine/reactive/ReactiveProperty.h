#pragma once
// An observable value: a new listener hears the current value at once, then every change.
// Setting the value it already holds notifies nobody.
//
// If a listener sets a new value while a change is being delivered, the newer value is delivered
// to every listener right away and the rest of the older delivery is dropped: listeners never
// hear a value after a newer one.
#include <memory>
#include <utility>

#include "engine/reactive/Observable.h"

namespace engine {

// What callers get: they may read and listen, not set.
template <class T>
class IReadOnlyReactiveProperty : public IObservable<T> {
public:
    virtual const T& value() const = 0;
};

template <class T>
class ReactiveProperty final : public IReadOnlyReactiveProperty<T> {
public:
    using Handler = typename IObservable<T>::Handler;

    ReactiveProperty() : ReactiveProperty(T{}) {}
    explicit ReactiveProperty(T initial) : state_(std::make_shared<State>(std::move(initial))) {}
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;

    const T& value() const override { return state_->value; }

    void set_value(T v) {
        auto state = state_;  // the property may be destroyed by a listener
        if (state->value == v) return;
        state->value = std::move(v);
        ++state->version;
        T delivered = state->value;
        state->listeners->Emit(delivered, &state->version);
    }

    Subscription Subscribe(Handler onNext) const override {
        auto state = state_;
        auto slot = state->listeners->Add(std::move(onNext));
        T current = state->value;
        state->listeners->EmitTo(slot, current);
        return Subscription(std::move(slot));
    }

    bool HasObservers() const { return state_->listeners->liveCount() > 0; }
    const IReadOnlyReactiveProperty<T>& AsReadOnly() const { return *this; }

private:
    struct State {
        explicit State(T v) : value(std::move(v)), listeners(std::make_shared<detail::ListenerList<T>>()) {}
        T value;
        uint64_t version = 0;
        std::shared_ptr<detail::ListenerList<T>> listeners;
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine
