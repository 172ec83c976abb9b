/*
 * Turns a mesh and a share of its volume into a lower mesh with a closed, level top.
 * GetSectionVolumes measures the mesh by height, and GetCutHeight turns a share into a height. A
 * Cut then does the work in a fixed order: its constructor turns the mesh and keeps the triangles
 * that reach below the cut, FindBorder picks a resting place for each vertex above it, MoveBorder
 * puts them there, and BuildMesh adds the cap and turns the result back. CutAtOnce runs these
 * steps in one go, CutContentMesh over several frames.
 */
#include "views/player/effects/ContentBinding.h"

#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/HierarchyExtensions.h"
#include "kit/async/BusyMark.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/materials/Material.h"
#include "platform/render/meshes/Primitives.h"

#include <bit>
#include <map>
#include <utility>

// The cut keeps the results of the plain algorithm while doing each search with a table: points are merged through a
// hash of their exact coordinates, each vertex finds its cross-section by lookup, and the cap joins each border vertex
// to its neighbour in angle after one sort.

namespace Zemra::Zarar::Helpers::Ploma {

namespace {

constexpr float SinglePi = 3.1415927f;
// The floor for a height that ends inside a section, so that a tiny share does not come out as 0,
// the height at which nothing is shown.
constexpr float MinimumCutHeight = 0.000001f;
// Heights that differ by no more than this count as the same request when a cut ends.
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

// The test is also true for -0, whose bits differ from those of 0, so both give the key of 0.
// Without it they would be stored as two points.
std::uint32_t BitsOf(float value) {
    return std::bit_cast<std::uint32_t>(value == 0 ? 0.0f : value);
}

// Such points must be kept away from the keys: two NaNs with the same bits would compare equal
// there, though as floats they do not.
bool HasNaN(Kelvo::Vector3 point) {
    return std::isnan(point.x) || std::isnan(point.y) || std::isnan(point.z);
}

ExactPointKey KeyOf(Kelvo::Vector3 point) {
    return {BitsOf(point.x), BitsOf(point.y), BitsOf(point.z)};
}

/// The points of a list in order of first appearance, each once. Equal points are found through an open table of
/// slots that each hold a point's coordinates beside its index, so that a lookup reads one line and allocates nothing.
class DistinctPoints {
public:
    /// The index of the first equal point, after adding the point if it is new.
    int Add(Kelvo::Vector3 point, bool& isNew) {
        isNew = true;
        // A point with a NaN gets an index but no slot, so adding it twice gives two indices.
        if (HasNaN(point)) {
            _points.push_back(point);
            return static_cast<int>(_points.size()) - 1;
        }
        // The table is kept at most half full: with 64 slots, the 33rd distinct point makes it
        // grow. This leaves empty slots, on which the search in SlotOf relies to end. It has to
        // come before SlotOf, because growing replaces the slots and would leave the reference
        // dangling.
        if (2 * (_stored + 1) > _slots.size()) {
            Grow();
        }
        const ExactPointKey key = KeyOf(point);
        Slot& slot = SlotOf(key);
        if (slot.Index >= 0) {
            isNew = false;
            return slot.Index;
        }
        slot = {key, static_cast<int>(_points.size())};
        ++_stored;
        _points.push_back(point);
        return slot.Index;
    }
    std::vector<Kelvo::Vector3>& GetPoints() { return _points; }

private:
    // An Index of -1 marks an empty slot; the key beside it then means nothing.
    struct Slot {
        ExactPointKey Key{};
        int Index = -1;
    };

    /// The slot that holds the key, or the empty one where it belongs.
    Slot& SlotOf(const ExactPointKey& key) {
        // The slot count is a power of two, so this mask wraps the walk from the last slot to the
        // first.
        const size_t mask = _slots.size() - 1;
        // The hash ends in a multiplication, whose high bits mix all of the key.
        for (size_t at = ExactPointHash{}(key) >> _shift;; at = (at + 1) & mask) {
            Slot& slot = _slots[at];
            if (slot.Index < 0 || slot.Key == key) {
                return slot;
            }
        }
    }

