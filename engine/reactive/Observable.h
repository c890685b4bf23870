#pragma once
// Something that can be listened to: event streams (Subject) and observable values
// (ReactiveProperty).
//
// Notification rules, the same for every source:
// - listeners run synchronously, in subscription order;
// - a listener added during a notification does not hear the value being delivered, only later ones;
// - a listener disposed during a notification is not called again, even if its turn in the
//   running notification has not come yet;
// - a listener may publish again from inside a notification; that nested notification is
//   delivered in full before the outer one goes on.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/reactive/Subscription.h"

namespace engine {

// The value of a stream that carries no data.
struct Unit {
    constexpr bool operator==(const Unit&) const = default;
};

template <class T>
class IObservable {
public:
    using Handler = std::function<void(const T&)>;
    virtual ~IObservable() = default;
    virtual Subscription Subscribe(Handler onNext) const = 0;
};

namespace detail {

// The listeners of one source. Held by shared_ptr so that a notification survives its source
// being destroyed by one of the listeners.
template <class T>
class ListenerList : public std::enable_shared_from_this<ListenerList<T>> {
public:
    using Handler = std::function<void(const T&)>;

    class Slot : public SubscriptionLink {
    public:
        Slot(Handler h, std::weak_ptr<ListenerList> owner) : handler(std::move(h)), list(std::move(owner)) {}
        void Dispose() override {
            if (!active) return;
            active = false;
            if (auto l = list.lock()) l->OnSlotEnded();
        }
        bool IsActive() const override { return active && !OwnerGone(); }
        // False when the listener has ended, marking it ended if its owner is gone.
        bool Live() {
            if (active && OwnerGone()) Dispose();
            return active;
        }

        Handler handler;
        bool active = true;
        std::weak_ptr<ListenerList> list;
    };

    std::shared_ptr<Slot> Add(Handler handler) {
        auto slot = std::make_shared<Slot>(std::move(handler), this->weak_from_this());
        slots_.push_back(slot);
        return slot;
    }

    // Calls every listener present when the call starts. When `version` is given, a change of
    // *version (a newer value published from inside) stops this delivery: the nested one has
    // already given every listener the newer value.
    void Emit(const T& value, const uint64_t* version = nullptr) {
        auto keepAlive = this->shared_from_this();
        uint64_t expected = version ? *version : 0;
        ++depth_;
        size_t n = slots_.size();
        for (size_t i = 0; i < n; ++i) {
            if (version && *version != expected) break;
            std::shared_ptr<Slot> slot = slots_[i];  // a copy: listeners may add slots
            if (slot->Live()) slot->handler(value);
        }
        --depth_;
        if (depth_ == 0 && ended_) Compact();
    }

    // Calls one listener, as a notification (used to give a new subscriber the current value).
    void EmitTo(const std::shared_ptr<Slot>& slot, const T& value) {
        auto keepAlive = this->shared_from_this();
        ++depth_;
        if (slot->Live()) slot->handler(value);
        --depth_;
        if (depth_ == 0 && ended_) Compact();
    }

    size_t liveCount() const {
        size_t n = 0;
        for (auto& s : slots_)
            if (s->IsActive()) ++n;
        return n;
    }

private:
    void OnSlotEnded() {
        ended_ = true;
        if (depth_ == 0) Compact();
    }
    // Drops ended listeners; only between notifications, so no running handler is destroyed.
    void Compact() {
        ended_ = false;
        std::vector<std::shared_ptr<Slot>> dropped;
        size_t w = 0;
        for (size_t r = 0; r < slots_.size(); ++r) {
            if (slots_[r]->active) {
                if (w != r) slots_[w] = std::move(slots_[r]);
                ++w;
            } else {
                dropped.push_back(std::move(slots_[r]));
            }
        }
        slots_.resize(w);
        // Free the listeners' captures now rather than when their handles go away. Clearing a
        // handler can run destructors that dispose other slots; those only mark themselves.
        ++depth_;
        for (auto& s : dropped) s->handler = nullptr;
        --depth_;
        if (ended_) Compact();
    }

    std::vector<std::shared_ptr<Slot>> slots_;
    int depth_ = 0;
    bool ended_ = false;
};

}  // namespace detail
}  // namespace engine
