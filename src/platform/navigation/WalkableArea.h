#pragma once

#include "platform/math/Matrix4x4.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace Kelvo {

/// The polygons on which an agent of a certain size can stand, worked out from triangles by Recast and
/// searched by Detour.
class WalkableArea {
public:
    struct Source {
        /// Three corners for each triangle, in the world.
        std::vector<Vector3> Triangles;
        /// Upright solid boxes, each as the placement of the cube of size 1. Nobody stands inside them.
        std::vector<Matrix4x4> Blocks;
    };

    struct Settings {
        float AgentRadius;
        float AgentHeight;
        float MaxStep;
        float MaxSlope;
        float CellSize;
    };

    /// None when nothing is walkable.
    static std::shared_ptr<WalkableArea> Build(const Source& source, const Settings& settings);

    std::optional<Vector3> FindNearest(Vector3 position, float maxDistance) const;
    /// Both ends lie on the area.
    std::vector<Vector3> FindPath(Vector3 from, Vector3 to) const;

private:
    std::shared_ptr<dtNavMesh> _mesh;
    std::shared_ptr<dtNavMeshQuery> _query;
};

} // namespace Kelvo
