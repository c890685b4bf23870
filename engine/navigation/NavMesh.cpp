/*
 * Turns triangles into a single Detour tile and answers nearest-point and path queries on it.
 * Build runs the Recast stages in a fixed order, each feeding the next: voxels, regions, contours,
 * polygons and detail heights, which are then packed for Detour. The Recast intermediates sit in
 * smart pointers, so an early return through Fail frees them. What outlives a build is held in
 * Impl, and impl_ receives it only as the last step, so the queries need just one IsValid check.
 * They share one dtNavMeshQuery that writes to its node pool while searching, so path calls on the
 * same mesh must not overlap across threads.
 */
#include "engine/navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Caps both the polygon corridor and the corner list. A corridor cut off here does not end on the
// goal polygon, so CalculatePath reports it as partial.
constexpr int kMaxPathPolys = 512;
// Size of the search's node pool; when it runs out, Detour returns the best path found so far,
// flagged partial.
constexpr int kMaxQueryNodes = 4096;
// Build sets this bit on polygons and the query filter asks for it; if the two differ, every query
// comes back empty.
constexpr unsigned short kWalkableFlag = 1;

// Carries the library's free function in the type, so the smart pointers below store no extra
// pointer.
template <class T, void (*Free)(T*)> struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield = std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

bool Fail(const std::string& what) {
    Log::Error("NavMesh: " + what + "; no navigation mesh built");
    return false;
}

}  // namespace

// Member order matters: query keeps a raw pointer to mesh, and being declared later it is
// destroyed first.
struct NavMesh::Impl {
    std::unique_ptr<dtNavMesh, Freer<dtNavMesh, dtFreeNavMesh>> mesh;
    std::unique_ptr<dtNavMeshQuery, Freer<dtNavMeshQuery, dtFreeNavMeshQuery>> query;
    dtQueryFilter filter;
    int polygons = 0;
    float searchExtents[3] = {2.0f, 4.0f, 2.0f};
};

// Defaulted here because destroying impl_ needs the complete Impl type.
NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;

bool NavMesh::IsValid() const { return impl_ && impl_->query; }
int NavMesh::PolygonCount() const { return impl_ ? impl_->polygons : 0; }

bool NavMesh::Build(const std::vector<Vector3>& vertices, const std::vector<int>& indices, const NavMeshBuildSettings& s) {
    // Dropped before any check, so a failed build leaves the object invalid rather than holding an
    // outdated mesh.
    impl_.reset();
    if (indices.empty() || indices.size() % 3 != 0) return Fail("no triangles to build from");
    // Recast reads vertices through these indices without checking them.
    for (int i : indices)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) return Fail("a triangle index points past the vertices");
    // A NaN or infinity would spoil the bounds and so the grid size computed from them.
    for (const Vector3& v : vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return Fail("a vertex is not a number");
    // The form !(x > 0) also rejects NaN in the three sizes tested that way. Both cell sizes are
    // divisors further down.
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || !(s.agentHeight > 0.0f) || s.agentRadius < 0.0f)
        return Fail("cell sizes and agent height must be above 0");

    std::vector<float> verts;
    verts.reserve(vertices.size() * 3);
    for (const Vector3& v : vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
    const int nverts = static_cast<int>(vertices.size());
    const int ntris = static_cast<int>(indices.size() / 3);

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof cfg);
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the agent never gets less clearance or
    // a higher step than asked for. With cellHeight 0.25, a height of 1.8 gives 7.2, so 8 cells,
    // and a climb of 0.35 gives 1.4, so 1 cell.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // 12 world units expressed in cells: 48 at a cell size of 0.25.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = static_cast<int>(s.minRegionArea);
    cfg.mergeRegionArea = 400;
    // Detour's own limit per polygon; dtCreateNavMeshData refuses more.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
    // cfg.height counts cells along z, not upwards. The limit below equals 4096 x 4096 cells,
    // about 409 x 409 units at a cell size of 0.1.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // A single tile: the grid must stay of a size one build can hold.
    if (cfg.width <= 0 || cfg.height <= 0 || static_cast<long long>(cfg.width) * cfg.height > 16LL * 1024 * 1024)
        return Fail("the geometry spans " + std::to_string(cfg.width) + "x" + std::to_string(cfg.height) +
                    " cells; use a larger cell size");

    rcContext ctx(false);
    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Fail("cannot allocate the height field");
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
    // Only raises areas from 0 to walkable. The slope comes from the triangle's normal, so winding
    // matters: a floor wound to face down stays unwalkable.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, indices.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, indices.data(), areas.data(), ntris, *solid, cfg.walkableClimb))
        return Fail("cannot rasterize the triangles");
    // Runs first because it makes low steps walkable, while the two filters after it only take
    // walkability away.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactHeightfield chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return Fail("cannot build the compact height field");
    // The compact field holds all that later stages need, so the voxels are freed early to lower
    // peak memory.
    solid.reset();
    // Pulls the edges in by the agent's radius, so a path can treat the agent as a point and still
    // keep it off walls.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Fail("cannot erode the walkable area");
    if (!rcBuildDistanceField(&ctx, *chf)) return Fail("cannot build the distance field");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return Fail("cannot build regions");

    ContourSet contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return Fail("cannot trace contours");
    PolyMesh pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) return Fail("cannot build polygons");
    PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return Fail("cannot build the detail mesh");
    if (pmesh->npolys == 0) return Fail("no walkable surface in the geometry");
    // Recast leaves the flags at 0, and the Detour filter rejects a polygon with no matching flag.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    // Only borrows the arrays of pmesh and dmesh; dtCreateNavMeshData copies them into its own
    // block, so both may go when Build returns.
    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof params);
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike their cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return Fail("Detour refused the polygons");

    auto impl = std::make_unique<Impl>();
    impl->mesh.reset(dtAllocNavMesh());
    // The flag hands data to the mesh once init succeeds; until then it still belongs to this
    // function and is freed by hand.
    if (!impl->mesh || dtStatusFailed(impl->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return Fail("cannot start the Detour mesh");
    }
    impl->query.reset(dtAllocNavMeshQuery());
    if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh.get(), kMaxQueryNodes)))
        return Fail("cannot start the Detour query");
    impl->filter.setIncludeFlags(kWalkableFlag);
    impl->filter.setExcludeFlags(0);
    impl->polygons = pmesh->npolys;
    // Half-sizes of the box in which path ends are snapped to the mesh, growing with the agent:
    // radius 0.3 keeps the minimum of 2, radius 1 gives 4.
    impl->searchExtents[0] = impl->searchExtents[2] = std::max(2.0f, s.agentRadius * 4.0f);
    impl->searchExtents[1] = std::max(4.0f, s.agentHeight * 2.0f);
    impl_ = std::move(impl);
    return true;
}

