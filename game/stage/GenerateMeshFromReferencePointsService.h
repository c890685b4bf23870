#pragma once
// The mesh of a drawn line: a chain of boxes, one per segment between consecutive reference
// points. The vertex order is a contract: the line reads it back to build its outline collider.
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

class GenerateMeshFromReferencePointsService {
public:
    // 24 vertices and 36 indices per segment; nothing for fewer than two points.
    static std::shared_ptr<engine::Mesh> Generate(const std::vector<engine::Vector3>& points, engine::Vector3 lhs,
                                                  float width, float height, float depth);

    // The four corners of one reference point's cross-section.
    struct Corners {
        engine::Vector3 a, b, c, d;
    };
    static std::vector<Corners> ComputeCorners(const std::vector<engine::Vector3>& points, engine::Vector3 lhs,
                                               float width, float height, float depth);

    static constexpr int kVerticesPerSegment = 24;
    static constexpr int kIndicesPerSegment = 36;
    static const int kTriangleTable[kIndicesPerSegment];
};
