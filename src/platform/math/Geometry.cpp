#include "platform/math/Geometry.h"

#include "platform/math/NumberList.h"

#include <array>
#include <functional>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <numbers>
#include <numeric>

namespace Kelvo {

std::optional<float> Plane::Raycast(const Ray& ray) const {
    const float approach = -Vector3::Dot(ray.Direction, Normal);
    if (approach == 0) {
        return std::nullopt;
    }
    const float distance = GetDistanceToPoint(ray.Origin) / approach;
    return distance >= 0 ? std::optional(distance) : std::nullopt;
}

void Bounds::Encapsulate(Vector3 point) {
    *this = FromMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(Vector3::Min(Min(), other.Min()), Vector3::Max(Max(), other.Max()));
}

bool Bounds::Contains(Vector3 point) const {
    return ClosestPoint(point).Equals(point);
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 gap = (Center - other.Center).Abs() - Extents() - other.Extents();
    return gap.x <= 0 && gap.y <= 0 && gap.z <= 0;
}

std::optional<float> Bounds::IntersectRay(const Ray& ray) const {
    const Vector3 toMin = Min() - ray.Origin;
    const Vector3 toMax = Max() - ray.Origin;
    float enter = -Mathf::Infinity;
    float leave = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        const float direction = ray.Direction[axis];
        if (direction != 0) {
            enter = std::max(enter, std::min(toMin[axis] / direction, toMax[axis] / direction));
            leave = std::min(leave, std::max(toMin[axis] / direction, toMax[axis] / direction));
        } else if (toMin[axis] > 0 || toMax[axis] < 0) {
            return std::nullopt;
        }
    }
    return enter <= leave && leave >= 0 ? std::optional(enter) : std::nullopt;
}

Bounds Bounds::Transformed(const Matrix4x4& matrix) const {
    Vector3 size;
    for (int axis = 0; axis < 3; ++axis) {
        size += (matrix.Columns[axis].XYZ() * Size[axis]).Abs();
    }
    return {matrix.MultiplyPoint3x4(Center), size};
}

std::string Bounds::ToString() const {
    return NumberList::Write({Center.x, Center.y, Center.z, Size.x, Size.y, Size.z}, 2);
}

Bounds Bounds::Parse(std::string_view text) {
    float numbers[6];
    NumberList::Read(text, numbers, 6);
    return {{numbers[0], numbers[1], numbers[2]}, {numbers[3], numbers[4], numbers[5]}};
}

std::string Rect::ToString() const {
    return NumberList::Write({x, y, width, height}, 2);
}

Rect Rect::Parse(std::string_view text) {
    const Vector4 numbers = Vector4::Parse(text);
    return {numbers.x, numbers.y, numbers.z, numbers.w};
}

namespace {

/// How many directions the hull inside is made from: enough that a thing that is round from one side keeps little of
/// its inside, few enough that the hull is quickly found through every three of its points.
constexpr int HullDirections = 64;
/// How deep inside that hull, as a share of the span, a point must lie to be left out; far above what rounding the
/// coordinates of a point moves it by, however it is taken into another space and projected.
constexpr double DeepInside = 1e-3;
/// How far, as a share of the span, a point of the hull may stand outside one of its faces as the face's plane is
/// rounded; a face so found only makes the hull larger, never smaller.
constexpr double OnTheFace = 1e-9;
/// How near two faces' planes lie, in their turn and as a share of the span, to be taken as one face, as the plane of
/// many points of one flat side is found from each three of them rounded another way: so near that the depth of a point
/// below one and below the other differ by a hundredth of `DeepInside` at most.
constexpr double SameFace = 1e-5;

struct Face {
    glm::dvec3 Normal;
    double Distance;
};

/// Directions spread evenly over the sphere, along a spiral.
std::vector<glm::dvec3> SpreadDirections() {
    std::vector<glm::dvec3> directions;
    const double turn = std::numbers::pi * (3 - std::sqrt(5.0));
    for (int index = 0; index < HullDirections; ++index) {
        const double height = 1 - (2 * index + 1) / static_cast<double>(HullDirections);
        const double radius = std::sqrt(1 - height * height);
        directions.emplace_back(radius * std::cos(turn * index), height, radius * std::sin(turn * index));
    }
    return directions;
}

} // namespace

