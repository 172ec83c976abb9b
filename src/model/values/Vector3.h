#pragma once

#include "model/values/Vector2.h"

namespace Zemra::Zarar::Model {

/// A point or a direction in the lab, written "x,y,z".
struct Vector3 {
    VALUE_TYPE(Vector3)

    float X = 0;
    float Y = 0;
    float Z = 0;

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    /// Stands for a position that is not set.
    static constexpr Vector3 Infinity() {
        constexpr float infinity = std::numeric_limits<float>::infinity();
        return {infinity, infinity, infinity};
    }

    /// The empty text gives the zero vector.
    static Vector3 Parse(std::string_view text);
    /// Gives the zero vector on failure.
    static bool TryParse(std::string_view text, Vector3& result);
    std::string ToString() const;
    /// Each component in the given numeric format.
    std::string ToString(std::string_view format) const;

    /// Equal within a relative tolerance of 1e-7. An infinity equals only itself.
    static bool AreValuesEqual(float a, float b);
    bool Equals(Vector3 other) const;
    bool operator==(const Vector3& other) const { return Equals(other); }
    /// Strictly, in both horizontal components; the height plays no part.
    constexpr bool operator<(Vector3 other) const { return GetVector2() < other.GetVector2(); }
    constexpr bool operator>(Vector3 other) const { return other < *this; }

    constexpr Vector3 operator+(Vector3 other) const { return {X + other.X, Y + other.Y, Z + other.Z}; }

    /// The horizontal components.
    constexpr Vector2 GetVector2() const { return {X, Z}; }

    static void Describe(TypeBuilder<Vector3>& type);
};

} // namespace Zemra::Zarar::Model