    // Starts at 64 slots and doubles. _shift has to be set before the old slots are put back,
    // since SlotOf uses it with the new size: 64 slots give 58, which leaves the top 6 bits of the
    // hash, 0 to 63. The indices in the slots stay valid because _points is not touched.
    void Grow() {
        std::vector<Slot> old = std::exchange(_slots, std::vector<Slot>(_slots.empty() ? 64 : 2 * _slots.size()));
        _shift = 64 - std::countr_zero(_slots.size());
        for (const Slot& slot : old) {
            if (slot.Index >= 0) {
                SlotOf(slot.Key) = slot;
            }
        }
    }

    std::vector<Kelvo::Vector3> _points;
    std::vector<Slot> _slots;
    // Counts filled slots, not points; points with a NaN are in _points but not in here.
    size_t _stored = 0;
    int _shift = 64;
};

/// The points of one cross-section in a tree that halves them along the widest axis at each level, for the nearest
/// of them to many others. It finds what a walk over the whole list would: the least distance, and of equal ones the
/// earliest in the list. However the points lie (a ring, a disc, a cloud), a search reads only the parts of the tree
/// whose bounds come as near as the nearest point found so far.
class NearestPointIndex {
public:
    // The list of indices is held by reference and must outlive this object. The coordinates are
    // copied into the nodes, so points that move later do not change the answers. Each node
    // remembers its position in the list, because Split reorders the nodes and ties are settled by
    // that position.
    NearestPointIndex(const std::vector<int>& indices, const std::vector<Kelvo::Vector3>& points)
        : _indices(indices), _bounds(indices.size()) {
        _nodes.reserve(indices.size());
        for (int position = 0; position < static_cast<int>(indices.size()); ++position) {
            _nodes.push_back({points[indices[position]], position, 0});
        }
        Split(0, _nodes.size());
    }

    /// The index of the nearest point.
    int FindNearest(Kelvo::Vector3 point) const {
        // The list must not be empty: no node would then be considered, and bestPosition would
        // stay -1.
        float bestDistance = Kelvo::Mathf::Infinity;
        int bestPosition = -1;
        Search(point, 0, _nodes.size(), bestDistance, bestPosition);
        return _indices[bestPosition];
    }

private:
    /// A point of the section with its position in the list; the middle node of a range also says along which axis
    /// the range was halved at its point.
    struct Node {
        Kelvo::Vector3 Point;
        int Position;
        int Axis;
    };

    struct Bounds {
        Kelvo::Vector3 Low;
        Kelvo::Vector3 High;
    };

    // Ranges of up to this many nodes are not split but walked one by one.
    static constexpr size_t LeafSize = 8;

    static bool IsLeaf(size_t begin, size_t end) { return end - begin <= LeafSize; }

    static size_t MiddleOf(size_t begin, size_t end) { return begin + (end - begin) / 2; }

    /// The bounds of a range are kept at its middle node, or at its first one for a range that is not split.
    static size_t BoundsAt(size_t begin, size_t end) { return IsLeaf(begin, end) ? begin : MiddleOf(begin, end); }

    // The middle node belongs to neither half, so each range has a place of its own for its
    // bounds. With 20 nodes the whole range keeps them at 10; the halves 0 to 9 and 11 to 19 keep
    // theirs at 5 and 15, and the first leaf, 0 to 4, at 0.
    void Split(size_t begin, size_t end) {
        if (begin == end) {
            return;
        }
        Bounds bounds{_nodes[begin].Point, _nodes[begin].Point};
        for (size_t at = begin; at < end; ++at) {
            bounds.Low = Kelvo::Vector3::Min(bounds.Low, _nodes[at].Point);
            bounds.High = Kelvo::Vector3::Max(bounds.High, _nodes[at].Point);
        }
        _bounds[BoundsAt(begin, end)] = bounds;
        if (IsLeaf(begin, end)) {
            return;
        }
        const Kelvo::Vector3 extent = bounds.High - bounds.Low;
        // Equal extents prefer x, then y.
        const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
        const size_t middle = MiddleOf(begin, end);
        // A full sort is not needed. Search only relies on the nodes before the middle being no
        // greater along the axis, and those after it being no less.
        std::nth_element(_nodes.begin() + static_cast<std::ptrdiff_t>(begin),
                         _nodes.begin() + static_cast<std::ptrdiff_t>(middle),
                         _nodes.begin() + static_cast<std::ptrdiff_t>(end),
                         [axis](const Node& a, const Node& b) { return a.Point[axis] < b.Point[axis]; });
        _nodes[middle].Axis = axis;
        _bounds[middle] = bounds;
        Split(begin, middle);
        Split(middle + 1, end);
    }