bool NavMesh::SamplePosition(Vector3 point, Vector3& onMesh, float maxDistance) const {
    if (!IsValid()) return false;
    float at[3] = {point.x, point.y, point.z};
    float extents[3] = {maxDistance, maxDistance, maxDistance};
    float nearest[3];
    dtPolyRef ref = 0;
    // Finding nothing in the box still counts as success, with ref left at 0.
    if (dtStatusFailed(impl_->query->findNearestPoly(at, extents, &impl_->filter, &ref, nearest)) || !ref) return false;
    onMesh = {nearest[0], nearest[1], nearest[2]};
    return Vector3::Distance(onMesh, point) <= maxDistance;
}

// Snaps both ends to polygons, finds the corridor of polygons between them, then pulls a straight
// line of corners through it. The status stays PathInvalid, with no corners, on every early
// return.
NavMeshPath NavMesh::CalculatePath(Vector3 from, Vector3 to) const {
    NavMeshPath path;
    if (!IsValid()) return path;
    for (Vector3 v : {from, to})
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return path;
    dtNavMeshQuery& q = *impl_->query;
    float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
    float start[3], end[3];
    dtPolyRef startRef = 0, endRef = 0;
    q.findNearestPoly(a, impl_->searchExtents, &impl_->filter, &startRef, start);
    q.findNearestPoly(b, impl_->searchExtents, &impl_->filter, &endRef, end);
    if (!startRef || !endRef) return path;

    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    dtStatus status = q.findPath(startRef, endRef, start, end, &impl_->filter, polys, &npolys, kMaxPathPolys);
    if (dtStatusFailed(status) || npolys == 0) return path;
    bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[npolys - 1] != endRef;
    float target[3] = {end[0], end[1], end[2]};
    // The real end lies outside a partial corridor, so the path aims for the closest point on the
    // last polygon reached.
    if (partial) q.closestPointOnPoly(polys[npolys - 1], end, target, nullptr);

    float straight[kMaxPathPolys * 3];
    unsigned char flags[kMaxPathPolys];
    dtPolyRef straightPolys[kMaxPathPolys];
    int ncorners = 0;
    if (dtStatusFailed(q.findStraightPath(start, target, polys, npolys, straight, flags, straightPolys, &ncorners,
                                          kMaxPathPolys)))
        return path;
    for (int i = 0; i < ncorners; ++i) path.corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return path;
}

}  // namespace engine
