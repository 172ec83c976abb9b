/*
 * Turns loose triangles into a Detour navigation mesh and searches it. Build runs the stages in a
 * fixed order: Configure sizes the grid, FindOpenSpace finds the open spans, Exclude blanks the
 * insides of boxes, MakePolygons shrinks and outlines what is left, and Fill packs it for Detour.
 * The Builder holds the results between the stages and is gone after the build, while the area
 * keeps the mesh and its query. A failed stage gives no area.
 */
#include "platform/navigation/WalkableArea.h"

#include "platform/math/Geometry.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <numeric>

namespace Kelvo {
namespace {

/// A huge ground plane gets coarser cells rather than all of the memory.
constexpr float MaxCellsAcross = 1024;
// Recast stores span heights in 13 bits, up to 8191, so this leaves room for the margin.
constexpr float MaxCellsHigh = 8000;
/// Heights are rounded up to this, so it is kept much finer than the cells.
constexpr float FinestCellHeight = 0.01f;
constexpr int SmallestIslandCells = 16;
constexpr int MaxSearchNodes = 4096;
constexpr int MaxPathLength = 1024;

template <class T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

rcConfig Configure(const Bounds& bounds, const WalkableArea::Settings& settings) {
    rcConfig config{};
    // A ground 200 across gets cells of 200 / 1024, about 0.2, while a room 10 across keeps a
    // CellSize of 0.08.
    config.cs = std::max({0.01f, settings.CellSize, bounds.Size.x / MaxCellsAcross, bounds.Size.z / MaxCellsAcross});
    config.ch = std::max(FinestCellHeight, bounds.Size.y / MaxCellsHigh);
    config.walkableSlopeAngle = settings.MaxSlope;
    // Height and radius round up and the step rounds down, so that rounding never lets the agent
    // through where it does not fit: a radius of 0.25 in cells of 0.08 becomes 4, a step of 0.3 in
    // heights of 0.01 becomes 30. The upper limits keep the counts within Recast's byte-sized
    // values.
    config.walkableHeight = std::clamp(Mathf::CeilToInt(settings.AgentHeight / config.ch), 3, 254);
    config.walkableClimb = std::clamp(Mathf::FloorToInt(settings.MaxStep / config.ch), 0, 254);
    config.walkableRadius = std::clamp(Mathf::CeilToInt(settings.AgentRadius / config.cs), 0, 100);
    config.maxSimplificationError = 1.3f;
    config.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    config.detailSampleDist = 6 * config.cs;
    config.detailSampleMaxError = 4 * config.ch;
    // A flat floor has bounds of no height; the margin gives the grid some and keeps triangles off
    // its very edge.
    const Vector3 margin{config.cs, config.ch, config.cs};
    for (int axis = 0; axis < 3; ++axis) {
        config.bmin[axis] = bounds.Min()[axis] - margin[axis];
        config.bmax[axis] = bounds.Max()[axis] + margin[axis];
    }
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    return config;
}

/// The stages from triangles to polygons. Each tells whether it succeeded.
class Builder {
public:
    explicit Builder(const rcConfig& config) : _config(config) {}

    bool FindOpenSpace(const std::vector<Vector3>& corners) {
        const Owned<rcHeightfield> solid(rcAllocHeightfield(), rcFreeHeightField);
        const int count = static_cast<int>(corners.size() / 3);
        std::vector<int> indices(corners.size());
        std::iota(indices.begin(), indices.end(), 0);
        std::vector<unsigned char> areas(count);
        rcMarkWalkableTriangles(&_context, _config.walkableSlopeAngle, &corners.front().x, 3 * count, indices.data(),
                                count, areas.data());
        if (!rcCreateHeightfield(&_context, *solid, _config.width, _config.height, _config.bmin, _config.bmax,
                                 _config.cs, _config.ch) ||
            !rcRasterizeTriangles(&_context, &corners.front().x, areas.data(), count, *solid, _config.walkableClimb)) {
            return false;
        }
        // This may make a low obstacle walkable again, so the headroom filter has to come after it
        // and have the last word.
        rcFilterLowHangingWalkableObstacles(&_context, _config.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&_context, _config.walkableHeight, *solid);
        return rcBuildCompactHeightfield(&_context, _config.walkableHeight, _config.walkableClimb, *solid, *_open);
    }