    /// The least distance that a point within the bounds can have from `point`.
    static float DistanceTo(Kelvo::Vector3 point, const Bounds& bounds) {
        float sum = 0;
        for (int axis = 0; axis < 3; ++axis) {
            // Zero when the coordinate lies within the bounds. For bounds from 0 to 2, a
            // coordinate of 5 gives 3 and one of -1 gives 1. A point inside on all three axes thus
            // has distance 0, and its range is not skipped.
            const float outside = std::max({bounds.Low[axis] - point[axis], 0.0f, point[axis] - bounds.High[axis]});
            sum += outside * outside;
        }
        return std::sqrt(sum);
    }

    // The tree meets the points in another order than the list, so an equal distance has to be
    // settled by position for the earliest one to win.
    void Consider(Kelvo::Vector3 point, const Node& node, float& bestDistance, int& bestPosition) const {
        const float distance = Kelvo::Vector3::Distance(point, node.Point);
        if (distance < bestDistance || (distance == bestDistance && node.Position < bestPosition)) {
            bestDistance = distance;
            bestPosition = node.Position;
        }
    }

    void Search(Kelvo::Vector3 point, size_t begin, size_t end, float& bestDistance, int& bestPosition) const {
        // The margin covers rounding, so that a point as near as the best one, which may come earlier in the list,
        // is still looked at.
        if (begin == end || DistanceTo(point, _bounds[BoundsAt(begin, end)]) > bestDistance * 1.00001f + 1e-6f) {
            return;
        }
        if (IsLeaf(begin, end)) {
            for (size_t at = begin; at < end; ++at) {
                Consider(point, _nodes[at], bestDistance, bestPosition);
            }
            return;
        }
        const size_t middle = MiddleOf(begin, end);
        const Node& node = _nodes[middle];
        Consider(point, node, bestDistance, bestPosition);
        // The half on the point's own side goes first, as it is likely to hold a near point. The
        // smaller best distance then lets the bounds test skip more of the other half, which is
        // still visited because the nearest point can lie across the divide.
        if (point[node.Axis] < node.Point[node.Axis]) {
            Search(point, begin, middle, bestDistance, bestPosition);
            Search(point, middle + 1, end, bestDistance, bestPosition);
        } else {
            Search(point, middle + 1, end, bestDistance, bestPosition);
            Search(point, begin, middle, bestDistance, bestPosition);
        }
    }

