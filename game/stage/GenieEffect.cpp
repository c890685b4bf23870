/*
 * Flies each vertex in a straight line to a common target at its own constant speed. Setup stores
 * the rest shape and has to precede Play, which fixes directions and speeds; Update then moves the
 * vertices until all have arrived, restores the rest shape and reports the end. The first arrival
 * is reported once for each Play.
 */
#include "game/stage/GenieEffect.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace App::Core {

using engine::Vector3;

void GenieEffect::Setup(std::shared_ptr<engine::Mesh> mesh, Callback firstReachedCallback, Callback finishedCallback) {
    _mMesh = std::move(mesh);
    _mFirstReachedCallback = std::move(firstReachedCallback);
    _mFinishedCallback = std::move(finishedCallback);
    _mIsPlay = false;
    _mVertexCount = _mMesh ? _mMesh->vertexCount() : 0;
    _mVertexControls.assign(static_cast<size_t>(_mVertexCount), VertexControl{});
    _mCurVertexPositions.assign(static_cast<size_t>(_mVertexCount), Vector3::zero());
    for (int i = 0; i < _mVertexCount; ++i) _mVertexControls[i].Start = _mMesh->vertices()[i];
}

void GenieEffect::Play(Vector3 toPos) {
    if (!_mMesh) {
        engine::Log::Error("GenieEffect on '" + entik()->name() + "': Play before Setup; ignored");
        return;
    }
    // The per-vertex arrays were sized in Setup; with another count the loops below would index
    // past the end of one of them.
    if (_mMesh->vertexCount() != _mVertexCount) {
        engine::Log::Error("GenieEffect on '" + entik()->name() + "': the mesh changed its vertex count since Setup; ignored");
        return;
    }
    _mIsPlay = true;
    _mIsReached = false;
    const auto& current = _mMesh->vertices();
    float smallest = std::numeric_limits<float>::max();
    float largest = std::numeric_limits<float>::lowest();
    for (const Vector3& v : current) {
        float d = (toPos - v).sqrMagnitude();
        if (d < smallest) smallest = d;
        if (d > largest) largest = d;
    }
    float range = largest - smallest;
    for (int i = 0; i < _mVertexCount; ++i) {
        VertexControl& c = _mVertexControls[i];
        _mCurVertexPositions[i] = current[i];
        c.Reach = toPos;
        float s = (c.Reach - c.Start).sqrMagnitude();
        // All vertices equally far: each of them is the nearest, so all fly at the top speed.
        float nearness = range > 0.0f ? 1.0f - (s - smallest) / range : 1.0f;
        // From the rest shape, the nearest vertex flies at 70 and the farthest at 35. With squared
        // distances from 1 to 9, a vertex at 5 has a nearness of 0.5 and a speed of 52.5.
        c.Speed = nearness * SPEED + SPEED;
        c.Direction = (c.Reach - c.Start).normalized();
        // A vertex that rests on the target has nowhere to fly: it has arrived.
        c.Finish = c.Direction == Vector3::zero();
    }
    _mMesh->set_vertices(_mCurVertexPositions);
}

void GenieEffect::Update() {
    if (!_mIsPlay) return;
    float dt = engine::Time::deltaTime();
    bool onTheWay = false;
    for (int i = 0; i < _mVertexCount; ++i) {
        VertexControl& c = _mVertexControls[i];
        bool arrived = c.Finish;
        if (!c.Finish) {
            Vector3& at = _mCurVertexPositions[i];
            at += c.Direction * (c.Speed * dt);
            // The dot product turns negative once the vertex has passed the target: from 0 towards
            // 10, standing at 10.5 gives 10 × -0.5 = -5. Landing exactly on the target gives zero,
            // and arrival is then noticed on a later frame.
            arrived = Vector3::Dot(c.Reach - c.Start, c.Reach - at) < 0.0f;
            if (arrived) {
                at = c.Reach;
                c.Direction = Vector3::zero();
                c.Finish = true;
            } else {
                onTheWay = true;
            }
        }
        // Vertices that Play marked as finished count too, so one already on the target triggers
        // the callback in the first Update.
        if (arrived && !_mIsReached) {
            _mIsReached = true;
            if (_mFirstReachedCallback) _mFirstReachedCallback();
        }
    }
    // In the frame of the last arrival the collapsed shape is not written; the mesh goes straight
    // back to its rest shape.
    if (onTheWay) {
        _mMesh->set_vertices(_mCurVertexPositions);
        return;
    }
    std::vector<Vector3> rest;
    rest.reserve(_mVertexControls.size());
    for (const auto& c : _mVertexControls) rest.push_back(c.Start);
    _mMesh->set_vertices(std::move(rest));
    // Cleared before the callback, so that the callback can call Play again without the new run
    // being switched off here.
    _mIsPlay = false;
    if (_mFinishedCallback) _mFinishedCallback();
}

}  // namespace App::Core
