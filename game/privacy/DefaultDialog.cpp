#include "game/privacy/DefaultDialog.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"

namespace Qv::QvL {

void DefaultDialog::Reflect(engine::Reflector& r) {
    r("_messageText", _messageText);
    r("_developerText", _developerText);
    r("_disagreeText", _disagreeText);
    r("_agreeText", _agreeText);
}

void DefaultDialog::SetText(const std::string& messageText, const std::string& developerText) {
    if (_messageText) _messageText->set_text(messageText);
    if (_developerText) _developerText->set_text(developerText);
    if (engine::Application::systemLanguage() == engine::SystemLanguage::Japanese) {
        if (_disagreeText) _disagreeText->set_text(kDisagreeJapanese);
        if (_agreeText) _agreeText->set_text(kAgreeJapanese);
    }
    FitMessage();
}

void DefaultDialog::LateUpdate() { FitMessage(); }

// The server decides the message's length; the box is fixed by the template. One step of type
// smaller at a time until it fits, from the template's size down to the floor.
void DefaultDialog::FitMessage() {
    if (!_messageText) return;
    auto* rect = _messageText->rectTransform();
    if (!rect) return;
    const engine::Rect box = rect->rect();
    const float scale = rect->localToScreen().UniformScale();
    if (_messageText->text() == fittedText_ && box.width == fittedWidth_ && box.height == fittedHeight_ &&
        scale == fittedScale_)
        return;
    if (templateFontSize_ <= 0) templateFontSize_ = _messageText->fontSize();
    float size = templateFontSize_;
    _messageText->set_fontSize(size);
    while (size > kMinMessageFontSize && _messageText->layout().bounds.height > box.height) {
        size = std::max(kMinMessageFontSize, size - 1.0f);
        _messageText->set_fontSize(size);
    }
    if (_messageText->layout().bounds.height > box.height && _messageText->text() != fittedText_)
        engine::Log::Warning("#QvL: the consent message is too long for the dialog even in the smallest type");
    fittedText_ = _messageText->text();
    fittedWidth_ = box.width;
    fittedHeight_ = box.height;
    fittedScale_ = scale;
}

void DefaultDialog::OnAgree() {
    _isSelected = true;
    _isAgree = true;
}

void DefaultDialog::OnDisagree() {
    _isSelected = true;
    _isAgree = false;
}

// The wait runs in the launcher's routine, not the dialog's, so it looks at the dialog through a
// handle: a dialog destroyed before an answer counts as no consent.
engine::Task<bool> DefaultDialog::WaitConsent() {
    engine::Ref<DefaultDialog> self(this);
    while (self && !self->_isSelected) co_await engine::WaitForSecondsRealtime{0.1f};
    if (!self) {
        engine::Log::Warning("#QvL: the consent dialog went away before an answer; tracking stays off");
        co_return false;
    }
    co_return self->_isAgree;
}

}  // namespace Qv::QvL
