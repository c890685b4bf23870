#pragma once
// A view of the scene: perspective (vertical field of view) or orthographic (half-height
// `orthographicSize`), looking along its transform's +z with y up. Screen points are in pixels
// with the origin at the bottom-left corner; their z is the distance in front of the camera
// along its forward axis. Cameras draw in `depth` order; components on the camera's entik that
// implement OnRenderImage post-process its image.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflector.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/render/Rect.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// Extra textures a camera renders for its post effects (bit flags).
enum class DepthTextureMode : int { None = 0, Depth = 1, DepthNormals = 2, MotionVectors = 4 };
constexpr DepthTextureMode operator|(DepthTextureMode a, DepthTextureMode b) {
    return static_cast<DepthTextureMode>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr DepthTextureMode operator&(DepthTextureMode a, DepthTextureMode b) {
    return static_cast<DepthTextureMode>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr DepthTextureMode operator~(DepthTextureMode a) { return static_cast<DepthTextureMode>(~static_cast<int>(a)); }
inline DepthTextureMode& operator|=(DepthTextureMode& a, DepthTextureMode b) { return a = a | b; }
constexpr bool HasFlag(DepthTextureMode set, DepthTextureMode flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

template <> struct EnumNames<CameraClearFlags> {
    static constexpr int first = 1;
    static constexpr const char* names[] = {"Skybox", "SolidColor", "Depth", "Nothing"};
};

class Camera final : public Component {
    VORRO_COMPONENT(Camera)

public:
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    // The first enabled camera tagged "MainCamera"; null when there is none.
    static Camera* main();
    // Enabled cameras in drawing order (depth, then the order they were enabled).
    static std::vector<Camera*> allCameras();

    float fieldOfView() const { return fieldOfView_; }
    void set_fieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClipPlane() const { return near_; }
    void set_nearClipPlane(float d) { near_ = d; }
    float farClipPlane() const { return far_; }
    void set_farClipPlane(float d) { far_ = d; }
    bool orthographic() const { return orthographic_; }
    void set_orthographic(bool o) { orthographic_ = o; }
    float orthographicSize() const { return orthographicSize_; }
    void set_orthographicSize(float halfHeight) { orthographicSize_ = halfHeight; }
    // Width over height of the viewport unless set; ResetAspect returns to following the screen.
    float aspect() const;
    void set_aspect(float a) {
        aspect_ = a;
        aspectSet_ = true;
    }
    void ResetAspect() { aspectSet_ = false; }
    float depth() const { return depth_; }
    void set_depth(float d) { depth_ = d; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void set_clearFlags(CameraClearFlags f) { clearFlags_ = f; }
    Color backgroundColor() const { return background_; }
    void set_backgroundColor(Color c) { background_ = c; }
    int cullingMask() const { return cullingMask_; }
    void set_cullingMask(int mask) { cullingMask_ = mask; }
    // The viewport as fractions of the screen (x, y from the bottom-left).
    Rect rect() const { return rect_; }
    void set_rect(Rect r) { rect_ = r; }
    DepthTextureMode depthTextureMode() const { return depthTextureMode_; }
    void set_depthTextureMode(DepthTextureMode m) { depthTextureMode_ = m; }

    // The viewport in screen pixels and its size.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // From the near plane through the screen point (parallel to forward when orthographic).
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

private:
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    float aspect_ = 1.0f;
    bool aspectSet_ = false;
    float depth_ = 0.0f;
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    Color background_{0.19f, 0.30f, 0.47f, 0.0f};
    int cullingMask_ = -1;
    Rect rect_{0, 0, 1, 1};
    DepthTextureMode depthTextureMode_ = DepthTextureMode::None;
};

}  // namespace engine