    /// Triangles only tell of a box's skin, which would leave the floor inside a tall one walkable.
    void Exclude(const Matrix4x4& block) {
        std::array<Vector3, 4> outline = {{{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}}};
        for (Vector3& corner : outline) {
            corner = block.MultiplyPoint3x4(corner);
        }
        const Bounds bounds = Bounds{{}, Vector3::One}.Transformed(block);
        // A box that can be stepped onto is left alone. With a climb of 30 cells of 0.01 the step
        // is 0.31, and a box from 0 to 1 blanks floors from -0.01 to 0.69: the ground inside it
        // goes, its top stays walkable.
        const float step = static_cast<float>(_config.walkableClimb + 1) * _config.ch;
        if (bounds.Size.y > step) {
            rcMarkConvexPolyArea(&_context, &outline.front().x, 4, bounds.Min().y - _config.ch, bounds.Max().y - step,
                                 RC_NULL_AREA, *_open);
        }
    }

    bool MakePolygons() {
        const Owned<rcContourSet> contours(rcAllocContourSet(), rcFreeContourSet);
        // Erosion comes after Exclude, so that the agent's radius is kept from boxes too. Regions
        // need the distance field; islands under 16 cells are dropped, and regions under 400 are
        // merged into neighbours where possible. No contours means that nothing is walkable.
        return rcErodeWalkableArea(&_context, _config.walkableRadius, *_open) &&
               rcBuildDistanceField(&_context, *_open) &&
               rcBuildRegions(&_context, *_open, 0, SmallestIslandCells, 400) &&
               rcBuildContours(&_context, *_open, _config.maxSimplificationError, 0, *contours) &&
               contours->nconts > 0 && rcBuildPolyMesh(&_context, *contours, _config.maxVertsPerPoly, *_polygons) &&
               rcBuildPolyMeshDetail(&_context, *_polygons, *_open, _config.detailSampleDist,
                                     _config.detailSampleMaxError, *_detail);
    }

