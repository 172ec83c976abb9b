/*
 * Flattens the primitives of a glTF mesh into one `MeshData`, with shared vertex arrays and one
 * submesh for each primitive in file order. The blend shapes are named first, because primitives
 * fill only shapes that exist. Each primitive then works out its triangles and, with them,
 * `_sources`, which says what source vertex each new vertex copies, so that all attributes are
 * spread alike. After the last primitive, arrays that only some of them had are filled up to the
 * full vertex count, and a skin adds its bind poses. `ReadGltfMesh` wraps data the file already
 * holds ready, or else reads it on the spot.
 */
#include "platform/assets/gltf/GltfMeshReader.h"

#include "platform/assets/gltf/GltfFile.h"
#include "platform/assets/gltf/GltfSpace.h"
#include "platform/render/meshes/Mesh.h"

#include <cstring>
#include <numeric>
#include <optional>

namespace Kelvo {
namespace {

using Attributes = std::map<std::string, int>;

// Stands in for missing weights, so that a vertex's weights still sum to 1.
constexpr BoneWeight Unweighted{.Weights = {1, 0, 0, 0}};

/// Appends one primitive to a mesh.
class PrimitiveReader {
public:
    // `_first` is where this primitive's vertices will start, so a reader must be made only after
    // the one before it has finished.
    PrimitiveReader(const GltfFile& file, const tinygltf::Primitive& primitive, MeshData& mesh)
        : _file(file), _primitive(primitive), _mesh(mesh), _first(mesh.Vertices.size()) {}

    void Read() {
        // Added before the early return, so that a primitive without positions still takes a
        // submesh and submesh numbers stay equal to primitive numbers.
        _mesh.SubMeshes.emplace_back();
        const auto positions = _primitive.attributes.find("POSITION");
        if (positions == _primitive.attributes.end()) {
            return;
        }
        const std::vector<float> floats = _file.ReadFloats(positions->second, 3);
        _count = floats.size() / 3;
        // Must come before anything is appended, since it fills `_sources`. The positions follow
        // at once because the normals may be computed from them.
        ReadTriangles(_count);
        AppendVectors(_mesh.Vertices, floats, "POSITION");
        ReadNormals();
        ReadColors();
        ReadUvs();
        ReadBoneWeights();
        // The shapes were counted on the first primitive, so surplus targets of a later one are
        // ignored and missing ones are left to `CompleteArrays`.
        for (size_t shape = 0; shape < std::min(_primitive.targets.size(), _mesh.BlendShapes.size()); shape++) {
            AppendVectors(_mesh.BlendShapes[shape].Positions, _primitive.targets[shape], "POSITION");
            AppendVectors(_mesh.BlendShapes[shape].Normals, _primitive.targets[shape], "NORMAL");
        }
    }

private:
    void ReadTriangles(size_t vertexCount) {
        // Without an index accessor the vertices are taken in order: 0, 1, 2 and so on.
        std::vector<uint32_t> indices(_primitive.indices < 0 ? vertexCount : 0);
        std::iota(indices.begin(), indices.end(), 0);
        if (_primitive.indices >= 0) {
            indices = _file.ReadIntegers(_primitive.indices, 1);
        }
        // Checked up front, because the indices later pick entries from the attribute arrays with
        // no further check.
        if (std::ranges::any_of(indices, [&](uint32_t index) { return index >= vertexCount; })) {
            throw FormatException("An index is out of range: the mesh has {0} vertices.", vertexCount);
        }
        const std::vector<uint32_t> corners = ListCorners(indices);
        // Without normals a mesh is faceted, so its triangles cannot share vertices.
        const bool isFaceted = !_primitive.attributes.contains("NORMAL");
        _sources.resize(vertexCount);
        std::iota(_sources.begin(), _sources.end(), 0);
        if (isFaceted) {
            // Each corner becomes a vertex of its own. A quad of 4 vertices and 6 indices gives 6
            // vertices, and its triangles simply count from `_first` to `_first` + 5.
            _sources = corners;
        }
        std::vector<int>& triangles = _mesh.SubMeshes.back();
        triangles.reserve(triangles.size() + corners.size());
        for (size_t corner = 0; corner < corners.size(); corner++) {
            triangles.push_back(static_cast<int>(_first + (isFaceted ? corner : corners[corner])));
        }
    }

