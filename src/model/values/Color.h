#pragma once

#include "kit/Kit.h"

#include <array>
#include <cstdint>

namespace Zemra::Zarar::Model {

/// A colour with components from 0 to 1, opaque white unless told otherwise.
/// Documents give it by name, or as three or four numbers from 0 to 255.
struct Color {
    VALUE_TYPE(Color)

    /// Components that differ by no more than this are equal.
    static constexpr float Epsilon = 0.001f;

    float R = 1;
    float G = 1;
    float B = 1;
    float A = 1;

    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Cyan() { return {0, 1, 1, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color Grey() { return Gray(); }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Magenta() { return {1, 0, 1, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color WhiteClear() { return {1, 1, 1, 0}; }

    static constexpr Color FromBytes(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                     std::uint8_t alpha = 255) {
        constexpr auto toFloat = [](std::uint8_t value) { return static_cast<float>(value) / 255; };
        return {toFloat(red), toFloat(green), toFloat(blue), toFloat(alpha)};
    }

    static Color Parse(std::string_view text);
    /// Gives `defaultColor` for a text that is empty or no colour.
    static Color TryParse(std::string_view text, Color defaultColor);
    /// Always four numbers.
    std::string ToString() const;
    /// Red, green, blue and alpha.
    std::array<std::uint8_t, 4> ToColor32() const;

    bool Equals(Color other) const;
    static bool Equals(Color first, Color second) { return first.Equals(second); }
    bool operator==(const Color& other) const { return Equals(other); }

    /// Each sum is clamped.
    Color operator+(Color other) const;
    /// The factor is clamped, and scales the alpha too.
    Color operator*(double factor) const;

    static constexpr float Clamp01(float value) { return value < 0 ? 0 : (value > 1 ? 1 : value); }
    static std::uint8_t FloatToByte(float value);

    static void Describe(TypeBuilder<Color>& type);
};

} // namespace Zemra::Zarar::Model
