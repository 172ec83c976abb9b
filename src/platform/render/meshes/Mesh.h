#pragma once

#include "platform/math/Math.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/GpuMirror.h"
#include "platform/scene/Entity.h"

#include <array>
#include <span>

namespace Kelvo {

class Mesh;

/// The four bones that move a vertex, with weights that add up to 1.
struct BoneWeight {
    std::array<uint32_t, 4> Bones{};
    std::array<float, 4> Weights{};
};

/// Offsets for each vertex at full weight; `Normals` may be empty.
struct BlendShape {
    std::string Name;
    std::vector<Vector3> Positions;
    std::vector<Vector3> Normals;
};

/// A mesh's arrays. One that does not have an entry for each vertex counts as absent.
struct MeshData {
    static constexpr int UvChannels = 4;
    /// The unit square, clockwise.
    static constexpr std::array<Vector2, 4> QuadCorners{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};

    /// Empties everything but keeps the memory, for geometry that is rebuilt often. One empty sub-mesh remains.
    void Reset();

    /// Adds the two triangles over the last four vertices, which run clockwise, to the last sub-mesh.
    void CloseQuad();

    std::vector<Vector3> Vertices;
    std::vector<Vector3> Normals;
    std::vector<Color> Colors;
    std::array<std::vector<Vector2>, UvChannels> Uvs;
    /// Three indices for each triangle; the front is the side from which they run clockwise.
    std::vector<std::vector<int>> SubMeshes;
    std::vector<BoneWeight> BoneWeights;
    /// For each bone, from the mesh to that bone as it stood when the two were bound.
    std::vector<Matrix4x4> BindPoses;
    std::vector<BlendShape> BlendShapes;
};

/// One part for `Mesh::Combine`.
struct CombineInstance {
    Ptr<const Mesh> Source;
    int SubMesh = 0;
    Matrix4x4 Placement;
};

/// Triangles in sub-meshes, one for each material. The arrays stay in memory, for colliders and for content to read.
class Mesh : public Entity {
    PLAIN_OBJECT(Mesh, Entity)

public:
    Ref<Mesh> Copy() const;

    const MeshData& GetData() const { return _data; }

    /// For changing the arrays in place; ask anew for each change.
    MeshData& Edit();

    /// Grows with every change, so that what is derived from the mesh can tell when it is stale.
    uint32_t GetVersion() const { return _version; }

    int GetVertexCount() const { return static_cast<int>(_data.Vertices.size()); }
    const std::vector<Vector3>& GetVertices() const { return _data.Vertices; }
    const std::vector<Vector3>& GetNormals() const { return _data.Normals; }
    const std::vector<Color>& GetColors() const { return _data.Colors; }
    const std::vector<Vector2>& GetUvs(int channel = 0) const { return _data.Uvs.at(channel); }
    void SetVertices(std::vector<Vector3> vertices) { Edit().Vertices = std::move(vertices); }
    void SetNormals(std::vector<Vector3> normals) { Edit().Normals = std::move(normals); }
    void SetColors(std::vector<Color> colors) { Edit().Colors = std::move(colors); }
    void SetUvs(int channel, std::vector<Vector2> uvs) { Edit().Uvs.at(channel) = std::move(uvs); }

    int GetSubMeshCount() const { return static_cast<int>(_data.SubMeshes.size()); }

    /// The triangles of all sub-meshes, or of one.
    std::vector<int> GetTriangles() const;
    const std::vector<int>& GetTriangles(int subMesh) const { return _data.SubMeshes.at(subMesh); }

    /// Replaces all sub-meshes by one, or sets one. An index that names no vertex throws.
    void SetTriangles(std::vector<int> triangles);
    void SetTriangles(std::vector<int> triangles, int subMesh);

    /// False when edits left an index without its vertex; such a mesh is not drawn.
    bool IsValid() const;

    /// Follows the vertices, unless bounds were set after the last change.
    const Bounds& GetBounds() const;
    void SetBounds(const Bounds& bounds);

    /// The islands of triangles that share no vertex, sub-mesh by sub-mesh, each as the vertices that its triangles
    /// name in their order: the foot of a stand and the clamp at its top are one material but two pieces, with nothing
    /// drawn between them. A vertex written again at the same place, as at a hard edge with a normal for each face,
    /// joins its island. Found once for each version of the mesh, however often it is outlined.
    const std::vector<std::vector<uint32_t>>& GetIslands() const;

    /// The vertices that can be outermost as the mesh is seen from anywhere (`OutermostPoints`): what a camera shows
    /// of the whole reaches as far as it shows of these. Found once for each version of the mesh.
    const std::vector<uint32_t>& GetOutermostVertices() const;

    /// The mean of the vertices, where an outline of thousands of them is stood in for by its middle. Found once for
    /// each version of the mesh.
    Vector3 GetVertexMean() const;

    /// -1 for an unknown name.
    int GetBlendShapeIndex(std::string_view name) const;

    void Clear() { Edit() = {}; }
    void RecalculateNormals();

    /// Replaces this mesh by the parts, as one sub-mesh or as one for each part.
    void Combine(std::span<const CombineInstance> parts, bool mergeSubMeshes = true);

    GpuMirror& GetGpuMirror() const { return _gpu; }

    /// Content may mark a mesh as not to be read, which keeps it out of batching.
    bool IsReadable = true;

private:
    MeshData _data;
    uint32_t _version = 1;
    mutable Bounds _bounds;
    mutable uint32_t _boundsVersion = 0;
    mutable std::vector<std::vector<uint32_t>> _islands;
    mutable uint32_t _islandsVersion = 0;
    mutable std::vector<uint32_t> _outermost;
    mutable uint32_t _outermostVersion = 0;
    mutable Vector3 _mean;
    mutable uint32_t _meanVersion = 0;
    mutable GpuMirror _gpu;
};

} // namespace Kelvo