    /// Three for each triangle, turned from glTF's anticlockwise order to ours.
    std::vector<uint32_t> ListCorners(const std::vector<uint32_t>& indices) const {
        const int mode = _primitive.mode;
        if (mode == TINYGLTF_MODE_TRIANGLES && indices.size() % 3 != 0) {
            throw FormatException("{0} corners do not make whole triangles.", indices.size());
        }
        std::vector<uint32_t> corners;
        corners.reserve(mode == TINYGLTF_MODE_TRIANGLES ? indices.size() : 3 * indices.size());
        const auto add = [&](uint32_t first, uint32_t second, uint32_t third) {
            corners.push_back(first);
            corners.push_back(second);
            corners.push_back(third);
        };
        // `last` is the final corner of a triangle in file order. Separate triangles end at 2, 5,
        // 8; in a strip or fan one ends at every index from 2 on. Fewer than three indices give no
        // triangle.
        for (size_t last = 2; last < indices.size(); last += mode == TINYGLTF_MODE_TRIANGLES ? 3 : 1) {
            if (mode == TINYGLTF_MODE_TRIANGLE_FAN) {
                add(indices[0], indices[last], indices[last - 1]);
            } else if (mode == TINYGLTF_MODE_TRIANGLE_STRIP && last % 2 == 1) {
                // Every second triangle of a strip is already wound the other way. Indices 0 1 2 3
                // give 0 2 1 and then 1 2 3, which face the same side.
                add(indices[last - 2], indices[last - 1], indices[last]);
            } else if (mode >= TINYGLTF_MODE_TRIANGLES) {
                // Points and lines have lower mode numbers than triangles, so they add no corners.
                add(indices[last - 2], indices[last], indices[last - 1]);
            }
        }
        return corners;
    }

    /// One item for each vertex of the result; none when the primitive lacks the attribute.
    template <class Item>
    std::vector<Item> ReadAttribute(const Attributes& attributes, const std::string& name, Item filler = {}) const {
        const auto attribute = attributes.find(name);
        if (attribute == attributes.end()) {
            return {};
        }
        // glTF colours have three or four numbers, so their width comes from the accessor; for
        // other items the type decides.
        const int width =
            std::is_same_v<Item, Color> ? _file.GetWidth(attribute->second) : int{sizeof(Item) / sizeof(float)};
        return Spread(_file.ReadFloats(attribute->second, width), width, name, filler);
    }

    /// The items of the vertices of the result, from the numbers of the primitive's vertices.
    template <class Item>
    std::vector<Item> Spread(const std::vector<float>& floats, int width, const std::string& name,
                             Item filler = {}) const {
        // Keeps each `subspan` below within the numbers, as every source is less than `_count`.
        if (floats.size() != _count * width) {
            throw FormatException("{0} does not have one entry for each vertex.", name);
        }
        std::vector<Item> items;
        items.reserve(_sources.size());
        for (const size_t source : _sources) {
            items.push_back(GltfSpace::FromNumbers(std::span(floats).subspan(source * width, width), filler));
        }
        return items;
    }

    /// The target keeps the entries of the primitives before this one, and gets none for a missing attribute.
    void AppendVectors(std::vector<Vector3>& target, const Attributes& attributes, const std::string& name) const {
        const auto attribute = attributes.find(name);
        if (attribute == attributes.end()) {
            // Pads with zeros where earlier primitives left the array short, so that later entries
            // still line up with their vertices.
            target.resize(_first);
            return;
        }
        AppendVectors(target, _file.ReadFloats(attribute->second, 3), name);
    }

