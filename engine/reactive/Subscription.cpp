#include "engine/reactive/Subscription.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/reactive/SubscriptionOwners.h"

namespace engine {

void Subscription::AddTo(Object* owner) && {
    if (!link_) return;
    if (!owner || !owner->anchor() || !owner->anchor()->object) {
        Log::Error("Subscription.AddTo: the owner is missing or destroyed; the subscription ends now");
        Dispose();
        return;
    }
    link_->TieTo(owner);
    if (Runtime::HasCurrent()) {
        Runtime::Current().Module<SubscriptionOwners>().Keep(owner, std::move(*this));
    } else {
        // No frame loop to sweep: the tie alone keeps the listener from outliving its owner.
        link_.reset();
    }
}

void Subscription::AddTo(CompositeSubscription& bag) && { bag.Add(std::move(*this)); }

void CompositeSubscription::Add(Subscription subscription) {
    if (subscription.IsActive()) items_.push_back(std::move(subscription));
}

void CompositeSubscription::Dispose() {
    // Disposing may run listeners' clean-up that adds to this bag; take the list first.
    auto items = std::move(items_);
    items_.clear();
    for (auto& s : items) s.Dispose();
}

void SubscriptionOwners::Keep(Object* owner, Subscription subscription) {
    kept_.emplace_back(Ref<Object>(owner), std::move(subscription));
}

void SubscriptionOwners::Sweep() {
    std::vector<Subscription> ended;
    size_t w = 0;
    for (size_t r = 0; r < kept_.size(); ++r) {
        if (kept_[r].first && kept_[r].second.IsActive()) {
            if (w != r) kept_[w] = std::move(kept_[r]);
            ++w;
        } else {
            ended.push_back(std::move(kept_[r].second));
        }
    }
    kept_.resize(w);
    // `ended` disposes here, after the list is consistent again.
}

}  // namespace engine
