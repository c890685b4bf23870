/*
 * Finds a place on the screen where the target element covers none of the stage's objects. Place
 * turns on a per-frame check and tries at once; LateUpdate repeats the try until Stop or disabling
 * ends it. Each try projects the stage's meshes to screen rectangles, moves the target through
 * Spots in order and keeps the first free one, so earlier spots are preferred.
 */
#include "game/ui/UIStageClearPlacer.h"

#include <algorithm>

#include "engine/core/Entik.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/stage/Stage.h"

namespace App::Core {
namespace {

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    // Strict comparisons, so rectangles that merely share an edge do not overlap.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

void UIStageClearPlacer::Reflect(engine::Reflector& r) {
    r("_mTarget", _mTarget);
    r("Spots", Spots);
    r("Margin", Margin);
}


std::vector<engine::Rect> UIStageClearPlacer::StageObjectsOnScreen() {
    std::vector<engine::Rect> out;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return out;
    for (auto* stage : engine::Entik::FindObjectsOfType<App::Vorro::Stage>()) {
        engine::Transform* container = stage->Container();
        if (!container) continue;
        for (auto* renderer : container->entik()->GetComponentsInChildren<engine::MeshRenderer>()) {
            auto* filter = renderer->entik()->GetComponent<engine::MeshFilter>();
            // A mesh without vertices would leave the bounds below inverted, at their starting
            // values.
            if (!filter || !filter->sharedMesh() || filter->sharedMesh()->vertices().empty()) continue;
            engine::Matrix4x4 toWorld = renderer->transform()->localToWorldMatrix();
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            // Projects each vertex rather than the corners of a box, so the rectangle fits a
            // rotated mesh closely.
            for (const auto& v : filter->sharedMesh()->vertices()) {
                engine::Vector3 s = camera->WorldToScreenPoint(toWorld.MultiplyPoint3x4(v));
                x0 = std::min(x0, s.x);
                y0 = std::min(y0, s.y);
                x1 = std::max(x1, s.x);
                y1 = std::max(y1, s.y);
            }
            out.push_back({x0, y0, x1 - x0, y1 - y0});
        }
    }
    return out;
}

bool UIStageClearPlacer::Place() {
    _mPlacing = true;
    return PlaceNow();
}

// Ends the checks only; the target stays shown or hidden as the last try left it.
void UIStageClearPlacer::Stop() { _mPlacing = false; }

void UIStageClearPlacer::OnDisable() { Stop(); }

// The stage can still be setting itself up when the title comes, so the spot is checked again
// every frame while the element is wanted.
void UIStageClearPlacer::LateUpdate() {
    if (_mPlacing) PlaceNow();
}

bool UIStageClearPlacer::PlaceNow() {
    auto* target = _mTarget.get();
    if (!target) return false;
    const auto objects = StageObjectsOnScreen();
    const engine::Canvas* canvas = target->rootCanvas();
    // Margin is in canvas units: 10 at a scale factor of 2 adds 20 pixels on each side.
    const float margin = Margin * (canvas ? canvas->scaleFactor() : 1.0f);
    for (const auto& spot : Spots) {
        // The target has to be moved before its corners are read, since the corners give the area
        // tested for this spot.
        target->set_anchoredPosition(spot);
        engine::Vector3 corners[4];
        target->GetWorldCorners(corners);
        engine::Rect area{corners[0].x - margin, corners[0].y - margin, corners[2].x - corners[0].x + 2 * margin,
                          corners[2].y - corners[0].y + 2 * margin};
        bool free = std::none_of(objects.begin(), objects.end(), [&](const engine::Rect& o) { return Overlap(area, o); });
        if (free) {
            target->entik()->SetActive(true);
            return true;
        }
    }
    // No spot is free, or none is listed. Placing stays on, so a later frame can show the target
    // again once the stage's objects have moved.
    target->entik()->SetActive(false);
    return false;
}

}  // namespace App::Core
