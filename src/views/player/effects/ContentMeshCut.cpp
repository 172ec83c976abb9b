#include "views/player/effects/ContentBinding.h"

#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/HierarchyExtensions.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/materials/Material.h"
#include "platform/render/meshes/Primitives.h"

#include <bit>
#include <map>
#include <unordered_map>

// The cut keeps the results of the plain algorithm while doing each search with a table: points are merged through a
// hash of their exact coordinates, each vertex finds its cross-section by lookup, and the cap joins each border vertex
// to its neighbour in angle after one sort.

namespace Zemra::Zarar::Helpers::Ploma {

namespace {

constexpr float SinglePi = 3.1415927f;
constexpr float MinimumCutHeight = 0.000001f;
constexpr float HeightTolerance = 0.0001f;
constexpr float MarkerScale = 0.001f;

/// Exact equality of all three coordinates, as floats compare: 0 and -0 are one point, and no NaN equals anything.
struct ExactPointKey {
    std::uint32_t x, y, z;
    bool operator==(const ExactPointKey&) const = default;
};

struct ExactPointHash {
    size_t operator()(const ExactPointKey& key) const {
        size_t hash = key.x;
        hash = hash * 0x9E3779B97F4A7C15ull + key.y;
        return hash * 0x9E3779B97F4A7C15ull + key.z;
    }
};

std::uint32_t BitsOf(float value) {
    return std::bit_cast<std::uint32_t>(value == 0 ? 0.0f : value);
}

bool HasNaN(Kelvo::Vector3 point) {
    return std::isnan(point.x) || std::isnan(point.y) || std::isnan(point.z);
}

ExactPointKey KeyOf(Kelvo::Vector3 point) {
    return {BitsOf(point.x), BitsOf(point.y), BitsOf(point.z)};
}

/// The points of a list in order of first appearance, each once.
class DistinctPoints {
public:
    /// The index of the first equal point, after adding the point if it is new.
    int Add(Kelvo::Vector3 point, bool& isNew) {
        isNew = true;
        if (HasNaN(point)) {
            _points.push_back(point);
            return static_cast<int>(_points.size()) - 1;
        }
        const auto [found, inserted] = _indices.try_emplace(KeyOf(point), static_cast<int>(_points.size()));
        isNew = inserted;
        if (inserted) {
            _points.push_back(point);
        }
        return found->second;
    }
    std::vector<Kelvo::Vector3>& GetPoints() { return _points; }

private:
    std::vector<Kelvo::Vector3> _points;
    std::unordered_map<ExactPointKey, int, ExactPointHash> _indices;
};

/// The points of one cross-section in a grid, for the nearest of them to many others. It finds what a walk over
/// the whole list would: the least distance, and of equal ones the earliest in the list.
class NearestPointIndex {
public:
    NearestPointIndex(const std::vector<int>& indices, const std::vector<Kelvo::Vector3>& points)
        : _indices(indices), _points(points) {
        Kelvo::Vector3 low = points.at(indices.front());
        Kelvo::Vector3 high = low;
        for (const int index : indices) {
            low = Kelvo::Vector3::Min(low, points.at(index));
            high = Kelvo::Vector3::Max(high, points.at(index));
        }
        _origin = low;
        const Kelvo::Vector3 extent = high - low;
        const float largest = std::max({extent.x, extent.y, extent.z});
        const auto perAxis = std::max(1, static_cast<int>(std::cbrt(static_cast<double>(indices.size()))));
        _cellSize = largest > 0 ? largest / static_cast<float>(perAxis) : 1;
        for (int axis = 0; axis < 3; ++axis) {
            _cells[axis] = std::clamp(static_cast<int>(extent[axis] / _cellSize) + 1, 1, perAxis + 1);
        }
        _buckets.resize(static_cast<size_t>(_cells[0]) * _cells[1] * _cells[2]);
        for (int position = 0; position < static_cast<int>(indices.size()); ++position) {
            _buckets[BucketOf(CellOf(points[indices[position]]))].push_back(position);
        }
    }