Vector3 MeanOf(std::span<const Vector3> points) {
    if (points.empty()) {
        return Vector3::Zero;
    }
    glm::dvec3 sum(0);
    for (const Vector3 point : points) {
        sum += glm::dvec3(point.x, point.y, point.z);
    }
    sum /= static_cast<double>(points.size());
    return {static_cast<float>(sum.x), static_cast<float>(sum.y), static_cast<float>(sum.z)};
}

namespace {

/// Every plane through three of the extremes with all of them on one side bounds their hull; together those planes
/// make it. Most planes have some of them on either side, which the first few show. A face of many of them, as a
/// vessel's rim or a box's side, is the plane of many threes: it is kept once, at the outermost of its roundings.
void AddFacesThroughEveryThree(std::span<const glm::dvec3> extremePoints, double span,
                               const std::function<void(const Face&)>& addFace) {
    const double onTheFace = OnTheFace * span;
    // Whether a plane has extremes on either side does not hang on the order in which they are tried. Planes that
    // follow one another share two of their three points and mostly their sides, so the two extremes that showed the
    // last plane's sides are tried first, and the rest only where they do not show both.
    size_t lastAbove = 0;
    size_t lastBelow = 0;
    const double clearly = (4 * onTheFace) * (4 * onTheFace);
    for (size_t first = 0; first < extremePoints.size(); ++first) {
        for (size_t second = first + 1; second < extremePoints.size(); ++second) {
            for (size_t third = second + 1; third < extremePoints.size(); ++third) {
                const glm::dvec3 a = extremePoints[first];
                const glm::dvec3 normal = glm::cross(extremePoints[second] - a, extremePoints[third] - a);
                // A plane that the last plane's two witnesses lie on either side of, each by four times as far as
                // the test below asks, is no face: its rounding cannot move a point of the span by a millionth of that.
                // The test is left out for it, with its root and divisions.
                const double lengthSquared = glm::dot(normal, normal);
                const double aboveHeight = glm::dot(normal, extremePoints[lastAbove] - a);
                const double belowHeight = glm::dot(normal, extremePoints[lastBelow] - a);
                if (std::signbit(aboveHeight) != std::signbit(belowHeight) &&
                    aboveHeight * aboveHeight > clearly * lengthSquared &&
                    belowHeight * belowHeight > clearly * lengthSquared) {
                    continue;
                }
                const double length = glm::length(normal);
                if (!(length > 0)) {
                    continue;
                }
                const Face face{normal / length, glm::dot(normal / length, a)};
                bool isAbove = false;
                bool isBelow = false;
                const auto tryExtreme = [&](size_t extreme) {
                    const double height = glm::dot(face.Normal, extremePoints[extreme]) - face.Distance;
                    if (height > onTheFace) {
                        isAbove = true;
                        lastAbove = extreme;
                    } else if (height < -onTheFace) {
                        isBelow = true;
                        lastBelow = extreme;
                    }
                    return isAbove && isBelow;
                };
                if (!tryExtreme(lastAbove) && !tryExtreme(lastBelow)) {
                    for (size_t extreme = 0; extreme < extremePoints.size(); ++extreme) {
                        if (tryExtreme(extreme)) {
                            break;
                        }
                    }
                }
                if (!isAbove) {
                    addFace(face);
                }
                if (!isBelow) {
                    addFace({-face.Normal, -face.Distance});
                }
            }
        }
    }
}

/// How thin, as a share of the span, the extremes may be before their hull is found through every three of them: a
/// flat or almost flat set has faces on both of its sides, which only the planes through every three find alike.
constexpr double ThinHull = 1e-6;
/// How far, as a share of the span, an extreme may stand above a face of the hull grown one point at a time; a hull
/// that leaves one farther out is found through every three instead.
constexpr double AboveTheHull = 1e-8;

/// The faces of the extremes' hull, grown one extreme at a time: each that lies outside some faces takes their place
/// with faces from it to the edges around them. An extreme within `OnTheFace` of every face it stands above is left
/// out, as the planes through every three keep a face that it stands that little above. False where the extremes are
/// too thin for it, or where the hull so grown is not closed or leaves an extreme outside.
bool AddFacesOfGrownHull(std::span<const glm::dvec3> extremePoints, double span,
                         const std::function<void(const Face&)>& addFace) {
    struct HullFace {
        std::array<uint32_t, 3> Corners;
        Face Plane;
        bool IsGone = false;
    };
    const auto count = static_cast<uint32_t>(extremePoints.size());
    const double onTheFace = OnTheFace * span;
    const auto heightAbove = [&](const Face& plane, uint32_t extreme) {
        return glm::dot(plane.Normal, extremePoints[extreme]) - plane.Distance;
    };
    const auto planeThrough = [&](uint32_t a, uint32_t b, uint32_t c) {
        const glm::dvec3 normal =
            glm::normalize(glm::cross(extremePoints[b] - extremePoints[a], extremePoints[c] - extremePoints[a]));
        return Face{normal, glm::dot(normal, extremePoints[a])};
    };
    // The first four: the extreme farthest from the first, then from the line through both, then from their plane.
    const auto farthest = [&](const auto& distance) {
        uint32_t best = 0;
        double most = -1;
        for (uint32_t extreme = 0; extreme < count; ++extreme) {
            if (const double along = distance(extremePoints[extreme]); along > most) {
                best = extreme;
                most = along;
            }
        }
        return std::pair(best, most);
    };
    const uint32_t a = 0;
    const uint32_t b = farthest([&](const glm::dvec3& p) { return glm::length(p - extremePoints[a]); }).first;
    const glm::dvec3 line = extremePoints[b] - extremePoints[a];
    const uint32_t c =
        farthest([&](const glm::dvec3& p) { return glm::length(glm::cross(p - extremePoints[a], line)); }).first;
    if (c == a || c == b) {
        return false;
    }
    const Face base = planeThrough(a, b, c);
    if (!std::isfinite(base.Distance)) {
        return false;
    }
    const auto [d, thickness] =
        farthest([&](const glm::dvec3& p) { return std::abs(glm::dot(base.Normal, p) - base.Distance); });
    if (!(thickness > ThinHull * span)) {
        return false;
    }
    std::vector<HullFace> faces;
    // The face that each edge, from one corner to the next along a face's turn, borders.
    std::vector<int32_t> faceOfEdge(static_cast<size_t>(count) * count, -1);
    const auto edge = [&](uint32_t from, uint32_t to) -> int32_t& { return faceOfEdge[from * count + to]; };
    const auto addHullFace = [&](uint32_t first, uint32_t second, uint32_t third) {
        const auto index = static_cast<int32_t>(faces.size());
        faces.push_back({{first, second, third}, planeThrough(first, second, third)});
        edge(first, second) = index;
        edge(second, third) = index;
        edge(third, first) = index;
    };
    if (heightAbove(base, d) > 0) {
        addHullFace(a, c, b);
        addHullFace(a, b, d);
        addHullFace(b, c, d);
        addHullFace(c, a, d);
    } else {
        addHullFace(a, b, c);
        addHullFace(a, d, b);
        addHullFace(b, d, c);
        addHullFace(c, d, a);
    }
    std::vector<uint32_t> seen;
    std::vector<std::pair<uint32_t, uint32_t>> horizon;
    for (uint32_t extreme = 0; extreme < count; ++extreme) {
        if (extreme == a || extreme == b || extreme == c || extreme == d) {
            continue;
        }
        seen.clear();
        for (uint32_t face = 0; face < faces.size(); ++face) {
            if (!faces[face].IsGone && heightAbove(faces[face].Plane, extreme) > onTheFace) {
                seen.push_back(face);
            }
        }
        if (seen.empty()) {
            continue;
        }
        for (const uint32_t face : seen) {
            faces[face].IsGone = true;
        }
        // The edges of the faces it sees whose other side it does not see ring them; each takes a face to it.
        horizon.clear();
        for (const uint32_t face : seen) {
            const std::array<uint32_t, 3>& corners = faces[face].Corners;
            for (int side = 0; side < 3; ++side) {
                const uint32_t from = corners[side];
                const uint32_t to = corners[(side + 1) % 3];
                const int32_t beyond = edge(to, from);
                if (beyond < 0) {
                    return false;
                }
                if (!faces[static_cast<size_t>(beyond)].IsGone) {
                    horizon.emplace_back(from, to);
                }
            }
        }
        for (const uint32_t face : seen) {
            const std::array<uint32_t, 3>& corners = faces[face].Corners;
            for (int side = 0; side < 3; ++side) {
                int32_t& slot = edge(corners[side], corners[(side + 1) % 3]);
                if (slot == static_cast<int32_t>(face)) {
                    slot = -1;
                }
            }
        }
        for (const auto [from, to] : horizon) {
            if (edge(from, to) >= 0 || edge(to, extreme) >= 0 || edge(extreme, from) >= 0) {
                return false;
            }
            addHullFace(from, to, extreme);
        }
    }
    // The hull is closed, and every extreme lies within it.
    for (const HullFace& face : faces) {
        if (face.IsGone) {
            continue;
        }
        for (int side = 0; side < 3; ++side) {
            const int32_t beyond = edge(face.Corners[(side + 1) % 3], face.Corners[side]);
            if (beyond < 0 || faces[static_cast<size_t>(beyond)].IsGone) {
                return false;
            }
        }
        for (uint32_t extreme = 0; extreme < count; ++extreme) {
            if (!(heightAbove(face.Plane, extreme) <= AboveTheHull * span)) {
                return false;
            }
        }
    }
    for (const HullFace& face : faces) {
        if (!face.IsGone) {
            addFace(face.Plane);
        }
    }
    return true;
}

std::vector<uint32_t> FindOutermostPoints(std::span<const Vector3> points, bool throughEveryThree) {
    std::vector<uint32_t> all(points.size());
    std::iota(all.begin(), all.end(), 0u);
    if (points.size() <= HullDirections) {
        return all;
    }
    std::vector<glm::dvec3> at(points.size());
    glm::dvec3 low(std::numeric_limits<double>::max());
    glm::dvec3 high(std::numeric_limits<double>::lowest());
    for (size_t index = 0; index < points.size(); ++index) {
        at[index] = {points[index].x, points[index].y, points[index].z};
        low = glm::min(low, at[index]);
        high = glm::max(high, at[index]);
    }
    const double span = glm::length(high - low);
    if (!(span > 0) || !std::isfinite(span)) {
        return all;
    }
    // Measured from the middle of the box, each point lies within the span of it, so that a face turned by a little
    // moves no point by more than that little of the span.
    const glm::dvec3 middle = (low + high) / 2.0;
    for (glm::dvec3& point : at) {
        point -= middle;
    }
    // The outermost point along each direction lies on the hull; so does the hull of those points, inside the whole.
    static const std::vector<glm::dvec3> directions = SpreadDirections();
    std::vector<uint32_t> extremes;
    for (const glm::dvec3& direction : directions) {
        uint32_t best = 0;
        double farthest = glm::dot(direction, at[0]);
        for (uint32_t index = 1; index < at.size(); ++index) {
            if (const double along = glm::dot(direction, at[index]); along > farthest) {
                best = index;
                farthest = along;
            }
        }
        if (std::ranges::find(extremes, best) == extremes.end()) {
            extremes.push_back(best);
        }
    }
    std::vector<glm::dvec3> extremePoints;
    extremePoints.reserve(extremes.size());
    for (const uint32_t extreme : extremes) {
        extremePoints.push_back(at[extreme]);
    }
    std::vector<Face> faces;
    const std::function<void(const Face&)> addFace = [&](const Face& face) {
        for (Face& kept : faces) {
            if (glm::length(kept.Normal - face.Normal) < SameFace &&
                std::abs(kept.Distance - face.Distance) < SameFace * span) {
                kept.Distance = std::max(kept.Distance, face.Distance);
                return;
            }
        }
        faces.push_back(face);
    };
    if (throughEveryThree || !AddFacesOfGrownHull(extremePoints, span, addFace)) {
        faces.clear();
        AddFacesThroughEveryThree(extremePoints, span, addFace);
    }
    // Flat, the hull has no inside.
    const double deepInside = DeepInside * span;
    std::vector<uint32_t> outermost;
    for (uint32_t index = 0; index < at.size(); ++index) {
        const bool isDeepInside = !faces.empty() && std::ranges::all_of(faces, [&](const Face& face) {
            return glm::dot(face.Normal, at[index]) - face.Distance < -deepInside;
        });
        if (!isDeepInside) {
            outermost.push_back(index);
        }
    }
    return outermost;
}

} // namespace

std::vector<uint32_t> OutermostPoints(std::span<const Vector3> points) {
    return FindOutermostPoints(points, false);
}

std::vector<uint32_t> OutermostPointsThroughEveryThree(std::span<const Vector3> points) {
    return FindOutermostPoints(points, true);
}

} // namespace Kelvo
