/*
 * Shows a copy of the template and waits for its dialog's answer, noting separately whether that
 * answer came from a dialog still present.
 */
#include "game/privacy/ConsentDialogPresenter.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "game/privacy/IDialog.h"

namespace Qv::QvL {
namespace {

// A dialog on the root wins over one on a child; a null root gives null, so an unset template
// counts as not showable.
IDialog* FindDialog(engine::Entik* root) {
    if (!root) return nullptr;
    if (auto* dialog = root->GetComponent<IDialog>()) return dialog;
    return root->GetComponentInChildren<IDialog>(true);
}

}  // namespace

bool ConsentDialogPresenter::CanShowDialog() const { return FindDialog(_dialogTemplate.get()) != nullptr; }

engine::Task<bool> ConsentDialogPresenter::ShowDialog(std::string text, std::string developerText) {
    lastDialogAnswered_ = false;
    engine::Entik* copy = engine::Instantiate(_dialogTemplate.get());
    IDialog* dialog = FindDialog(copy);
    if (!dialog) {
        engine::Log::Error("#QvL: the consent dialog template has no dialog component");
        co_return false;
    }
    dialog->SetText(text, developerText);
    engine::Trace::Write("consent_dialog", {{"shown", true}});
    engine::Ref<engine::Entik> shown(copy);
    bool agreed = co_await dialog->WaitConsent();
    // The Ref is empty if the copy was destroyed during the wait, which tells a real refusal from
    // a dialog that went away.
    lastDialogAnswered_ = static_cast<bool>(shown);
    co_return agreed;
}

}  // namespace Qv::QvL
