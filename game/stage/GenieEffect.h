#pragma once
// Sucks a mesh's vertices into one point, the nearer ones faster, like a genie into its lamp;
// when the last vertex arrives the mesh gets its rest shape back.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

namespace App::Core {

class GenieEffect : public engine::Component {
    VORRO_COMPONENT_NS(GenieEffect, "App.Core")

public:
    using Callback = std::function<void()>;

    // One vertex's flight.
    struct VertexControl {
        engine::Vector3 Start;      // rest position, taken at Setup
        engine::Vector3 Reach;      // the target
        engine::Vector3 Direction;  // unit vector from Start toward Reach; zero once arrived
        float Speed = 0.0f;         // units per second
        bool Finish = false;
    };

    static constexpr float SPEED = 35.0f;

    void Setup(std::shared_ptr<engine::Mesh> mesh, Callback firstReachedCallback, Callback finishedCallback);
    // toPos in the mesh's local space. Restarts from the mesh's current shape.
    void Play(engine::Vector3 toPos);

    bool isPlaying() const { return _mIsPlay; }
    bool isReached() const { return _mIsReached; }
    const std::vector<VertexControl>& vertexControls() const { return _mVertexControls; }

    void Update() override;

private:
    Callback _mFirstReachedCallback;
    Callback _mFinishedCallback;
    std::vector<VertexControl> _mVertexControls;
    int _mVertexCount = 0;
    std::shared_ptr<engine::Mesh> _mMesh;
    std::vector<engine::Vector3> _mCurVertexPositions;
    bool _mIsPlay = false;
    bool _mIsReached = false;
};

}  // namespace App::Core
