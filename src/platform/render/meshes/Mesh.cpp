/*
 * Holds and edits mesh arrays, and derives bounds, islands, outermost vertices and the mean from
 * them on demand. Edit raises a version number, and each derived value remembers the version it
 * was made for and is made anew when the two differ. Combining builds a separate set of arrays and
 * swaps it in at the end.
 */
#include "platform/render/meshes/Mesh.h"
#include "platform/math/Geometry.h"

#include <limits>
#include <map>
#include <tuple>

namespace Kelvo {
namespace {

bool AreBelow(const std::vector<int>& indices, int count) {
    return std::ranges::all_of(indices, [count](int index) { return index >= 0 && index < count; });
}

void RequireTriangles(const std::vector<int>& triangles, int vertexCount) {
    if (triangles.size() % 3 != 0 || !AreBelow(triangles, vertexCount)) {
        throw ArgumentException("Triangles need three indices each, all below {0}.", vertexCount);
    }
}

/// Keeps an array in step with the vertices when only some of the combined parts have it.
template <class Item>
void AppendChannel(std::vector<Item>& target, const std::vector<Item>& source, size_t first, size_t count,
                   Item filler) {
    // If the first part has 4 vertices without colours and the second has 3 with them, the target
    // grows to 4 white entries and then takes the 3. A later part without colours is padded below,
    // so entry i still belongs to vertex i.
    if (source.size() == count) {
        target.resize(first, filler);
        target.insert(target.end(), source.begin(), source.end());
    } else if (!target.empty()) {
        target.resize(first + count, filler);
    }
}

void AppendPart(MeshData& target, const CombineInstance& part) {
    const MeshData& source = part.Source->GetData();
    // Taken before the vertices are added: it is where this part begins, both for the channels and
    // for shifting its indices.
    const size_t first = target.Vertices.size();
    const size_t count = source.Vertices.size();
    for (const Vector3& vertex : source.Vertices) {
        target.Vertices.push_back(part.Placement.MultiplyPoint3x4(vertex));
    }
    AppendChannel(target.Normals, source.Normals, first, count, Vector3::Up);
    AppendChannel(target.Colors, source.Colors, first, count, Color::White);
    for (int channel = 0; channel < MeshData::UvChannels; channel++) {
        AppendChannel(target.Uvs[channel], source.Uvs[channel], first, count, Vector2::Zero);
    }
    // The inverse transpose keeps normals perpendicular under uneven scale: doubling x turns (1,
    // 1, 0) into (0.5, 1, 0) before it is normalized. The loop starts at this part, since the
    // normals before it already have their final direction.
    const Matrix4x4 normalPlacement = part.Placement.Inverse().Transpose();
    for (size_t i = first; i < target.Normals.size(); i++) {
        target.Normals[i] = normalPlacement.MultiplyVector(target.Normals[i]).Normalized();
    }

    std::vector<int> triangles = part.Source->GetTriangles(part.SubMesh);
    // A mirroring placement turns the front of each triangle to the back. Reversing the whole list
    // turns them round again: 0 1 2 3 4 5 becomes 5 4 3 2 1 0, two triangles with opposite
    // winding.
    if (part.Placement.Determinant() < 0) {
        std::ranges::reverse(triangles);
    }
    for (const int index : triangles) {
        target.SubMeshes.back().push_back(static_cast<int>(first) + index);
    }
}

} // namespace

void MeshData::Reset() {
    Vertices.clear();
    Normals.clear();
    Colors.clear();
    for (std::vector<Vector2>& channel : Uvs) {
        channel.clear();
    }
    SubMeshes.resize(1);
    SubMeshes[0].clear();
    BoneWeights.clear();
    BindPoses.clear();
    BlendShapes.clear();
}

void MeshData::CloseQuad() {
    // Needs at least four vertices and one sub-mesh. With 8 vertices it starts at 4 and adds 4 5 6
    // and 4 6 7.
    const int first = static_cast<int>(Vertices.size()) - 4;
    SubMeshes.back().insert(SubMeshes.back().end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

Ref<Mesh> Mesh::Copy() const {
    auto copy = Make<Mesh>();
    copy->SetName(GetName());
    copy->Edit() = _data;
    // Must follow Edit, which raises the version and would make bounds set earlier count as stale.
    copy->SetBounds(GetBounds());
    copy->IsReadable = IsReadable;
    return copy;
}

MeshData& Mesh::Edit() {
    // The version rises before the caller writes. A reference kept past a call such as GetBounds
    // would change the arrays without making the cached result stale.
    _version++;
    return _data;
}

std::vector<int> Mesh::GetTriangles() const {
    std::vector<int> triangles;
    for (const std::vector<int>& subMesh : _data.SubMeshes) {
        triangles.insert(triangles.end(), subMesh.begin(), subMesh.end());
    }
    return triangles;
}

void Mesh::SetTriangles(std::vector<int> triangles) {
    // This call checks the indices and throws before anything changes, so a rejected list leaves
    // the other sub-meshes in place.
    SetTriangles(std::move(triangles), 0);
    _data.SubMeshes.resize(1);
}

void Mesh::SetTriangles(std::vector<int> triangles, int subMesh) {
    RequireTriangles(triangles, GetVertexCount());
    // Grows but does not shrink: setting sub-mesh 2 of a mesh that has one adds an empty sub-mesh
    // 1 as well.
    Edit().SubMeshes.resize(std::max(subMesh + 1, GetSubMeshCount()));
    _data.SubMeshes.at(subMesh) = std::move(triangles);
}

bool Mesh::IsValid() const {
    return std::ranges::all_of(_data.SubMeshes, [this](const std::vector<int>& triangles) {
        return triangles.size() % 3 == 0 && AreBelow(triangles, GetVertexCount());
    });
}

const Bounds& Mesh::GetBounds() const {
    // The cached versions start at 0 and the mesh's at 1, so the first call computes. A mesh
    // without vertices gets bounds of no size at the origin.
    if (_boundsVersion != _version) {
        Vector3 min = _data.Vertices.empty() ? Vector3::Zero : _data.Vertices.front();
        Vector3 max = min;
        for (const Vector3& vertex : _data.Vertices) {
            min = Vector3::Min(min, vertex);
            max = Vector3::Max(max, vertex);
        }
        _bounds = Bounds::FromMinMax(min, max);
        _boundsVersion = _version;
    }
    return _bounds;
}

void Mesh::SetBounds(const Bounds& bounds) {
    _bounds = bounds;
    // Marks the given bounds as current without raising the version, so they last until the next
    // Edit.
    _boundsVersion = _version;
}

const std::vector<std::vector<uint32_t>>& Mesh::GetIslands() const {
    if (_islandsVersion == _version) {
        return _islands;
    }
    _islands.clear();
    // Stamped before the check below, so that the empty result for a mesh with bad indices is
    // remembered too.
    _islandsVersion = _version;
    // One whose triangles name a vertex that it lacks is drawn as nothing.
    if (!std::ranges::all_of(_data.SubMeshes, [this](const std::vector<int>& triangles) {
            return AreBelow(triangles, GetVertexCount());
        })) {
        return _islands;
    }
    const std::vector<Vector3>& vertices = _data.Vertices;
    std::vector<size_t> firstAt(vertices.size());
    std::map<std::tuple<float, float, float>, size_t> byPlace;
    for (size_t vertex = 0; vertex < vertices.size(); ++vertex) {
        const Vector3 at = vertices[vertex];
        // Maps each vertex to the first one at exactly the same coordinates, which joins the
        // copies along a hard edge.
        firstAt[vertex] = byPlace.try_emplace({at.x, at.y, at.z}, vertex).first->second;
    }
    std::vector<size_t> island(vertices.size());
    // Follows the links to the vertex that stands for the whole island, and shortens the path on
    // the way so that later searches are quicker.
    const auto root = [&](size_t vertex) {
        while (island[vertex] != vertex) {
            island[vertex] = island[island[vertex]];
            vertex = island[vertex];
        }
        return vertex;
    };
    for (const std::vector<int>& triangles : _data.SubMeshes) {
        // Starting afresh for each sub-mesh keeps islands from joining across materials, even
        // where they share vertices.
        for (size_t vertex = 0; vertex < island.size(); ++vertex) {
            island[vertex] = firstAt[vertex];
        }
        for (size_t corner = 0; corner + 2 < triangles.size(); corner += 3) {
            const size_t first = root(static_cast<size_t>(triangles[corner]));
            for (const size_t other : {corner + 1, corner + 2}) {
                // The first corner's root stays a root through both joins, so it need not be
                // looked up again for the third corner.
                island[root(static_cast<size_t>(triangles[other]))] = first;
            }
        }
        std::vector<size_t> partOf(vertices.size(), std::numeric_limits<size_t>::max());
        for (const int index : triangles) {
            const size_t vertex = static_cast<size_t>(index);
            // Islands are numbered as their first triangle turns up. The list takes the vertex
            // itself, not its root, and repeats it: a quad 0 1 2 0 2 3 gives one island of six
            // entries.
            size_t& part = partOf[root(vertex)];
            if (part == std::numeric_limits<size_t>::max()) {
                part = _islands.size();
                _islands.emplace_back();
            }
            _islands[part].push_back(static_cast<uint32_t>(vertex));
        }
    }
    return _islands;
}

const std::vector<uint32_t>& Mesh::GetOutermostVertices() const {
    if (_outermostVersion != _version) {
        _outermost = OutermostPoints(_data.Vertices);
        _outermostVersion = _version;
    }
    return _outermost;
}

Vector3 Mesh::GetVertexMean() const {
    if (_meanVersion != _version) {
        _mean = MeanOf(_data.Vertices);
        _meanVersion = _version;
    }
    return _mean;
}

int Mesh::GetBlendShapeIndex(std::string_view name) const {
    const auto shape = std::ranges::find(_data.BlendShapes, name, &BlendShape::Name);
    return shape == _data.BlendShapes.end() ? -1 : static_cast<int>(shape - _data.BlendShapes.begin());
}

void Mesh::RecalculateNormals() {
    const std::vector<int> triangles = GetTriangles();
    RequireTriangles(triangles, GetVertexCount());
    const std::vector<Vector3>& vertices = _data.Vertices;
    std::vector<Vector3> normals(vertices.size());
    for (size_t i = 0; i < triangles.size(); i += 3) {
        const Vector3 corner = vertices[triangles[i]];
        // The cross product is twice the triangle's area long, so larger triangles count for more
        // in a shared vertex. The clockwise corners (0, 0, 0), (0, 1, 0), (1, 1, 0) give (0, 0,
        // -1), towards the viewer who sees them clockwise.
        const Vector3 weighted =
            Vector3::Cross(vertices[triangles[i + 1]] - corner, vertices[triangles[i + 2]] - corner);
        for (size_t k = i; k < i + 3; k++) {
            normals[triangles[k]] += weighted;
        }
    }
    // Areas of small triangles are far below what `Normalized` takes for zero.
    for (Vector3& normal : normals) {
        const float length = normal.Magnitude();
        normal = length > 0 ? normal / length : Vector3::Up;
    }
    SetNormals(std::move(normals));
}

void Mesh::Combine(std::span<const CombineInstance> parts, bool mergeSubMeshes) {
    // Built apart from this mesh, so that the mesh may itself be one of the parts. Bone weights,
    // bind poses and blend shapes are not carried over.
    MeshData combined;
    for (const CombineInstance& part : parts) {
        if (combined.SubMeshes.empty() || !mergeSubMeshes) {
            combined.SubMeshes.emplace_back();
        }
        AppendPart(combined, part);
    }
    Edit() = std::move(combined);
}

} // namespace Kelvo
