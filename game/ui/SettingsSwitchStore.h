#pragma once
// Keeps the player's sound and vibration choices across launches in the saved player data:
// the settings buttons save each choice, and this component applies the saved ones to the
// switches when it starts.
#include "engine/core/Component.h"

namespace ZoLib {

class SettingsSwitchStore : public engine::Component {
    VORRO_COMPONENT_NS(SettingsSwitchStore, "ZoLib")
public:
    // Runs after every creation hook of the scene, so the game manager has made the switches.
    void Start() override;

    static void SaveSound(bool enable);
    static void SaveVibe(bool enable);
    // Sets both switches to the saved choices (on when never saved).
    static void Restore();
};

}  // namespace ZoLib
