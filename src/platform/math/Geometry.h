#pragma once

#include "platform/math/Matrix4x4.h"

namespace Kelvo {

/// A half line. Its direction has unit length.
struct Ray {
    Vector3 Origin;
    Vector3 Direction = Vector3::Forward;

    Ray() = default;
    Ray(Vector3 origin, Vector3 direction) : Origin(origin), Direction(direction.Normalized()) {}

    Vector3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

/// The points `p` with `Dot(Normal, p) + Distance == 0`.
struct Plane {
    Vector3 Normal = Vector3::Up;
    float Distance = 0;

    Plane() = default;
    Plane(Vector3 normal, Vector3 point) : Normal(normal.Normalized()), Distance(-Vector3::Dot(Normal, point)) {}
    /// Faces the side from which the three points go round clockwise.
    Plane(Vector3 a, Vector3 b, Vector3 c) : Plane(Vector3::Cross((b - a).Normalized(), (c - a).Normalized()), a) {}

    /// Positive on the side that the normal points to.
    float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(Normal, point) + Distance; }
    bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0; }
    Vector3 ClosestPoint(Vector3 point) const { return point - Normal * GetDistanceToPoint(point); }
    /// How far along the ray the plane lies, when the ray meets it.
    std::optional<float> Raycast(const Ray& ray) const;
};

/// A box aligned with the axes, given by its centre and its full size.
struct Bounds {
    VALUE_TYPE(Bounds)

    Vector3 Center;
    Vector3 Size;

    static constexpr Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) / 2, max - min}; }

    constexpr Vector3 Extents() const { return Size / 2; }
    constexpr Vector3 Min() const { return Center - Extents(); }
    constexpr Vector3 Max() const { return Center + Extents(); }

    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);
    /// Adds `amount` to the size on each axis.
    void Expand(float amount) { Size += Vector3::One * amount; }

    bool Contains(Vector3 point) const;
    bool Intersects(const Bounds& other) const;
    Vector3 ClosestPoint(Vector3 point) const { return Vector3::Min(Vector3::Max(point, Min()), Max()); }
    /// How far along the ray it enters the box; negative when it starts inside.
    std::optional<float> IntersectRay(const Ray& ray) const;
    /// The smallest aligned box around this one after the transformation.
    Bounds Transformed(const Matrix4x4& matrix) const;

    bool operator==(const Bounds& other) const = default;
    std::string ToString() const;
    /// Six numbers: the centre, then the size.
    static Bounds Parse(std::string_view text);
};

/// A rectangle given by its corner with the smallest coordinates and its size.
struct Rect {
    VALUE_TYPE(Rect)

    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    static constexpr Rect FromMinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return Min() + Size() / 2; }
    constexpr bool Contains(Vector2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }

    bool operator==(const Rect& other) const = default;
    std::string ToString() const;
    static Rect Parse(std::string_view text);
};

/// The indices of the points that can be the outermost of them in some direction: every corner of their hull, and any
/// point that lies within a thousandth of their span of its surface. The others lie deeper inside the hull, so that no
/// projection of the points, by a camera or along a line, takes its least or its greatest value at one of them alone,
/// even as that value is rounded: the extremes of these points are the extremes of all, to the last bit. The test takes
/// a hull of the outermost points along a few dozen directions, and keeps every point that is not well inside it. The
/// hull is grown one point at a time.
std::vector<uint32_t> OutermostPoints(std::span<const Vector3> points);

/// The same points, with the hull of the outermost along those directions found through every three of them: slower,
/// and what a flat or almost flat set is always found by.
std::vector<uint32_t> OutermostPointsThroughEveryThree(std::span<const Vector3> points);

/// The mean of the points, summed in double precision; the origin for none.
Vector3 MeanOf(std::span<const Vector3> points);

} // namespace Kelvo
