#pragma once
// Base of every visible UI element (Image, Text, RichText): a colour, whether it takes pointer
// hits, an optional material, and the mesh it draws in its RectTransform's rectangle. A button
// tints its target graphic through `tint`, which multiplies the colour when drawn, so a colour
// tween and a pressed state never fight over one value.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/ui/UIMesh.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    void Reflect(Reflector& r) override;
    // Adds the RectTransform a graphic needs when the entik has none.
    void Awake() override;

    Color color() const { return color_; }
    void set_color(Color c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void set_raycastTarget(bool on) { raycastTarget_ = on; }
    std::shared_ptr<Material> material() const { return material_; }
    void set_material(std::shared_ptr<Material> m) { material_ = std::move(m); }
    Color tint() const { return tint_; }
    void set_tint(Color c) { tint_ = c; }

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // The mesh in local units; `pixelsPerUnit` is how many screen pixels one unit covers.
    virtual void Populate(UIMesh& mesh, float pixelsPerUnit) = 0;
    // Whether a screen point hits this graphic (its rectangle by default).
    virtual bool Raycast(Vector2 screenPoint) const;
    // A rectangle (local units) that this graphic, as it stands, paints wholly opaque; false
    // when it paints none for sure (the default).
    virtual bool OpaqueRect(Rect& local) const {
        (void)local;
        return false;
    }

protected:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
    std::shared_ptr<Material> material_;
    Color tint_ = Color::white();
};

}  // namespace engine
