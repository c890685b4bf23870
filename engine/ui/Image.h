#pragma once
// A picture in a rectangle: a texture (or plain colour) drawn whole, or filled to a fraction
// horizontally, vertically or radially. A material with a "_Threshold" float (a "UI/Transition"
// material) draws the image as a cover: 1 covers the rectangle completely, 0 not at all, values
// between show a pattern of growing dots sweeping across it diagonally.
#include <memory>

#include "engine/core/Reflector.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
template <> struct EnumNames<ImageType> {
    static constexpr int first = 0;
    static constexpr const char* names[] = {"Simple", "Sliced", "Tiled", "Filled"};
};
template <> struct EnumNames<FillMethod> {
    static constexpr int first = 0;
    static constexpr const char* names[] = {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"};
};

class Image final : public Graphic {
    VORRO_COMPONENT(Image)

public:
    void Reflect(Reflector& r) override;

    // The picture (sprites are plain textures here).
    std::shared_ptr<Texture2D> sprite() const { return sprite_; }
    void set_sprite(std::shared_ptr<Texture2D> t) { sprite_ = std::move(t); }
    ImageType type() const { return type_; }
    void set_type(ImageType t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void set_fillMethod(FillMethod m) { fillMethod_ = m; }
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin() const { return fillOrigin_; }
    void set_fillOrigin(int o) { fillOrigin_ = o; }
    float fillAmount() const { return fillAmount_; }
    void set_fillAmount(float a);
    bool fillClockwise() const { return fillClockwise_; }
    void set_fillClockwise(bool c) { fillClockwise_ = c; }
    bool preserveAspect() const { return preserveAspect_; }
    void set_preserveAspect(bool p) { preserveAspect_ = p; }

    void Populate(UIMesh& mesh, float pixelsPerUnit) override;
    // A whole plain-colour image of full opacity (no picture, material or partial fill).
    bool OpaqueRect(Rect& local) const override;

private:
    Rect DrawRect() const;
    void PopulateFilled(UIMesh& mesh, const Rect& r, Color c, const std::shared_ptr<Texture>& tex);
    void PopulateCover(UIMesh& mesh, const Rect& r, Color c, float threshold, float pixelsPerUnit);

    std::shared_ptr<Texture2D> sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    // The cover pattern, remade when its threshold or size changes.
    std::shared_ptr<Texture2D> cover_;
    float coverThreshold_ = -1.0f;
};

}  // namespace engine