    const std::vector<int>& _indices;
    std::vector<Node> _nodes;
    std::vector<Bounds> _bounds;
};

// Gathers vertices of nearly the same height into one section: 0.1234 and 0.1249 both become 0.12.
float RoundToHundredths(float height) {
    return static_cast<float>(std::nearbyint(static_cast<double>(height) * 100) / 100);
}

// The product is formed in single precision and widened afterwards, so its rounding is that of
// floats. Widening the factors first would shift the measured volumes slightly, and the cut
// heights with them.
double ProductOf(float a, float b, float c) {
    return static_cast<double>(a * b * c);
}

// The direction from the pivot in the horizontal plane, in degrees from 0 to 360; height plays no
// part. An atan2 result of -90 becomes 270, which lets CreateCap go round the border in ascending
// order.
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

// A sixth of the determinant of the three corners, which is the volume of the tetrahedron they
// form with the origin. The absolute value is returned, so the order of the corners does not
// matter. The corners (1,0,0), (0,1,0) and (0,0,1) give about 0.1667.
double ContentBinding::SignedVolumeOfTriangle(Kelvo::Vector3 p1, Kelvo::Vector3 p2, Kelvo::Vector3 p3) {
    const double sum = ProductOf(p2.x, p3.y, p1.z) - ProductOf(p3.x, p2.y, p1.z) + ProductOf(p3.x, p1.y, p2.z) -
                       ProductOf(p1.x, p3.y, p2.z) - ProductOf(p2.x, p1.y, p3.z) + ProductOf(p1.x, p2.y, p3.z);
    return std::abs(sum * static_cast<double>(1.0f / 6.0f));
}

// Adds up the tetrahedra between the origin and each triangle. They carry no sign, so parts on
// opposite sides of the origin add up instead of cancelling. An index outside the vertices throws.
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

// Sorts the vertices into sections by rounded height and measures each section from its distinct
// points. The result goes to GetCutHeight; crossSectionsVertices is filled on the side for
// FindBorder, which looks for resting places in it.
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
        // An unknown height yields the index that the next section will get, which is how the test
        // below recognises a new section.
        const int at = sectionByHeight.GetOr(height, static_cast<int>(sections.size()));
        if (at == static_cast<int>(sections.size())) {
            sectionByHeight.TryAdd(height, at);
            sections.emplace_back();
        }
        Section& section = sections[at];
        bool isNewPoint = false;
        section.Points.Add(vertex, isNewPoint);
        // Repeated points are left out of the measure, but their indices are all recorded. The cut
        // later maps just the index that first brought a point into a kept triangle, and that can
        // be any of the repeats.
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
        // Takes overlapping runs of three: five points give 0-1-2, 1-2-3 and 2-3-4. Fewer than
        // three distinct points measure 0.
        for (size_t k = 0; k + 2 < points.size(); ++k) {
            value += SignedVolumeOfTriangle(points[k], points[k + 1], points[k + 2]);
        }
        values.push_back({height, value, order});
    }
    // Lowest first is needed twice: the height steps are differences between neighbours, and
    // FindBorder takes the section before a vertex's own as the lower one.
    std::ranges::stable_sort(values, {}, &SectionValue::Height);

    crossSectionsVertices = CrossSections{6};
    for (const SectionValue& value : values) {
        crossSectionsVertices.Add(value.Height, sections[value.Order].Indices);
    }

    std::vector<SectionVolume> volumes;
    // A mesh that does not start at height 0 gets a first step without volume. GetCutHeight passes
    // such a step at no cost, so for a mesh that begins at 0.05 the heights count from 0.05. An
    // empty mesh leaves lowest at its start value and is kept out by the second test.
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

// Fills the sections from the bottom until the wanted volume is used up. With steps of 1 that hold
// 2 and 6, a share of 0.5 wants 4: the first section takes 2, the remaining 2 fill a third of the
// second, and the height is about 1.333. A share above 1 ends at the sum of all steps. The
// rotation takes no part.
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
            // The volume here cannot be 0, since the remaining target is not negative and would
            // have passed the test above. Within a section the height grows in proportion to the
            // volume.
            height =
                std::max(height + static_cast<float>(target * section.HeightStep / section.Volume), MinimumCutHeight);
            break;
        }
    }
    return height;
}

