#pragma once
// What an orthographic camera shows, in world units: the full and half visible width and
// height (2 x half-height x aspect, and 2 x half-height).
namespace engine {
class Camera;
}

class CameraExtensions {
public:
    static float GetVisibleWidth(const engine::Camera& cam);
    static float GetVisibleHeight(const engine::Camera& cam);
    static float GetVisibleWidthHalf(const engine::Camera& cam);
    static float GetVisibleHeightHalf(const engine::Camera& cam);
};
