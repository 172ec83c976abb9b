#pragma once

#include "kit/Kit.h"

#include <limits>

namespace Zemra::Zarar::Model {

struct Vector3;

/// A point or a size in a plane, written "x,y". In the lab its Y is the scene's Z.
struct Vector2 {
    VALUE_TYPE(Vector2)

    float X = 0;
    float Y = 0;

    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
    /// Stands for a position that is not set.
    static constexpr Vector2 Infinity() {
        constexpr float infinity = std::numeric_limits<float>::infinity();
        return {infinity, infinity};
    }

    /// The empty text gives the zero vector.
    static Vector2 Parse(std::string_view text);
    /// Gives the zero vector on failure.
    static bool TryParse(std::string_view text, Vector2& result);
    /// Reads "lower..upper". A bound that cannot be read is the zero vector.
    static bool TryParseRange(std::string_view text, Vector2& lower, Vector2& upper);
    std::string ToString() const;

    /// Tolerant, as `Vector3::AreValuesEqual`.
    bool Equals(Vector2 other) const;
    bool operator==(const Vector2& other) const { return Equals(other); }
    /// Strictly, in both components.
    constexpr bool operator<(Vector2 other) const { return X < other.X && Y < other.Y; }
    constexpr bool operator>(Vector2 other) const { return other < *this; }
    constexpr bool Between(Vector2 lower, Vector2 upper) const { return lower < *this && *this < upper; }

    constexpr Vector2 operator+(Vector2 other) const { return {X + other.X, Y + other.Y}; }
    constexpr Vector2 operator-(Vector2 other) const { return {X - other.X, Y - other.Y}; }
    constexpr Vector2 operator*(float factor) const { return {X * factor, Y * factor}; }
    constexpr Vector2 operator/(float divisor) const { return {X / divisor, Y / divisor}; }

    Vector2 Rotate(double radians, Vector2 center = Zero()) const;
    /// The same point on the floor: (X, 0, Y).
    Vector3 ToVector3() const;

    double DistanceTo(Vector2 other) const;
    bool IsWithinCircle(Vector2 center, double radius, double pointRadius) const;
    double DistanceToSegment(Vector2 start, Vector2 end) const;
    double DistanceToSegmentSquared(Vector2 start, Vector2 end) const;
    /// Despite its name, the square of the distance.
    static constexpr float Distance(Vector2 a, Vector2 b) { return Sqr(a.X - b.X) + Sqr(a.Y - b.Y); }
    static constexpr float Sqr(float value) { return value * value; }

    static void Describe(TypeBuilder<Vector2>& type);
};

} // namespace Zemra::Zarar::Model
