/*
 * Copies the platform's colours and vectors into small structs with described fields, and back
 * again. `Fill` overwrites all components of a holder and the getters build a new platform value
 * from them, so neither side keeps a link to the other. A new holder is all zeros.
 */
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector.h"

#include <limits>

// Plain holders in which the platform's colours and vectors are written by their components.
namespace Zemra::Zarar::Helpers {

struct ColorSerializer {
    VALUE_TYPE(ColorSerializer)

    static void Describe(TypeBuilder<ColorSerializer>& type) {
        using Self = ColorSerializer;
        // The names given here are lower case, unlike the "R" to "A" under which `JsonHelper`
        // writes a model colour.
        type.Field("a", &Self::a).Field("b", &Self::b).Field("g", &Self::g).Field("r", &Self::r);
    }

    Kelvo::Color ToColor() const { return {r, g, b, a}; }
    Kelvo::Color GetC32() const { return ToColor(); }
    // The braces follow the order of the fields, a, b, g, r, which is the reverse of what
    // `ToColor` passes on. Red 1, green 0.5, blue 0, alpha 1 is stored as {1, 0, 0.5, 1};
    // reordering the fields means changing this line too.
    void Fill(const Kelvo::Color& color) { *this = {color.a, color.b, color.g, color.r}; }

    float a = 0;
    float b = 0;
    float g = 0;
    float r = 0;
};

struct Vector2Serializer {
    VALUE_TYPE(Vector2Serializer)

    static void Describe(TypeBuilder<Vector2Serializer>& type) {
        type.Field("x", &Vector2Serializer::x).Field("y", &Vector2Serializer::y);
    }

    static Vector2Serializer zero() { return {}; }
    // `JsonHelper` writes these components as text, because they are not finite.
    static Vector2Serializer infinity() {
        return {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    }

    Kelvo::Vector2 GetV2() const { return {x, y}; }
    void Fill(const Kelvo::Vector2& vector) { *this = {vector.x, vector.y}; }

    float x = 0;
    float y = 0;
};

struct Vector3Serializer {
    VALUE_TYPE(Vector3Serializer)

    static void Describe(TypeBuilder<Vector3Serializer>& type) {
        type.Field("x", &Vector3Serializer::x).Field("y", &Vector3Serializer::y).Field("z", &Vector3Serializer::z);
    }

    static Vector3Serializer zero() { return {}; }

    Kelvo::Vector3 GetV3() const { return {x, y, z}; }
    void Fill(const Kelvo::Vector3& vector) { *this = {vector.x, vector.y, vector.z}; }

    float x = 0;
    float y = 0;
    float z = 0;
};

} // namespace Zemra::Zarar::Helpers
