/*
 * Carries a pointer position between screen sizes by way of what a camera shows on each. Map turns
 * the point into fractions measured from the screen centre, scales them by the ratio of the two
 * extents from ExtentAt, and turns them back into pixels. ExtentAt works from the camera's live
 * size, so that size must already be fitted to the screen passed as `current`; Map passes its
 * target screen there.
 */
#include "game/ui/InputScreenMapping.h"

#include <cmath>

#include "engine/core/Entik.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"
#include "game/ui/CameraAdjustFieldOfView.h"

namespace App::Core {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// The factor the fitting applies at a screen size: to the orthographic size, or to the vertical
// field of view of a perspective camera (only on screens taller than the design).
float FittingFactor(const ZoLib::CameraAdjustFieldOfView& fit, bool orthographic, engine::Vector2 size) {
    float bw = static_cast<float>(fit.BaseAspectWidth), bh = static_cast<float>(fit.BaseAspectHeight);
    if (bw <= 0 || bh <= 0 || size.x <= 0 || size.y <= 0) return 1.0f;
    if (orthographic) return (bw / bh) / (size.x / size.y);
    float base = bh / bw, screen = size.y / size.x;
    // A 1080 x 2400 screen against 750 x 1334 gives 2.222 / 1.779, about 1.25; a screen no taller
    // in shape than the design gives 1.
    return base < screen ? screen / base : 1.0f;
}

}  // namespace

InputScreenMapping::ViewExtent InputScreenMapping::ExtentAt(const engine::Camera& camera, engine::Vector2 current,
                                                            engine::Vector2 size) {
    const auto* fit = camera.entik() ? camera.GetComponent<ZoLib::CameraAdjustFieldOfView>() : nullptr;
    float aspect = size.y > 0 ? size.x / size.y : 1.0f;
    ViewExtent e;
    if (camera.orthographic()) {
        float h = camera.orthographicSize();
        // The live size already contains the factor for `current`. Dividing it out gives the
        // designed size, to which the factor for `size` is then applied.
        if (fit) h = h / FittingFactor(*fit, true, current) * FittingFactor(*fit, true, size);
        e.halfHeight = h;
    } else {
        float fov = camera.fieldOfView();
        if (fit) fov = fov / FittingFactor(*fit, false, current) * FittingFactor(*fit, false, size);
        // The fitting scales the angle itself, so the tangent, the half-height at distance 1, has
        // to be taken afterwards.
        e.halfHeight = std::tan(fov * 0.5f * kDegToRad);
    }
    e.halfWidth = e.halfHeight * aspect;
    return e;
}

const engine::Camera* InputScreenMapping::StageCamera() {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    // The first camera found in the active scene wins, so a scene with several depends on the
    // search order.
    for (auto* camera : engine::Entik::FindObjectsOfType<engine::Camera>())
        if (active && camera->entik()->scene() == active) return camera;
    return engine::Camera::main();
}

engine::Vector2 InputScreenMapping::CurrentScreen() {
    return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

engine::Vector2 InputScreenMapping::Map(engine::Vector2 point, engine::Vector2 from, engine::Vector2 to,
                                        const engine::Camera* camera) {
    if (from.x <= 0 || from.y <= 0 || to.x <= 0 || to.y <= 0) return point;
    if (from == to) return point;
    // From the recorded screen's centre, in fractions of its half size.
    float nx = point.x / from.x * 2.0f - 1.0f;
    float ny = point.y / from.y * 2.0f - 1.0f;
    if (camera) {
        ViewExtent a = ExtentAt(*camera, to, from), b = ExtentAt(*camera, to, to);
        if (b.halfWidth > 0 && b.halfHeight > 0) {
            // Without a fitting, going from 540 x 960 to 960 x 960 gives half-widths of 0.5625 and
            // 1 times the half-height: x = 540 has nx = 1, scaled to 0.5625, and lands at 750,
            // while y stays as it was.
            nx *= a.halfWidth / b.halfWidth;
            ny *= a.halfHeight / b.halfHeight;
        }
    }
    return {(nx + 1.0f) * 0.5f * to.x, (ny + 1.0f) * 0.5f * to.y};
}

}  // namespace App::Core