    /// As `Spread` and then turned into the scene's space, in one pass.
    void AppendVectors(std::vector<Vector3>& target, const std::vector<float>& floats, const std::string& name) const {
        if (floats.size() != _count * 3) {
            throw FormatException("{0} does not have one entry for each vertex.", name);
        }
        target.resize(_first);
        target.reserve(_first + _sources.size());
        for (const size_t source : _sources) {
            target.push_back(
                GltfSpace::ToScene(GltfSpace::FromNumbers<Vector3>(std::span(floats).subspan(source * 3, 3))));
        }
    }

    void ReadNormals() const {
        AppendVectors(_mesh.Normals, _primitive.attributes, "NORMAL");
        // Has work to do only when the primitive brought no normals. Its triangles then share no
        // vertices, so every three vertices from `_first` on are one face and all get that face's
        // normal.
        for (size_t i = _mesh.Normals.size(); i < _mesh.Vertices.size(); i += 3) {
            const Plane face(_mesh.Vertices[i], _mesh.Vertices[i + 1], _mesh.Vertices[i + 2]);
            _mesh.Normals.resize(i + 3, face.Normal);
        }
    }

    void ReadColors() const {
        // Neighbouring vertices mostly share their colour, so a run of one colour is converted once.
        std::optional<std::pair<Color, Color>> last;
        const std::vector<Color> colors = ReadAttribute(_primitive.attributes, "COLOR_0", Color::White);
        if (!colors.empty()) {
            // Vertices of earlier primitives without colours become white first, so that the new
            // colours start at `_first`.
            _mesh.Colors.resize(std::max(_mesh.Colors.size(), _first), Color::White);
            _mesh.Colors.reserve(_mesh.Colors.size() + colors.size());
        }
        for (const Color color : colors) {
            if (!last || std::memcmp(&last->first, &color, sizeof color) != 0) {
                last.emplace(color, color.Gamma());
            }
            _mesh.Colors.push_back(last->second);
        }
    }

    void ReadUvs() const {
        for (int channel = 0; channel < MeshData::UvChannels; channel++) {
            std::vector<Vector2>& uvs = _mesh.Uvs[channel];
            const std::vector<Vector2> read =
                ReadAttribute<Vector2>(_primitive.attributes, "TEXCOORD_" + std::to_string(channel));
            if (!read.empty()) {
                uvs.resize(std::max(uvs.size(), _first));
                uvs.reserve(uvs.size() + read.size());
            }
            for (const Vector2 uv : read) {
                // glTF counts v from the top and the engine from the bottom, so 0.25 becomes 0.75.
                uvs.push_back({uv.x, 1 - uv.y});
            }
        }
    }

    void ReadBoneWeights() const {
        const auto joints = ReadAttribute<Vector4>(_primitive.attributes, "JOINTS_0");
        const auto weights = ReadAttribute<Vector4>(_primitive.attributes, "WEIGHTS_0");
        // Both attributes are needed: if either is missing, the loop does not run and nothing is
        // added.
        for (size_t i = 0; i < std::min(joints.size(), weights.size()); i++) {
            // Matters for the first vertex only, where it covers earlier primitives without
            // weights; afterwards the size is already `_first` + `i`.
            _mesh.BoneWeights.resize(_first + i, Unweighted);
            BoneWeight& result = _mesh.BoneWeights.emplace_back(Unweighted);
            const float total = Vector4::Dot(weights[i], Vector4::One);
            // Weights are scaled to sum to 1, so 2, 1, 1, 0 become 0.5, 0.25, 0.25, 0. If they sum
            // to 0, the entry stays `Unweighted` and nothing is divided by zero.
            for (int k = 0; k < 4 && total > 0; k++) {
                result.Bones[k] = Mathf::RoundToInt(joints[i][k]);
                result.Weights[k] = weights[i][k] / total;
            }
        }
    }

