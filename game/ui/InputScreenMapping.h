#pragma once
// Maps a pointer position recorded on a screen of one size to the screen of another, so that a
// recorded stroke lands on the same spot of the stage: through the stage camera's screen
// fitting (ZoLib::CameraAdjustFieldOfView) when the camera has it, else keeping the camera's
// vertical extent. Positions are pixels with the origin at the bottom left; the screen centre
// stays the centre. Replays of input files and the hint's ghost strokes share it.
#include "engine/math/Vector2.h"

namespace engine {
class Camera;
}

namespace App::Core {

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

    // The camera recorded positions are fitted through: the active scene's (the stage scene
    // while a stage plays), else the main camera; null when there is none.
    static const engine::Camera* StageCamera();
    // The screen of the moment, in pixels.
    static engine::Vector2 CurrentScreen();
};

}  // namespace App::Core
