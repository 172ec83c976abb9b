#include "platform/render/effects/LiquidShape.h"

#include "platform/render/meshes/Mesh.h"

#include <algorithm>
#include <bit>

namespace Kelvo {
namespace {

constexpr int BisectionSteps = 14;

/// Enough levels for many searches over one shape; a shape that is asked for more forgets them and starts again.
constexpr std::size_t MaxRememberedVolumes = 1024;

/// Vertices within this share of the mesh's height from its top make up the rim.
constexpr float RimTolerance = 0.002f;

Vector3 Crossing(Vector3 from, Vector3 to, float height) {
    return Vector3::LerpUnclamped(from, to, (height - from.y) / (to.y - from.y)).WithY(height);
}

/// Half the signed area of a triangle's shadow on the ground.
float HalfShadowArea(Vector3 a, Vector3 b, Vector3 c) {
    return Vector3::Cross(b - a, c - a).y / 2;
}

float MiddleHeight(Vector3 a, Vector3 b, Vector3 c) {
    return (a.y + b.y + c.y) / 3;
}

/// A height that is not a number is below no level.
float HeightForCuts(float height) {
    return std::isnan(height) ? std::numeric_limits<float>::infinity() : height;
}

/// The signed volume between a triangle and the level above it. Over a closed surface these add up to what it holds.
float ColumnVolume(Vector3 a, Vector3 b, Vector3 c, float height) {
    return HalfShadowArea(a, b, c) * (MiddleHeight(a, b, c) - height);
}

} // namespace

bool LiquidShape::Update(const Mesh& mesh, const Matrix4x4& placement) {
    if (_mesh == &mesh && _version == mesh.GetVersion() && _placement == placement) {
        return false;
    }
    _mesh = &mesh;
    _version = mesh.GetVersion();
    _placement = placement;
    _triangles.clear();
    _rim.clear();
    _volumesBelow.clear();
    if (mesh.IsValid()) {
        CollectTriangles(mesh);
    }

    _bounds = {_triangles.empty() ? placement.GetPosition() : _triangles.front().A, {}};
    _columns.clear();
    for (const auto& [a, b, c, isLid] : _triangles) {
        for (const Vector3 corner : {a, b, c}) {
            _bounds.Encapsulate(corner);
        }
        const float first = HeightForCuts(a.y);
        const float second = HeightForCuts(b.y);
        const float third = HeightForCuts(c.y);
        _columns.push_back({.Top = std::max({a.y, b.y, c.y}),
                            .HalfArea = HalfShadowArea(a, b, c),
                            .Middle = MiddleHeight(a, b, c),
                            .Low = std::min({first, second, third}),
                            .High = std::max({first, second, third})});
    }
    _volume = GetVolumeBelow(_bounds.Max().y);
    return true;
}

/// Collects the triangles, and gives each edge of the rim a lid triangle. On a mesh that has a lid already, every such
/// edge is met in both directions, and the two triangles cancel.
void LiquidShape::CollectTriangles(const Mesh& mesh) {
    const std::vector<Vector3>& vertices = mesh.GetVertices();
    const Bounds& local = mesh.GetBounds();
    const float rimHeight = local.Max().y - RimTolerance * local.Size.y;
    const auto place = [&](int index) { return _placement.MultiplyPoint3x4(vertices[index]); };

    _rimCenter = {};
    for (int index = 0; index < mesh.GetVertexCount(); index++) {
        if (vertices[index].y >= rimHeight) {
            _rimCenter += _rim.emplace_back(place(index));
        }
    }
    _rimCenter /= std::max(static_cast<float>(_rim.size()), 1.0f);

    for (const std::vector<int>& indices : mesh.GetData().SubMeshes) {
        for (size_t first = 0; first < indices.size(); first += 3) {
            _triangles.push_back({place(indices[first]), place(indices[first + 1]), place(indices[first + 2])});
            for (size_t edge = 0; edge < 3; edge++) {
                const int from = indices[first + edge];
                const int to = indices[first + (edge + 1) % 3];
                if (vertices[from].y >= rimHeight && vertices[to].y >= rimHeight) {
                    _triangles.push_back({place(to), place(from), _rimCenter, true});
                }
            }
        }
    }
}

/// Visits each triangle that the level cuts, turned so that A is alone on its side, and the crossings on AB and AC.
template <class Visitor>
void LiquidShape::ForEachCut(float height, Visitor visit) const {
    // No corner lies below a level that is not a number, nor above it.
    if (std::isnan(height)) {
        return;
    }
    for (std::size_t index = 0; index < _triangles.size(); index++) {
        if (_columns[index].High < height || _columns[index].Low >= height) {
            continue;
        }
        auto [a, b, c, isLid] = _triangles[index];
        while ((b.y < height) != (c.y < height)) {
            std::swap(a, b);
            std::swap(b, c);
        }
        visit(Triangle{a, b, c, isLid}, Crossing(a, b, height), Crossing(a, c, height));
    }
}

float LiquidShape::GetVolumeBelow(float height) const {
    float volume = 0;
    for (const Column& column : _columns) {
        if (column.Top < height) {
            volume += column.HalfArea * (column.Middle - height);
        }
    }
    ForEachCut(height, [&](const Triangle& whole, Vector3 first, Vector3 second) {
        const float corner = ColumnVolume(whole.A, first, second, height);
        volume += whole.A.y < height ? corner : ColumnVolume(whole.A, whole.B, whole.C, height) - corner;
    });
    return volume;
}

float LiquidShape::GetRememberedVolumeBelow(float height) const {
    const auto level = std::bit_cast<uint32_t>(height);
    auto place = std::ranges::lower_bound(_volumesBelow, level, {}, &RememberedVolume::Level);
    if (place != _volumesBelow.end() && place->Level == level) {
        return place->Volume;
    }
    if (_volumesBelow.size() >= MaxRememberedVolumes) {
        _volumesBelow.clear();
        place = _volumesBelow.end();
    }
    if (_volumesBelow.capacity() < MaxRememberedVolumes) {
        const auto offset = place - _volumesBelow.begin();
        _volumesBelow.reserve(MaxRememberedVolumes);
        place = _volumesBelow.begin() + offset;
    }
    return _volumesBelow.insert(place, {level, GetVolumeBelow(height)})->Volume;
}

float LiquidShape::GetShareBelow(float height) const {
    if (_volume == 0) {
        return Mathf::InverseLerp(_bounds.Min().y, _bounds.Max().y, height);
    }
    return Mathf::Clamp01(GetRememberedVolumeBelow(height) / _volume);
}

float LiquidShape::GetHeightOf(float share) const {
    float low = _bounds.Min().y;
    float high = _bounds.Max().y;
    for (int step = 0; step < BisectionSteps; step++) {
        const float middle = (low + high) / 2;
        (GetShareBelow(middle) < share ? low : high) = middle;
    }
    return (low + high) / 2;
}

Vector3 LiquidShape::GetLip(float aperture) const {
    const auto lowest = std::ranges::min_element(_rim, {}, &Vector3::y);
    return lowest == _rim.end() ? _bounds.Center : Vector3::Lerp(_rimCenter, *lowest, aperture);
}

void LiquidShape::BuildSurface(float height, MeshData& surface) const {
    surface.Reset();
    Vector3 center;
    ForEachCut(height, [&](const Triangle& whole, Vector3 first, Vector3 second) {
        if (!whole.IsLid) {
            surface.Vertices.insert(surface.Vertices.end(), {first, second});
            center += first + second;
        }
    });
    const auto count = static_cast<int>(surface.Vertices.size());
    surface.Vertices.push_back(count > 0 ? (center / static_cast<float>(count)).WithY(height) : _bounds.Center);
    for (int edge = 0; edge < count; edge += 2) {
        const Vector3 middle = surface.Vertices.back();
        const bool facesUp = Vector3::Cross(surface.Vertices[edge] - middle, surface.Vertices[edge + 1] - middle).y > 0;
        surface.SubMeshes[0].insert(surface.SubMeshes[0].end(),
                                    {count, facesUp ? edge : edge + 1, facesUp ? edge + 1 : edge});
    }
}

} // namespace Kelvo