// Triangles are kept or dropped whole. One with a single corner at or below the cut stays, and its
// higher corners are brought down later by MoveBorder. Equal points become one vertex, so
// neighbouring triangles stay joined when that vertex moves.
ContentBinding::KeptMesh ContentBinding::RemoveVerticesAboveCutLine(float cutHeight,
                                                                    const std::vector<Kelvo::Vector3>& vertices,
                                                                    const std::vector<int>& triangles) {
    KeptMesh kept;
    DistinctPoints points;
    // A vertex that several triangles share is looked up once; a point that is not a number equals nothing, so each
    // of its uses adds it anew.
    std::vector<int> keptIndexOf(vertices.size(), -1);
    for (size_t k = 0; k + 2 < triangles.size(); k += 3) {
        const std::array corners{triangles[k], triangles[k + 1], triangles[k + 2]};
        const bool isKept = std::ranges::any_of(corners, [&](int i) { return vertices.at(i).y <= cutHeight; });
        if (!isKept) {
            continue;
        }
        for (const int i : corners) {
            if (keptIndexOf[i] >= 0) {
                kept.Triangles.push_back(keptIndexOf[i]);
                continue;
            }
            bool isNew = false;
            const int newIndex = points.Add(vertices[i], isNew);
            if (isNew) {
                // Only the index that first brought the point is mapped. Its repeats have no
                // entry, so the new cross-sections do not list the point again under them.
                kept.VertexMapping.TryAdd(i, newIndex);
            }
            if (!HasNaN(vertices[i])) {
                keptIndexOf[i] = newIndex;
            }
            kept.Triangles.push_back(newIndex);
        }
    }
    kept.Vertices = std::move(points.GetPoints());
    return kept;
}

// Rewrites the sections with the new vertex indices and drops the vertices that the cut removed. A
// section left empty is still added, so positions keep their meaning and FindBorder can step from
// one section to the next lower one.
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

// Returns the vertex itself when there is no usable candidate. The strict comparison keeps the
// earliest of equally near candidates, the same rule that NearestPointIndex follows.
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

// Moves the vertex along its wall until its distance from the pivot equals the height of the cut
// above the pivot. On an upright wall with the vertex at 3, the pivot at 1 and the cut at 2, the
// distance is 2 and the step 1, so it ends at 2. When the pivot is the vertex itself, the vertex
// stays where it is.
Kelvo::Vector3 ContentBinding::MoveVertexToCutLine(float cutHeight, Kelvo::Vector3 vertex, Kelvo::Vector3 pivotVector) {
    const float step = Kelvo::Vector3::Distance(vertex, pivotVector) - (cutHeight - pivotVector.y);
    return Kelvo::Vector3::MoveTowards(vertex, pivotVector, step);
}

// The difference is not wrapped, so it lies between -360 and 360: from a direction of 350 to one
// of 10 it is -340.
float ContentBinding::AngleBetweenTwoPointsBasedOnPivot(Kelvo::Vector3 p1, Kelvo::Vector3 p2, Kelvo::Vector3 pv) {
    return DirectionAngle(p2, pv) - DirectionAngle(p1, pv);
}

// Closes the top with a fan: each border vertex forms a triangle with the centre and the border
// vertex next in angle. The centre must already be among the vertices, as MoveBorder sees to,
// because it is found by its coordinates; otherwise its index would be one past the end.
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
    // Stable, so that of equal angles the earliest border vertex comes first and is the one kept
    // in the list of distinct angles.
    std::ranges::stable_sort(sorted, {}, &AngleEntry::Angle);
    std::vector<AngleEntry> distinct;
    for (const AngleEntry& entry : sorted) {
        if (distinct.empty() || distinct.back().Angle != entry.Angle) {
            distinct.push_back(entry);
        }
    }

    // Of the angles whose difference from `from` rounds to the same value as that of `first`, the earliest vertex.
    const auto earliestWithSameDifference = [&](size_t first, float from, int direction) {
        // Subtracting in floats can give two close angles the same difference. The order of the
        // border list then decides, not the angle.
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
        // The next greater angle, or the smallest one after the last. Border vertices at 10, 120
        // and 250 degrees are joined 10 to 120, 120 to 250 and 250 to 10, which closes the ring.
        const auto next = std::ranges::upper_bound(distinct, angle, {}, &AngleEntry::Angle);
        int chosen = 0;
        if (next != distinct.end()) {
            const size_t first = static_cast<size_t>(next - distinct.begin());
            chosen = borderVertices[earliestWithSameDifference(first, angle, 1)];
        } else if (distinct.front().Angle < angle) {
            chosen = borderVertices[earliestWithSameDifference(0, angle, 1)];
        }
        // The order of the corners decides which way the cap faces, and the normals recalculated
        // in BuildMesh follow from it.
        triangles.insert(triangles.end(), {borderVertices[position], centreIndex, chosen});
    }
    return triangles;
}

