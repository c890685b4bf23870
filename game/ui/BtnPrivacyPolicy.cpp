#include "game/ui/BtnPrivacyPolicy.h"

#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/OpenURL.h"
#include "engine/ui/Button.h"

namespace ZoLib {

void BtnPrivacyPolicy::Reflect(engine::Reflector& r) { r("Url", Url); }

void BtnPrivacyPolicy::Awake() {
    auto* button = GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Error("BtnPrivacyPolicy: '" + entik()->name() + "' has no Button");
        return;
    }
    button->onClick().AddListener([this] { OnClick(); });
}

// OpenURL refuses anything but http(s), so a bad address in the scene opens nothing.
void BtnPrivacyPolicy::OnClick() { engine::OpenURL(Url); }

}  // namespace ZoLib
