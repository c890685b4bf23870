#pragma once
// The scene's directional light: it shines along its transform's forward axis. The first
// enabled light lights every lit material; with none, a fixed light from the upper left
// (rotation 50, -30, 0) does.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class Light final : public Component {
    VORRO_COMPONENT(Light)

public:
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    Color color() const { return color_; }
    void set_color(Color c) { color_ = c; }
    float intensity() const { return intensity_; }
    void set_intensity(float i) { intensity_ = i; }
    // Light that reaches surfaces facing away from the light, as a fraction of full light.
    float ambient() const { return ambient_; }
    void set_ambient(float a) { ambient_ = a; }

private:
    Color color_ = Color::white();
    float intensity_ = 1.0f;
    float ambient_ = 0.35f;
};

}  // namespace engine