    bool Fill(dtNavMesh& mesh) {
        // Detour's default filter passes over polygons without any flag set, so each gets one.
        std::fill_n(_polygons->flags, _polygons->npolys, 1);
        // What is not set stays 0, so there is no bounding volume tree and a search checks the
        // tile's polygons in turn.
        dtNavMeshCreateParams parameters{};
        parameters.verts = _polygons->verts;
        parameters.vertCount = _polygons->nverts;
        parameters.polys = _polygons->polys;
        parameters.polyAreas = _polygons->areas;
        parameters.polyFlags = _polygons->flags;
        parameters.polyCount = _polygons->npolys;
        parameters.nvp = _polygons->nvp;
        parameters.detailMeshes = _detail->meshes;
        parameters.detailVerts = _detail->verts;
        parameters.detailVertsCount = _detail->nverts;
        parameters.detailTris = _detail->tris;
        parameters.detailTriCount = _detail->ntris;
        parameters.cs = _config.cs;
        parameters.ch = _config.ch;
        rcVcopy(parameters.bmin, _polygons->bmin);
        rcVcopy(parameters.bmax, _polygons->bmax);

        unsigned char* data = nullptr;
        int size = 0;
        if (!dtCreateNavMeshData(&parameters, &data, &size)) {
            return false;
        }
        // With this flag the mesh frees the data itself, but only once it has accepted it; until
        // then it is ours to free.
        const bool isFilled = dtStatusSucceed(mesh.init(data, size, DT_TILE_FREE_DATA));
        if (!isFilled) {
            dtFree(data);
        }
        return isFilled;
    }

private:
    rcContext _context{false};
    rcConfig _config;
    Owned<rcCompactHeightfield> _open{rcAllocCompactHeightfield(), rcFreeCompactHeightfield};
    Owned<rcPolyMesh> _polygons{rcAllocPolyMesh(), rcFreePolyMesh};
    Owned<rcPolyMeshDetail> _detail{rcAllocPolyMeshDetail(), rcFreePolyMeshDetail};
};

struct Spot {
    dtPolyRef Polygon = 0;
    Vector3 Position;
};

Spot Locate(const dtNavMeshQuery& query, Vector3 position, float reach) {
    const dtQueryFilter filter;
    const Vector3 extents = Vector3::One * reach;
    Spot spot;
    query.findNearestPoly(&position.x, &extents.x, &filter, &spot.Polygon, &spot.Position.x);
    return spot;
}

} // namespace

std::shared_ptr<WalkableArea> WalkableArea::Build(const Source& source, const Settings& settings) {
    if (source.Triangles.size() < 3 || !std::ranges::all_of(source.Triangles, &Vector3::IsFinite)) {
        return nullptr;
    }
    Bounds bounds{source.Triangles.front()};
    for (const Vector3 corner : source.Triangles) {
        bounds.Encapsulate(corner);
    }

    Builder builder(Configure(bounds, settings));
    if (!builder.FindOpenSpace(source.Triangles)) {
        return nullptr;
    }
    for (const Matrix4x4& block : source.Blocks) {
        builder.Exclude(block);
    }
    const auto area = std::make_shared<WalkableArea>();
    area->_mesh = {dtAllocNavMesh(), dtFreeNavMesh};
    area->_query = {dtAllocNavMeshQuery(), dtFreeNavMeshQuery};
    const bool isBuilt = builder.MakePolygons() && builder.Fill(*area->_mesh) &&
                         dtStatusSucceed(area->_query->init(area->_mesh.get(), MaxSearchNodes));
    return isBuilt ? area : nullptr;
}

std::optional<Vector3> WalkableArea::FindNearest(Vector3 position, float maxDistance) const {
    if (!position.IsFinite()) {
        return std::nullopt;
    }
    // Detour goes through every tile position that the search box covers, so the box is cut to the mesh.
    const dtMeshHeader& header = *std::as_const(*_mesh).getTile(0)->header;
    const Bounds bounds = Bounds::FromMinMax({header.bmin[0], header.bmin[1], header.bmin[2]},
                                             {header.bmax[0], header.bmax[1], header.bmax[2]});
    // From a position 10 away from the centre of a mesh with a half diagonal of 5, a maxDistance
    // of 1000 becomes 15, which still covers the whole mesh.
    const float reach =
        std::min(maxDistance, Vector3::Distance(position, bounds.Center) + bounds.Extents().Magnitude());
    const Spot spot = Locate(*_query, position, reach);
    // The corners of the search box lie further off than its reach: with a maxDistance of 1, a
    // point at (0.9, 0, 0.9) from the position is 1.27 away and is turned down.
    return spot.Polygon != 0 && Vector3::Distance(spot.Position, position) <= maxDistance ? std::optional(spot.Position)
                                                                                          : std::nullopt;
}

std::vector<Vector3> WalkableArea::FindPath(Vector3 from, Vector3 to) const {
    constexpr float reach = 0.25f;
    const Spot start = Locate(*_query, from, reach);
    Spot end = Locate(*_query, to, reach);
    const dtQueryFilter filter;
    std::vector<dtPolyRef> polygons(MaxPathLength);
    int polygonCount = 0;
    // This uses the node pool of the shared query, so two paths on one area must not be searched
    // at the same time.
    _query->findPath(start.Polygon, end.Polygon, &from.x, &to.x, &filter, polygons.data(), &polygonCount,
                     MaxPathLength);
    if (polygonCount == 0) {
        return {};
    }
    // The polygons stop short when the end is cut off or a limit is met; the path then ends at the
    // point of the last polygon that is nearest to the goal.
    if (polygons[polygonCount - 1] != end.Polygon) {
        _query->closestPointOnPoly(polygons[polygonCount - 1], &to.x, &end.Position.x, nullptr);
    }

    std::vector<Vector3> corners(MaxPathLength);
    int cornerCount = 0;
    // Pulls the way tight through the polygons, so that corners are left only where it turns, with
    // the start first and the end last.
    _query->findStraightPath(&from.x, &end.Position.x, polygons.data(), polygonCount, &corners.front().x, nullptr,
                             nullptr, &cornerCount, MaxPathLength);
    corners.resize(cornerCount);
    return corners;
}

} // namespace Kelvo
