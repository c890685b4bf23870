#pragma once
// Runs the consent flow once: the opt-out link handler, the app-tracking prompt where the
// system has one, then the consent decision and the tools' initialisation.
#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Component;
}
namespace Qv::ATT {
class IAtt;
}

namespace Qv::QvL {

class PrivacyTrackingConsent;

class Launcher {
public:
    Launcher(std::shared_ptr<ATT::IAtt> att, std::shared_ptr<PrivacyTrackingConsent> privacyTrackingConsent)
        : _att(std::move(att)), _privacyTrackingConsent(std::move(privacyTrackingConsent)) {}

    // Starts the flow on `runner`: it runs until its first wait and goes on in later frames;
    // `onCompleted` is called once, when every tool has been initialised (or given up on).
    void Initialize(engine::Component& runner, std::function<void()> onCompleted);

    // Creates the "UrlParameterHandler" object and checks the launching link once, at once.
    static void InstantiateUrlParameterHandler();

private:
    engine::Routine Run(engine::Ref<engine::Component> runner, std::function<void()> onCompleted);
    engine::Task<void> Initialize(engine::Ref<engine::Component> runner);

    std::shared_ptr<ATT::IAtt> _att;
    std::shared_ptr<PrivacyTrackingConsent> _privacyTrackingConsent;
};

}  // namespace Qv::QvL
