/*
 * Registers each component type of the UI layer with the registry it is given, so a type left out
 * of this list is not registered here; the call keeps no state of its own.
 */
#include "engine/ui/UIComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterUIComponents(ComponentRegistry& registry) {
    registry.Register<Button>();
    registry.Register<Canvas>();
    registry.Register<CanvasScaler>();
    registry.Register<Image>();
    registry.Register<RectTransform>();
    registry.Register<RichText>();
    registry.Register<Text>();
}

}  // namespace engine