    /// The index of the nearest point.
    int FindNearest(Kelvo::Vector3 point) const {
        const std::array<int, 3> centre = CellOf(point);
        float bestDistance = Kelvo::Mathf::Infinity;
        int bestPosition = -1;
        const int reach = std::max({_cells[0], _cells[1], _cells[2]}) + 1;
        for (int ring = 0; ring <= reach; ++ring) {
            // Every cell of this ring lies at least ring - 1 cells from the point; the margin covers rounding.
            if (bestPosition >= 0 && static_cast<float>(ring - 1) * _cellSize > bestDistance * 1.00001f + 1e-6f) {
                break;
            }
            VisitRing(centre, ring, [&](int position) {
                const float distance = Kelvo::Vector3::Distance(point, _points[_indices[position]]);
                if (distance < bestDistance || (distance == bestDistance && position < bestPosition)) {
                    bestDistance = distance;
                    bestPosition = position;
                }
            });
        }
        return _indices[bestPosition];
    }

private:
    std::array<int, 3> CellOf(Kelvo::Vector3 point) const {
        std::array<int, 3> cell{};
        for (int axis = 0; axis < 3; ++axis) {
            const float offset = (point[axis] - _origin[axis]) / _cellSize;
            cell[axis] = std::clamp(static_cast<int>(std::floor(offset)), 0, _cells[axis] - 1);
        }
        return cell;
    }

    size_t BucketOf(const std::array<int, 3>& cell) const {
        return (static_cast<size_t>(cell[2]) * _cells[1] + cell[1]) * _cells[0] + cell[0];
    }

    template <class Visit>
    void VisitRing(const std::array<int, 3>& centre, int ring, const Visit& visit) const {
        for (int z = centre[2] - ring; z <= centre[2] + ring; ++z) {
            for (int y = centre[1] - ring; y <= centre[1] + ring; ++y) {
                for (int x = centre[0] - ring; x <= centre[0] + ring; ++x) {
                    const bool isOnRing =
                        std::max({std::abs(x - centre[0]), std::abs(y - centre[1]), std::abs(z - centre[2])}) == ring;
                    if (!isOnRing || x < 0 || y < 0 || z < 0 || x >= _cells[0] || y >= _cells[1] || z >= _cells[2]) {
                        continue;
                    }
                    for (const int position : _buckets[BucketOf({x, y, z})]) {
                        visit(position);
                    }
                }
            }
        }
    }

    const std::vector<int>& _indices;
    const std::vector<Kelvo::Vector3>& _points;
    Kelvo::Vector3 _origin;
    float _cellSize = 1;
    std::array<int, 3> _cells{1, 1, 1};
    std::vector<std::vector<int>> _buckets;
};

float RoundToHundredths(float height) {
    return static_cast<float>(std::nearbyint(static_cast<double>(height) * 100) / 100);
}

double ProductOf(float a, float b, float c) {
    return static_cast<double>(a * b * c);
}

float DirectionAngle(Kelvo::Vector3 point, Kelvo::Vector3 pivot) {
    const float angle = std::atan2(point.z - pivot.z, point.x - pivot.x) * 180 / SinglePi;
    return angle < 0 ? 360 - std::abs(angle) : angle;
}

} // namespace

std::vector<Kelvo::Vector3>& MeshCutExtensions::RotateVertices(std::vector<Kelvo::Vector3>& vertices,
                                                               Kelvo::Quaternion angle) {
    for (Kelvo::Vector3& vertex : vertices) {
        vertex = angle * vertex;
    }
    return vertices;
}

double ContentBinding::SignedVolumeOfTriangle(Kelvo::Vector3 p1, Kelvo::Vector3 p2, Kelvo::Vector3 p3) {
    const double sum = ProductOf(p2.x, p3.y, p1.z) - ProductOf(p3.x, p2.y, p1.z) + ProductOf(p3.x, p1.y, p2.z) -
                       ProductOf(p1.x, p3.y, p2.z) - ProductOf(p2.x, p1.y, p3.z) + ProductOf(p1.x, p2.y, p3.z);
    return std::abs(sum * static_cast<double>(1.0f / 6.0f));
}

float ContentBinding::VolumeOfMesh(const Kelvo::Mesh& mesh) {
    const std::vector<Kelvo::Vector3>& vertices = mesh.GetVertices();
    const std::vector<int> triangles = mesh.GetTriangles();
    double volume = 0;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        volume += SignedVolumeOfTriangle(vertices.at(triangles[i]), vertices.at(triangles[i + 1]),
                                         vertices.at(triangles[i + 2]));
    }
    return static_cast<float>(volume);
}

