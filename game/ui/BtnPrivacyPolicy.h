#pragma once
// A button that opens the privacy policy page in the system browser.
#include <string>

#include "engine/core/Component.h"

namespace ZoLib {

class BtnPrivacyPolicy : public engine::Component {
    VORRO_COMPONENT_NS(BtnPrivacyPolicy, "ZoLib")
public:
    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    void OnClick();

    std::string Url;
};

}  // namespace ZoLib
