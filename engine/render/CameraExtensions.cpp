/*
 * Derives visible extents from the half-height and aspect, the full sizes doubling the halves;
 * orthographic() is not checked, so callers must pass an orthographic camera.
 */
#include "engine/render/CameraExtensions.h"

#include "engine/render/Camera.h"

// Half-height 5 at aspect 1.6 gives 8, hence a full width of 16.
float CameraExtensions::GetVisibleWidthHalf(const engine::Camera& cam) { return cam.orthographicSize() * cam.aspect(); }
float CameraExtensions::GetVisibleHeightHalf(const engine::Camera& cam) { return cam.orthographicSize(); }
float CameraExtensions::GetVisibleWidth(const engine::Camera& cam) { return 2.0f * GetVisibleWidthHalf(cam); }
float CameraExtensions::GetVisibleHeight(const engine::Camera& cam) { return 2.0f * GetVisibleHeightHalf(cam); }
