#pragma once
// Keeps the subscriptions handed to scene objects with Subscription::AddTo and ends each one
// once its owner is gone. Listeners are never called after their owner's destruction (they
// check the owner on every call); this module frees them at the end of that frame.
#include <utility>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/reactive/Subscription.h"

namespace engine {

class SubscriptionOwners : public EngineModule {
public:
    void Keep(Object* owner, Subscription subscription);
    // Ends the subscriptions whose owner has been destroyed.
    void Sweep();
    size_t size() const { return kept_.size(); }

    void OnFrameEnd() override { Sweep(); }

private:
    std::vector<std::pair<Ref<Object>, Subscription>> kept_;
};

}  // namespace engine
