#pragma once
// The consent dialog on the template: the message, the developer links, and agree and disagree
// buttons (wired to OnAgree and OnDisagree). On a Japanese system the buttons read
// "同意する" and "同意しない"; elsewhere they keep the template's labels. A message too long
// for its box is set in smaller type, so it never runs over the links and the buttons.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/privacy/IDialog.h"

namespace engine {
class RichText;
}

namespace Qv::QvL {

class DefaultDialog final : public engine::Component, public IDialog {
    VORRO_COMPONENT_NS(DefaultDialog, "Qv.QvL")

public:
    void Reflect(engine::Reflector& r) override;
    void LateUpdate() override;

    void SetText(const std::string& messageText, const std::string& developerText) override;
    engine::Task<bool> WaitConsent() override;
    void OnAgree();
    void OnDisagree();

    bool isSelected() const { return _isSelected; }
    bool isAgree() const { return _isAgree; }

    static constexpr const char* kAgreeJapanese = "同意する";
    static constexpr const char* kDisagreeJapanese = "同意しない";
    // The smallest type a long message is set in to fit its box.
    static constexpr float kMinMessageFontSize = 16.0f;

private:
    // Fits the message to its box again when the text, the box or the screen scale changed.
    void FitMessage();

    bool _isSelected = false;
    bool _isAgree = false;
    engine::Ref<engine::RichText> _messageText;
    engine::Ref<engine::RichText> _developerText;
    engine::Ref<engine::RichText> _disagreeText;
    engine::Ref<engine::RichText> _agreeText;

    float templateFontSize_ = 0;  // the message's size as the template sets it
    std::string fittedText_;
    float fittedWidth_ = -1, fittedHeight_ = -1, fittedScale_ = -1;
};

}  // namespace Qv::QvL
