#pragma once
// A number drawn on a quad in the world (a ball's "2048"): bold glyphs with a dark outline, made
// into a texture once when the label is created.
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace App::Vorro {

class NumberLabel : public engine::Component {
    VORRO_COMPONENT_NS(NumberLabel, "App.Vorro")

public:
    void Reflect(engine::Reflector& r) override;
    void Awake() override { Build(); }

    const std::string& text() const { return _Text; }

private:
    void Build();

    std::string _Text = "2";
    float _Height = 0.42f;       // glyph height in world units
    float _MaxWidth = 0.8f;      // long numbers shrink to fit
    engine::Color _Color = engine::Color::white();
    engine::Color _OutlineColor{0.12f, 0.12f, 0.16f, 1.0f};
    int _OutlinePixels = 6;
};

}  // namespace App::Vorro
