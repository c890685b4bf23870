/*
 * Builds view and projection matrices from the camera's settings and Transform, and converts
 * points between world, viewport and screen space. Viewport x and y run from 0 to 1 across
 * pixelRect(), while z carries the distance along the camera's own z axis unchanged, which is what
 * lets a point be converted back. The screen methods chain through the viewport ones. Enabling
 * registers the camera with RenderSystem, whose list main() and allCameras() read.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Entik.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Camera::Reflect(Reflector& r) {
    r("fieldOfView", fieldOfView_);
    r("nearClipPlane", near_);
    r("farClipPlane", far_);
    r("orthographic", orthographic_);
    r("orthographicSize", orthographicSize_);
    r("depth", depth_);
    r("clearFlags", clearFlags_);
    r("backgroundColor", background_);
    r("cullingMask", cullingMask_);
    r("rect", rect_);
}

void Camera::OnEnable() { Runtime::Current().Module<RenderSystem>().Register(this); }

void Camera::OnDisable() {
    if (auto* rs = Runtime::Current().FindModule<RenderSystem>()) rs->Unregister(this);
}

Camera* Camera::main() {
    auto* rs = Runtime::Current().FindModule<RenderSystem>();
    if (!rs) return nullptr;
    // The first tagged camera in RenderSystem's order wins when several carry the tag.
    for (Camera* c : rs->cameras())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    auto* rs = Runtime::Current().FindModule<RenderSystem>();
    return rs ? rs->cameras() : std::vector<Camera*>{};
}

Rect Camera::pixelRect() const {
    float w = 1, h = 1;
    if (Runtime::HasCurrent()) {
        auto& rs = Runtime::Current().Module<RenderSystem>();
        w = static_cast<float>(rs.screenWidth());
        h = static_cast<float>(rs.screenHeight());
    }
    Rect r = rect_;
    // Clamping the edges, not the size, cuts off what hangs outside: x -0.25 with width 0.5 on a
    // screen 800 wide leaves 0 to 0.25, or 200 pixels.
    float x0 = Mathf::Clamp01(r.x), y0 = Mathf::Clamp01(r.y);
    float x1 = Mathf::Clamp01(r.x + r.width), y1 = Mathf::Clamp01(r.y + r.height);
    return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    if (aspectSet_) return aspect_;
    Rect r = pixelRect();
    // An empty rectangle gives 1 instead of a division by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    // Scale stays at one, so a scaled transform neither stretches the view nor changes depths.
    return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one());
}

Matrix4x4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().inverse(); }

Matrix4x4 Camera::projectionMatrix() const {
    float a = aspect();
    // orthographicSize_ is half the view's height: 5 at aspect 2 spans -10 to 10 across and -5 to
    // 5 up.
    if (orthographic_)
        return Matrix4x4::Ortho(-orthographicSize_ * a, orthographicSize_ * a, -orthographicSize_, orthographicSize_,
                                near_, far_);
    return Matrix4x4::Perspective(fieldOfView_, a, near_, far_);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 v = worldToCameraMatrix().MultiplyPoint3x4(world);
    float a = aspect();
    float nx, ny;
    if (orthographic_) {
        nx = v.x / (orthographicSize_ * a);
        ny = v.y / orthographicSize_;
    } else {
        // At 90 degrees cot is 1, so with aspect 1 the view point (2, 1, 4) gives 0.5 and 0.25,
        // and the result is (0.75, 0.625, 4).
        float cot = 1.0f / std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
        // A point in the camera's own plane has no projection; keep it finite.
        float z = std::fabs(v.z) > 1e-7f ? v.z : 1e-7f;
        nx = v.x * cot / a / z;
        ny = v.y * cot / z;
    }
    // In perspective, a point behind the camera comes out mirrored, so check for a negative z
    // before using x and y.
    return {(nx + 1) * 0.5f, (ny + 1) * 0.5f, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
    float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1, z = vp.z;
    float a = aspect();
    Vector3 view;
    if (orthographic_) {
        view = {nx * orthographicSize_ * a, ny * orthographicSize_, z};
    } else {
        float tanHalf = std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
        // Undoes the perspective divide: viewport (0.75, 0.625, 4) at 90 degrees and aspect 1
        // returns to (2, 1, 4). With z 0 every point collapses onto the camera's position.
        view = {nx * z * tanHalf * a, ny * z * tanHalf, z};
    }
    return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 vp) const {
    Rect r = pixelRect();
    return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector3 vp) const {
    Vector3 origin = ViewportToWorldPoint({vp.x, vp.y, near_});
    // Orthographic rays are parallel; perspective rays follow the line from the camera through the
    // near-plane point.
    if (orthographic_) return Ray(origin, transform()->forward());
    return Ray(origin, origin - transform()->position());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

}  // namespace engine