void ContentBinding::StartCut(float cutHeight) {
    // _mesh is null when OnCreate found no content mesh, and then there is nothing to cut.
    if (_isCutting || !_mesh) {
        return;
    }
    _cutRoutine = StartRoutine(CutContentMesh(cutHeight, _previousAngle, _mesh));
}

// Markers from an earlier cut are removed by the name of their root, so they do not pile up. The
// points are already turned by the container's rotation, so adding the position is enough to place
// them in the world.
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
    // The height counts upwards from the content object, or from this object once the content is
    // gone.
    const Kelvo::Vector3 origin = content ? content->GetTransform().GetPosition() : GetTransform().GetPosition();
    plane.GetTransform().SetPosition(origin + Kelvo::Vector3::Up * height);
    return plane;
}

Kelvo::GameObject& ContentBinding::CreatePointMarker(const std::string& name, Kelvo::Vector3 point) {
    Kelvo::GameObject& sphere = Kelvo::Primitives::Create(Kelvo::PrimitiveType::Sphere);
    // The running number sets markers with the same name apart.
    sphere.SetName(Kit::Format("{0}{1}", name, _pointMarkerCount++));
    const Ptr<Kelvo::GameObject> content = _contentObject;
    const Kelvo::Vector3 origin = content ? content->GetTransform().GetPosition() : GetTransform().GetPosition();
    sphere.GetTransform().SetPosition(origin + point);
    sphere.GetTransform().SetLocalScale(Kelvo::Vector3::One * 0.005f);
    return sphere;
}

// The vertices are turned before they are compared with the cut height, so that "above" means
// above in the world and not along the container's own axis. The cross-sections come last because
// they need the mapping made while triangles were kept.
ContentBinding::Cut::Cut(const Kelvo::Mesh& mesh, float cutHeight, Kelvo::Quaternion angle,
                         const CrossSections& crossSections)
    : _cutHeight(cutHeight), _angle(angle) {
    // A copy, because the rotation works in place and the source mesh has to stay whole for the
    // next cut.
    std::vector<Kelvo::Vector3> rotated = mesh.GetVertices();
    MeshCutExtensions::RotateVertices(rotated, angle);
    _kept = RemoveVerticesAboveCutLine(cutHeight, rotated, mesh.GetTriangles());
    _crossSections = ConstructNewCrossSections(_kept.VertexMapping, crossSections);
}

// Only records where the vertices will go. Moving them here would change the points from which
// later vertices take their pivots.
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
        // Written as a negation so that a height that is NaN is skipped too.
        if (!(vertex.y > _cutHeight)) {
            continue;
        }
        // A vertex of section 3 looks in section 2, and one that no section lists looks in the
        // highest. A vertex of section 0 gets -1 and has nothing below it; it keeps itself as
        // pivot, does not move, and still counts as border.
        const int lower = sectionOf[i] < 0 ? static_cast<int>(sectionLists.size()) - 1 : sectionOf[i] - 1;
        Kelvo::Vector3 pivot = vertex;
        if (lower >= 0 && !sectionLists[lower]->empty()) {
            // The tree for a section is built when the first vertex asks for it and then shared by
            // the others, since many border vertices tend to rest on the same section.
            const auto [index, isNew] = nearest.try_emplace(lower, *sectionLists[lower], _kept.Vertices);
            pivot = _kept.Vertices[index->second.FindNearest(vertex)];
        }
        _movedVertices.emplace_back(i, MoveVertexToCutLine(_cutHeight, vertex, pivot));
        _borderVertices.push_back(i);
        _pivots.push_back(pivot);
    }
}

