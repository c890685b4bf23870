/*
 * Chooses between two texts by the system language and writes the choice to the label once, in
 * Awake, so a later language change leaves the label as it is.
 */
#include "game/ui/UILocalizedText.h"

#include "engine/core/Application.h"
#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/ui/TextBase.h"

namespace App::Core {

void UILocalizedText::Reflect(engine::Reflector& r) {
    r("Japanese", Japanese);
    r("English", English);
}

const std::string& UILocalizedText::Current() const {
    return engine::Application::systemLanguage() == engine::SystemLanguage::Japanese ? Japanese : English;
}

void UILocalizedText::Awake() {
    auto* label = GetComponent<engine::TextBase>();
    // Without a label the error names the object.
    if (!label) {
        engine::Log::Error("UILocalizedText: '" + entik()->name() + "' has no label");
        return;
    }
    label->set_text(Current());
}

}  // namespace App::Core