std::vector<ContentBinding::SectionVolume> ContentBinding::GetSectionVolumes(const Kelvo::Mesh& mesh,
                                                                             const Kelvo::GameObject& container,
                                                                             CrossSections& crossSectionsVertices) {
    struct Section {
        DistinctPoints Points;
        std::vector<int> Indices;
    };
    std::vector<Section> sections;
    OrderedMap<float, int> sectionByHeight;
    float lowest = Kelvo::Mathf::MaxValue;
    const std::vector<Kelvo::Vector3>& vertices = mesh.GetVertices();
    for (int index = 0; index < static_cast<int>(vertices.size()); ++index) {
        const Kelvo::Vector3 vertex = vertices[index];
        lowest = std::min(lowest, vertex.y);
        const float height = RoundToHundredths(vertex.y);
        const int at = sectionByHeight.GetOr(height, static_cast<int>(sections.size()));
        if (at == static_cast<int>(sections.size())) {
            sectionByHeight.TryAdd(height, at);
            sections.emplace_back();
        }
        Section& section = sections[at];
        bool isNewPoint = false;
        section.Points.Add(vertex, isNewPoint);
        section.Indices.push_back(index);
    }

    struct SectionValue {
        float Height;
        double Value;
        int Order;
    };
    std::vector<SectionValue> values;
    for (const auto& [height, order] : sectionByHeight) {
        const std::vector<Kelvo::Vector3>& points = sections[order].Points.GetPoints();
        double value = 0;
        for (size_t k = 0; k + 2 < points.size(); ++k) {
            value += SignedVolumeOfTriangle(points[k], points[k + 1], points[k + 2]);
        }
        values.push_back({height, value, order});
    }
    std::ranges::stable_sort(values, {}, &SectionValue::Height);

    crossSectionsVertices = CrossSections{6};
    for (const SectionValue& value : values) {
        crossSectionsVertices.Add(value.Height, sections[value.Order].Indices);
    }

    std::vector<SectionVolume> volumes;
    if (std::abs(lowest) > Kelvo::Mathf::Epsilon && !vertices.empty()) {
        volumes.push_back({lowest, 0});
        DebugHelper::LogWarning(
            LogCategory::ContentOrArt,
            Kit::Format("Pivot of content mesh of Container: {0} is not at the bottom of the mesh.\n"
                        "We have calculated an offset, but we still recommend fixing the pivot",
                        Extensions::KelvoExtensions::GetFullName(container)));
    }
    double reference = 0;
    float previousHeight = 0;
    for (const SectionValue& section : values) {
        if (reference < static_cast<double>(Kelvo::Mathf::Epsilon)) {
            reference = section.Value;
        } else {
            const float span = (section.Height - previousHeight) * SinglePi;
            const double v = section.Value;
            volumes.push_back({std::abs(section.Height - previousHeight),
                               std::abs((reference * reference + v * v + reference * v) * span / 3)});
        }
        previousHeight = section.Height;
    }
    return volumes;
}

float ContentBinding::GetCutHeight(float volumePortion, Kelvo::Quaternion /*angle*/,
                                   const std::vector<SectionVolume>& volumes) {
    if (volumePortion < Kelvo::Mathf::Epsilon) {
        return 0;
    }
    double total = 0;
    for (const SectionVolume& section : volumes) {
        total += section.Volume;
    }
    double target = total * volumePortion;
    float height = 0;
    for (const SectionVolume& section : volumes) {
        if (target >= std::abs(section.Volume)) {
            height += section.HeightStep;
            target -= section.Volume;
        } else {
            height =
                std::max(height + static_cast<float>(target * section.HeightStep / section.Volume), MinimumCutHeight);
            break;
        }
    }
    return height;
}

ContentBinding::KeptMesh ContentBinding::RemoveVerticesAboveCutLine(float cutHeight,
                                                                    const std::vector<Kelvo::Vector3>& vertices,
                                                                    const std::vector<int>& triangles) {
    KeptMesh kept;
    DistinctPoints points;
    for (size_t k = 0; k + 2 < triangles.size(); k += 3) {
        const std::array corners{triangles[k], triangles[k + 1], triangles[k + 2]};
        const bool isKept = std::ranges::any_of(corners, [&](int i) { return vertices.at(i).y <= cutHeight; });
        if (!isKept) {
            continue;
        }
        for (const int i : corners) {
            bool isNew = false;
            const int newIndex = points.Add(vertices[i], isNew);
            if (isNew) {
                kept.VertexMapping.TryAdd(i, newIndex);
            }
            kept.Triangles.push_back(newIndex);
        }
    }
    kept.Vertices = std::move(points.GetPoints());
    return kept;
}

