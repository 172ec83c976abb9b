#include "platform/math/Geometry.h"

#include "platform/math/NumberList.h"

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

std::vector<uint32_t> OutermostPoints(std::span<const Vector3> points) {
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
    // Every plane through three of them with all of them on one side bounds their hull; together those planes make it.
    // Most planes have some of them on either side, which the first few show. A face of many of them, as a vessel's
    // rim or a box's side, is the plane of many threes: it is kept once, at the outermost of its roundings.
    std::vector<Face> faces;
    const double onTheFace = OnTheFace * span;
    const auto addFace = [&](const Face& face) {
        for (Face& kept : faces) {
            if (glm::length(kept.Normal - face.Normal) < SameFace &&
                std::abs(kept.Distance - face.Distance) < SameFace * span) {
                kept.Distance = std::max(kept.Distance, face.Distance);
                return;
            }
        }
        faces.push_back(face);
    };
    // Whether a plane has extremes on either side does not hang on the order in which they are tried. Planes that
    // follow one another share two of their three points and mostly their sides, so the two extremes that showed the
    // last plane's sides are tried first, and the rest only where they do not show both.
    std::vector<glm::dvec3> extremePoints;
    extremePoints.reserve(extremes.size());
    for (const uint32_t extreme : extremes) {
        extremePoints.push_back(at[extreme]);
    }
    size_t lastAbove = 0;
    size_t lastBelow = 0;
    const double clearly = (4 * onTheFace) * (4 * onTheFace);
    for (size_t first = 0; first < extremes.size(); ++first) {
        for (size_t second = first + 1; second < extremes.size(); ++second) {
            for (size_t third = second + 1; third < extremes.size(); ++third) {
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

} // namespace Kelvo
