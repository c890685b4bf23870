/*
 * Runs the consent flow as one coroutine: the link handler is created first, then comes the
 * app-tracking prompt where required, then the consent controller, and the completion callback
 * last.
 */
#include "game/privacy/Launcher.h"

#include "engine/core/Component.h"
#include "engine/core/Entik.h"
#include "game/privacy/AttRequiredChecker.h"
#include "game/privacy/IAtt.h"
#include "game/privacy/PrivacyTrackingConsent.h"
#include "game/privacy/UrlParameterHandler.h"

namespace Qv::QvL {

void Launcher::Initialize(engine::Component& runner, std::function<void()> onCompleted) {
    InstantiateUrlParameterHandler();
    runner.StartCoroutine(Run(engine::Ref<engine::Component>(&runner), std::move(onCompleted)));
}

void Launcher::InstantiateUrlParameterHandler() {
    auto* handler = engine::Entik::Create("UrlParameterHandler")->AddComponent<PTT::UrlParameterHandler>();
    handler->CheckUrlParameter();
}

// Runner and callback are taken by value so that the coroutine keeps its own copies across its
// waits.
engine::Routine Launcher::Run(engine::Ref<engine::Component> runner, std::function<void()> onCompleted) {
    co_await Initialize(runner);
    if (onCompleted) onCompleted();
}

engine::Task<void> Launcher::Initialize(engine::Ref<engine::Component> runner) {
    bool hasConsentDefaultValue = false;
    if (ATT::AttRequiredChecker::AttRequired()) {
        if (_att) co_await _att->ShowAtt();
        // Whatever the prompt's answer, a message from the server then makes the decision final.
        hasConsentDefaultValue = true;
    }
    // The last argument makes opt in the default for when neither a stored answer nor a dialog
    // decides.
    co_await _privacyTrackingConsent->Initialize(runner, hasConsentDefaultValue, true);
}

}  // namespace Qv::QvL
