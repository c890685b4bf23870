#pragma once
// A listener's registration with an observable. Disposing it (or letting it go out of scope)
// stops the listener; `AddTo(owner)` hands it to a scene object instead, so it ends when that
// object is destroyed:
//
//   input->OnTouchBegan().Subscribe([this](const auto& t) { TouchStart(t); }).AddTo(this);
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class CompositeSubscription;

namespace detail {

// Shared by a listener's slot in its source and the Subscription that controls it.
class SubscriptionLink {
public:
    virtual ~SubscriptionLink() = default;
    virtual void Dispose() = 0;
    virtual bool IsActive() const = 0;

    // From now on the listener is skipped (and dropped) once `owner` is destroyed.
    void TieTo(Object* owner) {
        owner_ = Ref<Object>(owner);
        tied_ = true;
    }

protected:
    bool OwnerGone() const { return tied_ && !owner_; }

private:
    Ref<Object> owner_;
    bool tied_ = false;
};

}  // namespace detail

class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::shared_ptr<detail::SubscriptionLink> link) : link_(std::move(link)) {}
    ~Subscription() { Dispose(); }
    Subscription(Subscription&& other) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Dispose();
            link_ = std::move(other.link_);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    // Stops the listener; it is not called again, even later in a notification already running.
    // Safe to call more than once and from inside the listener itself.
    void Dispose() {
        if (auto link = std::move(link_)) link->Dispose();
    }
    bool IsActive() const { return link_ && link_->IsActive(); }

    // The subscription now ends when `owner` (an entik or component) is destroyed; this handle
    // is emptied. A null or already destroyed owner ends the subscription at once.
    void AddTo(Object* owner) &&;
    // The subscription now ends when `bag` is disposed or destroyed.
    void AddTo(CompositeSubscription& bag) &&;

private:
    std::shared_ptr<detail::SubscriptionLink> link_;
};

// Several subscriptions that end together.
class CompositeSubscription {
public:
    CompositeSubscription() = default;
    ~CompositeSubscription() { Dispose(); }
    CompositeSubscription(const CompositeSubscription&) = delete;
    CompositeSubscription& operator=(const CompositeSubscription&) = delete;

    void Add(Subscription subscription);
    // Ends every subscription held; the bag can be reused afterwards.
    void Dispose();
    size_t size() const { return items_.size(); }

private:
    std::vector<Subscription> items_;
};

}  // namespace engine