CrossSections ContentBinding::ConstructNewCrossSections(const OrderedMap<int, int>& vertexMapping,
                                                        const CrossSections& defaultCrossSections) {
    CrossSections sections{6};
    for (const auto& [key, entry] : defaultCrossSections) {
        std::vector<int> mapped;
        for (const int old : entry.second) {
            if (const int* newIndex = vertexMapping.Find(old)) {
                mapped.push_back(*newIndex);
            }
        }
        sections.Add(entry.first, std::move(mapped));
    }
    return sections;
}

int ContentBinding::FindClosestVertexInLowerCrossSection(int vertex, const std::vector<int>& elligibleVertices,
                                                         const std::vector<Kelvo::Vector3>& meshVertices) {
    int best = vertex;
    float bestDistance = Kelvo::Mathf::Infinity;
    const Kelvo::Vector3 point = meshVertices.at(vertex);
    for (const int candidate : elligibleVertices) {
        if (candidate < 0 || candidate >= static_cast<int>(meshVertices.size())) {
            DebugHelper::LogError(
                LogCategory::ContentOrArt,
                Kit::Format("Vertex index {0} is not included in mesh's vertices\nThis should have never "
                            "happened, please make sure all elligible vertices are defined in meshVertices",
                            candidate),
                PlatformException("Wrong mesh vertices"));
            continue;
        }
        const float distance = Kelvo::Vector3::Distance(point, meshVertices[candidate]);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

Kelvo::Vector3 ContentBinding::MoveVertexToCutLine(float cutHeight, Kelvo::Vector3 vertex, Kelvo::Vector3 pivotVector) {
    const float step = Kelvo::Vector3::Distance(vertex, pivotVector) - (cutHeight - pivotVector.y);
    return Kelvo::Vector3::MoveTowards(vertex, pivotVector, step);
}

float ContentBinding::AngleBetweenTwoPointsBasedOnPivot(Kelvo::Vector3 p1, Kelvo::Vector3 p2, Kelvo::Vector3 pv) {
    return DirectionAngle(p2, pv) - DirectionAngle(p1, pv);
}

std::vector<int> ContentBinding::CreateCap(Kelvo::Vector3 approximateCenterPoint,
                                           const std::vector<int>& borderVertices,
                                           const std::vector<Kelvo::Vector3>& vertices) {
    std::vector<int> triangles;
    if (borderVertices.empty()) {
        return triangles;
    }
    const auto centre =
        std::ranges::find_if(vertices, [&](Kelvo::Vector3 v) { return v.Equals(approximateCenterPoint); });
    const int centreIndex = static_cast<int>(centre - vertices.begin());

    // Each distinct angle once, with the earliest border vertex at it, in ascending order.
    struct AngleEntry {
        float Angle;
        size_t Position;
    };
    std::vector<float> angles;
    angles.reserve(borderVertices.size());
    std::vector<AngleEntry> sorted;
    for (size_t position = 0; position < borderVertices.size(); ++position) {
        const float angle = DirectionAngle(vertices.at(borderVertices[position]), approximateCenterPoint);
        angles.push_back(angle);
        sorted.push_back({angle, position});
    }
    std::ranges::stable_sort(sorted, {}, &AngleEntry::Angle);
    std::vector<AngleEntry> distinct;
    for (const AngleEntry& entry : sorted) {
        if (distinct.empty() || distinct.back().Angle != entry.Angle) {
            distinct.push_back(entry);
        }
    }

    // Of the angles whose difference from `from` rounds to the same value as that of `first`, the earliest vertex.
    const auto earliestWithSameDifference = [&](size_t first, float from, int direction) {
        const float difference = distinct[first].Angle - from;
        size_t best = distinct[first].Position;
        for (auto at = static_cast<std::ptrdiff_t>(first) + direction;
             at >= 0 && at < static_cast<std::ptrdiff_t>(distinct.size()) && distinct[at].Angle - from == difference;
             at += direction) {
            best = std::min(best, distinct[at].Position);
        }
        return best;
    };

    for (size_t position = 0; position < borderVertices.size(); ++position) {
        const float angle = angles[position];
        const auto next = std::ranges::upper_bound(distinct, angle, {}, &AngleEntry::Angle);
        int chosen = 0;
        if (next != distinct.end()) {
            const size_t first = static_cast<size_t>(next - distinct.begin());
            chosen = borderVertices[earliestWithSameDifference(first, angle, 1)];
        } else if (distinct.front().Angle < angle) {
            chosen = borderVertices[earliestWithSameDifference(0, angle, 1)];
        }
        triangles.insert(triangles.end(), {borderVertices[position], centreIndex, chosen});
    }
    return triangles;
}

void ContentBinding::StartCut(float cutHeight) {
    if (_isCutting || !_mesh) {
        return;
    }
    _cutRoutine = StartRoutine(CutContentMesh(cutHeight, _previousAngle, _mesh));
}

void ContentBinding::CreateVertexMarkers(const std::string& rootName, const std::vector<Kelvo::Vector3>& vertices,
                                         Kelvo::Color color) const {
    if (const Ptr<Kelvo::GameObject> old = Kelvo::GameObject::Find("/" + rootName)) {
        old->Destroy();
    }
    Kelvo::GameObject& root = Kelvo::GameObject::Create(rootName);
    const Kelvo::Vector3 origin = GetTransform().GetPosition();
    for (const Kelvo::Vector3 vertex : vertices) {
        Kelvo::GameObject& marker = Kelvo::Primitives::Create(Kelvo::PrimitiveType::Cube);
        marker.GetTransform().SetParent(&root.GetTransform());
        marker.GetTransform().SetPosition(origin + vertex);
        marker.GetTransform().SetLocalScale(Kelvo::Vector3::One * MarkerScale);
        if (const Ptr<Kelvo::Renderer> renderer = marker.GetComponent<Kelvo::Renderer>()) {
            renderer->GetMaterial().SetColor(color);
        }
    }
}

Kelvo::GameObject& ContentBinding::CreateHeightPlane(const std::string& name, float height) const {
    Kelvo::GameObject& plane = Kelvo::Primitives::Create(Kelvo::PrimitiveType::Plane);
    plane.SetName(Kit::Format("{0}:{1}", name, height));
    const Ptr<Kelvo::GameObject> content = _contentObject;
    const Kelvo::Vector3 origin = content ? content->GetTransform().GetPosition() : GetTransform().GetPosition();
    plane.GetTransform().SetPosition(origin + Kelvo::Vector3::Up * height);
    return plane;
}

Kelvo::GameObject& ContentBinding::CreatePointMarker(const std::string& name, Kelvo::Vector3 point) {
    Kelvo::GameObject& sphere = Kelvo::Primitives::Create(Kelvo::PrimitiveType::Sphere);
    sphere.SetName(Kit::Format("{0}{1}", name, _pointMarkerCount++));
    const Ptr<Kelvo::GameObject> content = _contentObject;
    const Kelvo::Vector3 origin = content ? content->GetTransform().GetPosition() : GetTransform().GetPosition();
    sphere.GetTransform().SetPosition(origin + point);
    sphere.GetTransform().SetLocalScale(Kelvo::Vector3::One * 0.005f);
    return sphere;
}

ContentBinding::Cut::Cut(const Kelvo::Mesh& mesh, float cutHeight, Kelvo::Quaternion angle,
                         const CrossSections& crossSections)
    : _cutHeight(cutHeight), _angle(angle) {
    std::vector<Kelvo::Vector3> rotated = mesh.GetVertices();
    MeshCutExtensions::RotateVertices(rotated, angle);
    _kept = RemoveVerticesAboveCutLine(cutHeight, rotated, mesh.GetTriangles());
    _crossSections = ConstructNewCrossSections(_kept.VertexMapping, crossSections);
}

void ContentBinding::Cut::FindBorder() {
    // The section that holds each vertex, by its position in ascending order of height.
    std::vector<int> sectionOf(_kept.Vertices.size(), -1);
    std::vector<const std::vector<int>*> sectionLists;
    for (const auto& [key, entry] : _crossSections) {
        for (const int index : entry.second) {
            if (sectionOf.at(index) < 0) {
                sectionOf[index] = static_cast<int>(sectionLists.size());
            }
        }
        sectionLists.push_back(&entry.second);
    }
    // The lists hold only indices of the kept vertices, so no index is out of range here.
    std::map<int, NearestPointIndex> nearest;
    for (int i = 0; i < static_cast<int>(_kept.Vertices.size()); ++i) {
        const Kelvo::Vector3 vertex = _kept.Vertices[i];
        if (!(vertex.y > _cutHeight)) {
            continue;
        }
        const int lower = sectionOf[i] < 0 ? static_cast<int>(sectionLists.size()) - 1 : sectionOf[i] - 1;
        Kelvo::Vector3 pivot = vertex;
        if (lower >= 0 && !sectionLists[lower]->empty()) {
            const auto [index, isNew] = nearest.try_emplace(lower, *sectionLists[lower], _kept.Vertices);
            pivot = _kept.Vertices[index->second.FindNearest(vertex)];
        }
        _movedVertices.emplace_back(i, MoveVertexToCutLine(_cutHeight, vertex, pivot));
        _borderVertices.push_back(i);
        _pivots.push_back(pivot);
    }
}

std::vector<Kelvo::Vector3> ContentBinding::Cut::GetMovedPoints() const {
    std::vector<Kelvo::Vector3> moved;
    for (const auto& [index, position] : _movedVertices) {
        moved.push_back(position);
    }
    return moved;
}

void ContentBinding::Cut::MoveBorder() {
    for (const auto& [index, position] : _movedVertices) {
        _kept.Vertices[index] = position;
    }
    // Without a border there is no top to close.
    if (!_borderVertices.empty()) {
        Kelvo::Vector3 sum;
        for (const int index : _borderVertices) {
            sum = sum + _kept.Vertices[index];
        }
        _centre = sum / static_cast<float>(_borderVertices.size());
        _kept.Vertices.push_back(*_centre);
    }
}

Ref<Kelvo::Mesh> ContentBinding::Cut::BuildMesh() {
    if (_centre) {
        const std::vector<int> cap = CreateCap(*_centre, _borderVertices, _kept.Vertices);
        _kept.Triangles.insert(_kept.Triangles.end(), cap.begin(), cap.end());
    }
    std::vector<Kelvo::Vector2> uvs;
    uvs.reserve(_kept.Vertices.size());
    for (const Kelvo::Vector3 vertex : _kept.Vertices) {
        uvs.push_back({vertex.x, vertex.z});
    }
    Ref<Kelvo::Mesh> cutMesh = Make<Kelvo::Mesh>();
    cutMesh->SetName("CutMesh");
    cutMesh->SetVertices(std::move(MeshCutExtensions::RotateVertices(_kept.Vertices, _angle.Inverse())));
    cutMesh->SetTriangles(std::move(_kept.Triangles));
    cutMesh->SetUvs(0, std::move(uvs));
    cutMesh->RecalculateNormals();
    return cutMesh;
}

Ref<Kelvo::Mesh> ContentBinding::CutAtOnce(const Kelvo::Mesh& mesh, float cutHeight, Kelvo::Quaternion angle,
                                           const CrossSections& crossSections) {
    Cut cut{mesh, cutHeight, angle, crossSections};
    cut.FindBorder();
    cut.MoveBorder();
    return cut.BuildMesh();
}

Routine ContentBinding::CutContentMesh(float cutHeight, Kelvo::Quaternion angle, Ref<Kelvo::Mesh> mesh) {
    for (;;) {
        _isCutting = true;
        const Ptr<Kelvo::MeshFilter> filter = _meshFilter;
        if (!IsIntact() || !filter) {
            _isCutting = false;
            co_return;
        }
        if (cutHeight < Kelvo::Mathf::Epsilon) {
            filter->SetSharedMesh(nullptr);
        } else {
            // The work is spread over four frames, so that no frame carries all of it.
            Cut cut{*mesh, cutHeight, angle, _crossSectionsVertices};
            co_yield NextFrame;
            cut.FindBorder();
            if (_debugMeshCut) {
                CreateVertexMarkers("MovedVertices", cut.GetMovedPoints(), Kelvo::Color::Green);
                CreateVertexMarkers("PivotVertices", cut.GetPivots(), Kelvo::Color::Blue);
            }
            co_yield NextFrame;
            cut.MoveBorder();
            co_yield NextFrame;
            Ref<Kelvo::Mesh> cutMesh = cut.BuildMesh();
            if (const Ptr<Kelvo::MeshFilter> target = _meshFilter) {
                target->SetMesh(*cutMesh);
            }
        }

        // What changed while this cut ran is cut next, a frame later. A turn counts from the rotation this cut used,
        // not from the one the frame hook stored meanwhile, or a turn made during a cut would stay uncut.
        // The all-zero rotation of a cut before the first frame turns nothing, as the identity.
        const bool hasTurned = Kelvo::Quaternion::Angle(angle.Normalized(), GetTransform().GetRotation()) > 0.1f;
        if (std::abs(cutHeight - _previousCutHeight) <= HeightTolerance && !hasTurned) {
            _isCutting = false;
            co_return;
        }
        co_yield NextFrame;
        if (hasTurned) {
            _previousAngle = GetTransform().GetRotation();
        }
        cutHeight = _previousCutHeight;
        angle = _previousAngle;
    }
}

} // namespace Zemra::Zarar::Helpers::Ploma
