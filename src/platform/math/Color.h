#pragma once

#include "kit/Kit.h"
#include "platform/math/Mathf.h"

namespace Kelvo {

/// A colour as authors give it: sRGB channels and a straight alpha, each normally from 0 to 1.
struct Color {
    VALUE_TYPE(Color)

    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    static const Color Clear, Black, White, Gray, Red, Green, Blue, Yellow, Cyan, Magenta;

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    /// Converts the channels from sRGB to linear light, and back; alpha stays.
    Color Linear() const;
    Color Gamma() const;

    static constexpr Color Lerp(Color from, Color to, float t) { return from + (to - from) * Mathf::Clamp01(t); }

    constexpr Color operator+(Color other) const { return {r + other.r, g + other.g, b + other.b, a + other.a}; }
    constexpr Color operator-(Color other) const { return {r - other.r, g - other.g, b - other.b, a - other.a}; }
    constexpr Color operator*(float factor) const { return {r * factor, g * factor, b * factor, a * factor}; }
    constexpr Color operator/(float divisor) const { return {r / divisor, g / divisor, b / divisor, a / divisor}; }
    friend constexpr Color operator*(float factor, Color value) { return value * factor; }
    constexpr Color& operator+=(Color other) { return *this = *this + other; }
    constexpr Color& operator-=(Color other) { return *this = *this - other; }
    constexpr Color& operator*=(float factor) { return *this = *this * factor; }
    constexpr Color& operator/=(float divisor) { return *this = *this / divisor; }
    constexpr Color operator*(Color other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }
    bool operator==(const Color& other) const = default;

    /// "RGBA(1.000, 0.500, 0.000, 1.000)". `Parse` also takes three or four bare numbers.
    std::string ToString() const;
    static Color Parse(std::string_view text);
};

inline constexpr Color Color::Clear{0, 0, 0, 0};
inline constexpr Color Color::Black{0, 0, 0};
inline constexpr Color Color::White{1, 1, 1};
inline constexpr Color Color::Gray{0.5f, 0.5f, 0.5f};
inline constexpr Color Color::Red{1, 0, 0};
inline constexpr Color Color::Green{0, 1, 0};
inline constexpr Color Color::Blue{0, 0, 1};
inline constexpr Color Color::Yellow{1, 1, 0};
inline constexpr Color Color::Cyan{0, 1, 1};
inline constexpr Color Color::Magenta{1, 0, 1};

/// A colour with one byte for each channel, as textures store it.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    static Color32 From(Color color);
    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    bool operator==(const Color32& other) const = default;
};

} // namespace Kelvo
