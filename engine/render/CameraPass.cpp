// The pass through a frame: set up from the camera, runs collected as renderers add them,
// then sorted, batched and handed to the backend.
#include "engine/render/CameraPass.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraPassSteps.h"

namespace engine {

using namespace camera_pass;

// Carries one camera's drawing through a frame. Begin turns the camera into projection factors,
// viewport edges and a bitwise key that tells whether the view changed; Use then records each run
// with its build stamp, in the order added. Flush compares those stamps with the previous flush to
// decide whether to sort and batch again, draws the batches, and releases the frame's runs while
// keeping the batches for next time.
CameraPass::CameraPass() : id_(NextStamp()) {}

CameraPass::CameraPass(const Camera& camera, const RectInt& viewport, const LightSetup& light)
    : CameraPass() {
    Begin(camera, viewport, light);
}

void CameraPass::Begin(const Camera& camera, const RectInt& viewport, const LightSetup& light) {
    Release();
    view_ = camera.worldToCameraMatrix();
    viewport_ = viewport;
    light_ = light;
    orthographic_ = camera.orthographic();
    near_ = camera.nearClipPlane();
    far_ = camera.farClipPlane();
    inverseNear_ = 1.0f / near_;
    edgeLeft_ = static_cast<float>(viewport_.x);
    edgeRight_ = static_cast<float>(viewport_.x + viewport_.width);
    edgeTop_ = static_cast<float>(viewport_.y);
    edgeBottom_ = static_cast<float>(viewport_.y + viewport_.height);
    // Perspective measures depth in reciprocal distance: planes at 0.3 and 1000 give about 3.333 -
    // 0.001 = 3.332.
    depthRange_ = orthographic_ ? far_ - near_ : inverseNear_ - 1.0f / far_;
    float aspect = camera.aspect();
    if (orthographic_) {
        // The floor keeps a zero or negative size from dividing by zero or flipping the image.
        float size = std::max(1e-6f, camera.orthographicSize());
        scaleX_ = 1.0f / (size * aspect);
        scaleY_ = 1.0f / size;
    } else {
        // A 60 degree field of view gives 1 / tan(30°), about 1.732; at aspect 2, scaleX_ is
        // 0.866.
        float cot = 1.0f / std::tan(camera.fieldOfView() * Mathf::Deg2Rad * 0.5f);
        scaleX_ = cot / aspect;
        scaleY_ = cot;
    }
    Transform* t = camera.transform();
    right_ = t->right();
    up_ = t->up();
    position_ = t->position();
    light_.direction = light_.direction.normalized();

    // The words written below must total kViewWords; a setting added here needs that constant
    // raised, or the writes run past the array.
    std::array<uint32_t, kViewWords> key{};
    size_t k = 0;
    for (auto& row : view_.m)
        for (float v : row) key[k++] = Bits(v);
    for (int v : {viewport_.x, viewport_.y, viewport_.width, viewport_.height})
        key[k++] = static_cast<uint32_t>(v);
    for (float v :
         {light_.direction.x, light_.direction.y, light_.direction.z, light_.color.r,
          light_.color.g, light_.color.b, light_.color.a, light_.intensity, light_.ambient})
        key[k++] = Bits(v);
    key[k++] = orthographic_ ? 1u : 0u;
    for (float v : {near_, far_, scaleX_, scaleY_}) key[k++] = Bits(v);
    if (viewStamp_ == 0 || key != viewKey_) {
        viewKey_ = key;
        viewStamp_ = NextStamp();
    }
    frameStamp_ = NextStamp();
}

void CameraPass::Release() {
    current_ = nullptr;
    runs_.clear();
    held_.clear();
    transientUsed_ = 0;
    stamps_.clear();
    submitted_ = 0;
    reused_ = rebuilt_ = 0;
}

// The run is held by raw pointer, so `held` shares its ownership until Release. The stamp is
// copied now; a later refill would go unnoticed.
void CameraPass::Use(GeometryRun& run, std::shared_ptr<GeometryRun> held) {
    run.usedInFrame = frameStamp_;
    runs_.push_back(&run);
    stamps_.push_back(run.buildStamp);
    submitted_ += run.submitted;
    if (held) held_.push_back(std::move(held));
}

GeometryRun& CameraPass::TransientRun() {
    // Runs are allocated singly so that pointers in runs_ stay valid when this pool grows.
    if (transientUsed_ == transient_.size()) transient_.push_back(std::make_unique<GeometryRun>());
    GeometryRun& run = *transient_[transientUsed_++];
    run.Reset();
    return run;
}

void CameraPass::StartRun(GeometryRun& run, const Surface& s, int order, bool keepStorage) {
    if (!keepStorage) {
        run.vertices.clear();
        run.depthKeys.clear();
    }
    run.texture = s.texture;
    run.blend = s.blend;
    // Doubling leaves room for blending within a queue: queue 3 gives 6 opaque or 7 blended, and
    // queue 4 starts at 8.
    run.queue = s.queue * 2 + (s.blend != BlendMode::Opaque ? 1 : 0);
    run.order = order;
    run.buildStamp = NextStamp();
    run.layoutStamp = run.buildStamp;
}

void CameraPass::Flush(RenderBackend& backend, RenderStats& stats) {
    Flush(backend, stats, viewport_);
}

void CameraPass::Flush(RenderBackend& backend, RenderStats& stats, const RectInt& clip) {
    // The same fillings in the same order as last frame make the same batches.
    if (!haveLast_ || stamps_ != lastStamps_) SortAndBatch();
    stats.trianglesSubmitted += submitted_;
    // Release leaves drawn_ alone, so a frame that skips sorting still reports the right count.
    stats.trianglesDrawn += drawn_;
    stats.meshesReused += reused_;
    stats.meshesRebuilt += rebuilt_;
    for (size_t b = 0; b < batchCount_; ++b) {
        const Batch& batch = batches_[b];
        // Blended triangles are hidden by nearer opaque ones but write no depth, so they never
        // hide each other.
        const DepthTest depth =
            batch.blend == BlendMode::Opaque ? DepthTest::TestAndWrite : DepthTest::Test;
        if (clip == viewport_)
            backend.DrawTriangles(batch.vertices, batch.texture, batch.blend, viewport_, depth);
        else
            backend.DrawTrianglesIn(batch.vertices, batch.texture, batch.blend, viewport_, clip,
                                    depth);
        ++stats.drawCalls;
    }
    // This must come before Release, which clears stamps_ and would lose the comparison for the
    // next flush.
    std::swap(stamps_, lastStamps_);
    haveLast_ = true;
    Release();
}

}  // namespace engine
