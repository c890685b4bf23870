#pragma once
// A label in the player's language: Japanese when the system language is Japanese, English
// otherwise (the rule the consent dialog follows). Sets the text of the label on its object
// when created.
#include <string>

#include "engine/core/Component.h"

namespace App::Core {

class UILocalizedText : public engine::Component {
    VORRO_COMPONENT_NS(UILocalizedText, "App.Core")
public:
    void Reflect(engine::Reflector& r) override;
    void Awake() override;

    // The text for the running program's language.
    const std::string& Current() const;

    std::string Japanese;
    std::string English;
};

}  // namespace App::Core
