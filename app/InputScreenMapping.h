#pragma once
// Maps a pointer position recorded on a screen of one size to the screen of another, so that a
// recorded stroke lands on the same spot of the stage: through the stage camera's screen
// fitting (ZoLib::CameraAdjustFieldOfView) when the camera has it, else keeping the camera's
// vertical extent. Positions are pixels with the origin at the bottom left; the screen centre
// stays the centre.
#include "engine/math/Vector2.h"

namespace engine {
class Camera;
}

namespace vorro_app {

struct InputScreenMapping {
    // How much of the world a camera shows at a screen size, relative to its designed view:
    // the half-height and half-width of its view, in arbitrary but consistent units.
    struct ViewExtent {
        float halfWidth = 1.0f;
        float halfHeight = 1.0f;
    };

    // `camera` null: a plain proportional mapping.
    static engine::Vector2 Map(engine::Vector2 point, engine::Vector2 from, engine::Vector2 to,
                               const engine::Camera* camera);

    // The view of `camera` at a screen of `size`, from what it shows at the current screen.
    static ViewExtent ExtentAt(const engine::Camera& camera, engine::Vector2 current, engine::Vector2 size);
};

}  // namespace vorro_app