// Empty before FindBorder has run. It lets the resting places be shown as markers before
// MoveBorder applies them.
std::vector<Kelvo::Vector3> ContentBinding::Cut::GetMovedPoints() const {
    std::vector<Kelvo::Vector3> moved;
    for (const auto& [index, position] : _movedVertices) {
        moved.push_back(position);
    }
    return moved;
}

// The centre is the average of the border after the move, so the vertices have to be written
// first. It is appended at the end, which leaves existing indices valid. Calling this twice would
// append a second centre.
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

// Can be called once per Cut, because the vertices and triangles are moved out into the mesh.
Ref<Kelvo::Mesh> ContentBinding::Cut::BuildMesh() {
    if (_centre) {
        const std::vector<int> cap = CreateCap(*_centre, _borderVertices, _kept.Vertices);
        _kept.Triangles.insert(_kept.Triangles.end(), cap.begin(), cap.end());
    }
    // Texture coordinates are the horizontal position in the turned frame. They have to be taken
    // before the vertices are turned back, which happens in place.
    std::vector<Kelvo::Vector2> uvs;
    uvs.reserve(_kept.Vertices.size());
    for (const Kelvo::Vector3 vertex : _kept.Vertices) {
        uvs.push_back({vertex.x, vertex.z});
    }
    Ref<Kelvo::Mesh> cutMesh = Make<Kelvo::Mesh>();
    cutMesh->SetName("CutMesh");
    // The inverse rotation brings the points back into the mesh's own frame. The object's rotation
    // then turns them again when it is drawn, and the top comes out level.
    cutMesh->SetVertices(std::move(MeshCutExtensions::RotateVertices(_kept.Vertices, _angle.Inverse())));
    cutMesh->SetTriangles(std::move(_kept.Triangles));
    cutMesh->SetUvs(0, std::move(uvs));
    cutMesh->RecalculateNormals();
    return cutMesh;
}

// CutContentMesh makes the same calls in the same order, so a change to the steps belongs in both.
Ref<Kelvo::Mesh> ContentBinding::CutAtOnce(const Kelvo::Mesh& mesh, float cutHeight, Kelvo::Quaternion angle,
                                           const CrossSections& crossSections) {
    Cut cut{mesh, cutHeight, angle, crossSections};
    cut.FindBorder();
    cut.MoveBorder();
    return cut.BuildMesh();
}

// Cuts in rounds until the result matches the latest request. The mesh is passed as a counted
// reference, which keeps it alive while the routine waits between frames.
Routine ContentBinding::CutContentMesh(float cutHeight, Kelvo::Quaternion angle, Ref<Kelvo::Mesh> mesh) {
    const BusyMark cutting{*this, _isCutting};
    for (;;) {
        const Ptr<Kelvo::MeshFilter> filter = _meshFilter;
        if (!IsIntact() || !filter) {
            co_return;
        }
        // An empty container shows no mesh at all, so none of the cutting steps are needed.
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
            // The filter is looked up again, as it may have gone during the frames since the round
            // began.
            if (const Ptr<Kelvo::MeshFilter> target = _meshFilter) {
                target->SetMesh(*cutMesh);
            }
        }

        // What changed while this cut ran is cut next, a frame later. A turn counts from the rotation this cut used,
        // not from the one the frame hook stored meanwhile, or a turn made during a cut would stay uncut.
        // The all-zero rotation of a cut before the first frame turns nothing, as the identity.
        const bool hasTurned = Kelvo::Quaternion::Angle(angle.Normalized(), GetTransform().GetRotation()) > 0.1f;
        // Ends the routine when the shown cut is still current. A cut made at 0.10 while 0.15 was
        // stored differs by 0.05, so another round follows.
        if (std::abs(cutHeight - _previousCutHeight) <= HeightTolerance && !hasTurned) {
            co_return;
        }
        co_yield NextFrame;
        if (hasTurned) {
            _previousAngle = GetTransform().GetRotation();
        }
        // Read after the wait, so a request that came in during that frame is included in the next
        // round.
        cutHeight = _previousCutHeight;
        angle = _previousAngle;
    }
}

} // namespace Zemra::Zarar::Helpers::Ploma