    const GltfFile& _file;
    const tinygltf::Primitive& _primitive;
    MeshData& _mesh;
    size_t _first;
    size_t _count = 0;
    /// For each vertex of the result, the primitive's vertex that it copies.
    std::vector<uint32_t> _sources;
};

/// Where only some primitives have an array, the others get neutral entries.
void CompleteArrays(MeshData& mesh) {
    const auto complete = [&](auto& items, auto filler) {
        // An empty array stays empty, so an attribute that no primitive has costs nothing; any
        // other grows to the vertex count.
        items.resize(items.empty() ? 0 : mesh.Vertices.size(), filler);
    };
    complete(mesh.Colors, Color::White);
    complete(mesh.BoneWeights, Unweighted);
    for (std::vector<Vector2>& uvs : mesh.Uvs) {
        complete(uvs, Vector2::Zero);
    }
    for (BlendShape& shape : mesh.BlendShapes) {
        complete(shape.Positions, Vector3::Zero);
        complete(shape.Normals, Vector3::Zero);
    }
}

void NameBlendShapes(MeshData& mesh, size_t count, const Json& extras) {
    const auto names = extras.value("targetNames", std::vector<std::string>{});
    for (size_t shape = 0; shape < count; shape++) {
        // A shape without a name is called by its number: with two names for three shapes, the
        // last is "2".
        mesh.BlendShapes.emplace_back().Name = shape < names.size() ? names[shape] : std::to_string(shape);
    }
}

std::vector<Matrix4x4> ReadBindPoses(const GltfFile& file, const tinygltf::Skin& skin) {
    std::vector<Matrix4x4> poses;
    if (skin.inverseBindMatrices >= 0) {
        for (const Matrix4x4& pose : GltfSpace::Split<Matrix4x4>(file.ReadFloats(skin.inverseBindMatrices, 16))) {
            poses.push_back(GltfSpace::ToScene(pose));
        }
    }
    // Leaves exactly one pose for each joint: surplus matrices are dropped, and joints without one
    // get a default matrix.
    poses.resize(skin.joints.size());
    return poses;
}

} // namespace

Ref<Mesh> ReadGltfMesh(const GltfFile& file, int mesh, int skin) {
    std::shared_ptr<MeshData> data = file.TakeMesh(mesh, skin);
    if (!data) {
        data = std::make_shared<MeshData>(ReadGltfMeshData(file, mesh, skin));
    }
    const tinygltf::Mesh& source = GltfFile::At(file.GetModel().meshes, mesh, "mesh");
    auto result = Make<Mesh>();
    result->SetName(source.name);
    result->IsReadable = ReadJsonBool(file.GetExtras("meshes", mesh), "readable").value_or(true);
    // The arrays are moved, not copied, so the `MeshData` must not be used for anything else
    // afterwards.
    result->Edit() = std::move(*data);
    return result;
}

MeshData ReadGltfMeshData(const GltfFile& file, int mesh, int skin) {
    const tinygltf::Mesh& source = GltfFile::At(file.GetModel().meshes, mesh, "mesh");
    const Json& extras = file.GetExtras("meshes", mesh);
    MeshData data;
    // glTF requires the same number of targets in all primitives of a mesh, so the first one can
    // speak for the rest.
    NameBlendShapes(data, source.primitives.empty() ? 0 : source.primitives.front().targets.size(), extras);
    for (const tinygltf::Primitive& primitive : source.primitives) {
        PrimitiveReader(file, primitive, data).Read();
    }
    // Has to wait for the last primitive, since only then is the final vertex count known.
    CompleteArrays(data);
    // A negative skin means an unskinned mesh, which gets no bind poses.
    if (skin >= 0) {
        data.BindPoses = ReadBindPoses(file, GltfFile::At(file.GetModel().skins, skin, "skin"));
    }
    return data;
}

} // namespace Kelvo
