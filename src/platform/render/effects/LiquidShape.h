#pragma once

#include "platform/math/Math.h"

#include <vector>

namespace Kelvo {

class Mesh;
struct MeshData;

/// The inside of a vessel as it stands in the world. It answers how high a share of its volume reaches, whatever the
/// shape and the tilt. The mesh may be open at the top.
class LiquidShape {
public:
    /// False when neither the mesh nor its placement has changed since the last call.
    bool Update(const Mesh& mesh, const Matrix4x4& placement);

    const Bounds& GetBounds() const { return _bounds; }

    /// The share of the volume, from 0 to 1, below a world height; and the other way round.
    float GetShareBelow(float height) const;
    float GetHeightOf(float share) const;

    /// The lowest point of the rim, which is the top of the mesh narrowed to `aperture` of its width.
    Vector3 GetLip(float aperture) const;

    /// The cross-section at a height, in world space.
    void BuildSurface(float height, MeshData& surface) const;

private:
    struct Triangle {
        Vector3 A;
        Vector3 B;
        Vector3 C;
        /// Added to close the top; it counts for the volume only.
        bool IsLid = false;
    };

    /// What a triangle below a level adds to the volume under it: `HalfArea * (Middle - level)`, the terms of the
    /// column's volume that do not depend on the level. A search for a height asks for many levels in turn.
    struct Column {
        float Top = 0;
        float HalfArea = 0;
        float Middle = 0;
        /// The corners' lowest and highest heights, a corner that is not a number counting as above every level:
        /// a level between them cuts the triangle.
        float Low = 0;
        float High = 0;
    };

    template <class Visitor>
    void ForEachCut(float height, Visitor visit) const;
    void CollectTriangles(const Mesh& mesh);
    float GetVolumeBelow(float height) const;
    float GetRememberedVolumeBelow(float height) const;

    Weak<const Mesh> _mesh;
    uint32_t _version = 0;
    Matrix4x4 _placement;
    std::vector<Triangle> _triangles;
    std::vector<Column> _columns;
    std::vector<Vector3> _rim;
    Vector3 _rimCenter;
    Bounds _bounds;
    float _volume = 0;
    /// The volume below a level, by the bits of the level.
    struct RememberedVolume {
        uint32_t Level = 0;
        float Volume = 0;
    };
    /// The volumes below the levels that searches for a height have asked for since the shape last changed, in the
    /// order of their bits. A search starts from the same bounds each time, so searches for nearby shares pass through
    /// the same levels. Its room is made at the first search and kept, so a level settling frame after frame
    /// allocates nothing.
    mutable std::vector<RememberedVolume> _volumesBelow;
};

} // namespace Kelvo
