#pragma once
// Puts a copy of the consent dialog template in the current scene and waits for the answer.
// The dialog stays on screen after the answer, until the consent scene is replaced.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Entik;
}

namespace Qv::QvL {

class ConsentDialogPresenter {
public:
    explicit ConsentDialogPresenter(engine::Ref<engine::Entik> dialogTemplate) : _dialogTemplate(dialogTemplate) {}

    // A template with a dialog component on it is set.
    bool CanShowDialog() const;
    // True for agree. Call only when CanShowDialog().
    engine::Task<bool> ShowDialog(std::string text, std::string developerText);
    // Whether the last dialog got the player's answer; false when it went away before one.
    bool lastDialogAnswered() const { return lastDialogAnswered_; }

private:
    engine::Ref<engine::Entik> _dialogTemplate;
    bool lastDialogAnswered_ = false;
};

}  // namespace Qv::QvL
