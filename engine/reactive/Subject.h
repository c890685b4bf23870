#pragma once
// An event stream: publishes each value to the listeners subscribed at that moment. It keeps no
// current value, so a new listener hears only what is published after it subscribed.
#include "engine/reactive/Observable.h"

namespace engine {

template <class T>
class Subject final : public IObservable<T> {
public:
    using Handler = typename IObservable<T>::Handler;

    Subject() : listeners_(std::make_shared<detail::ListenerList<T>>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    void OnNext(const T& value) {
        auto listeners = listeners_;  // the subject may be destroyed by a listener
        listeners->Emit(value);
    }
    Subscription Subscribe(Handler onNext) const override {
        return Subscription(listeners_->Add(std::move(onNext)));
    }
    bool HasObservers() const { return listeners_->liveCount() > 0; }
    size_t observerCount() const { return listeners_->liveCount(); }

    // Read-only view for callers that should listen but not publish.
    const IObservable<T>& AsObservable() const { return *this; }

private:
    std::shared_ptr<detail::ListenerList<T>> listeners_;
};

}  // namespace engine
