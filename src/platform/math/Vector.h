/*
 * Defines float vectors of two, three and four components as plain values: arithmetic returns a
 * new vector, and the compound operators assign the result of the plain ones. Short operations are
 * inline, while those that need a tolerance, a rotation or text are only declared here. `==`
 * forgives small differences for `Vector2` and `Vector3` but is exact for `Vector4`. The order of
 * the fields matters, because vectors are built from braces by position and `Matrix4x4` hands out
 * its columns as a pointer to floats.
 */
#pragma once

#include "kit/Kit.h"
#include "platform/math/Mathf.h"

namespace Kelvo {

/// A point or direction in a plane: screen positions, sizes, texture coordinates.
struct Vector2 {
    VALUE_TYPE(Vector2)

    float x = 0;
    float y = 0;

    // Only declared here, since the type is incomplete inside its own body; the values follow
    // below the struct.
    static const Vector2 Zero, One, Up, Down, Left, Right;

    // Enough for comparing lengths, without the square root.
    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    /// Zero for a vector too short to have a direction.
    Vector2 Normalized() const;

    // Zero at right angles and negative when the vectors point more than 90 degrees apart.
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    // Multiplies component by component; `operator*` takes a single factor instead.
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Works on each component alone, so the result may be neither input: (1, 5) and (3, 2) give
    // (1, 2).
    static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }
    // `t` is clamped, so the result stays between the ends.
    static constexpr Vector2 Lerp(Vector2 from, Vector2 to, float t) { return from + (to - from) * Mathf::Clamp01(t); }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator+(Vector2 other) const { return {x + other.x, y + other.y}; }
    constexpr Vector2 operator-(Vector2 other) const { return {x - other.x, y - other.y}; }
    constexpr Vector2 operator*(float factor) const { return {x * factor, y * factor}; }
    // The divisor is not checked, and 0 gives infinities or not-a-number. `Normalized` tests the
    // length before it divides.
    constexpr Vector2 operator/(float divisor) const { return {x / divisor, y / divisor}; }
    // Lets the factor stand on the left as well.
    friend constexpr Vector2 operator*(float factor, Vector2 value) { return value * factor; }
    constexpr Vector2& operator+=(Vector2 other) { return *this = *this + other; }
    constexpr Vector2& operator-=(Vector2 other) { return *this = *this - other; }
    constexpr Vector2& operator*=(float factor) { return *this = *this * factor; }
    constexpr Vector2& operator/=(float divisor) { return *this = *this / divisor; }
    /// Equal within 0.00001, which forgives the rounding of transforms.
    bool operator==(const Vector2& other) const;

    // Keeps one decimal, so reading the text back gives only a rounded vector.
    std::string ToString() const;
    // Takes exactly two numbers and throws a `FormatException` otherwise.
    static Vector2 Parse(std::string_view text);
};

// `inline` allows the definition in a header that many sources include, and `constexpr` makes the
// value usable at compile time.
inline constexpr Vector2 Vector2::Zero{0, 0};
inline constexpr Vector2 Vector2::One{1, 1};
inline constexpr Vector2 Vector2::Up{0, 1};
inline constexpr Vector2 Vector2::Down{0, -1};
inline constexpr Vector2 Vector2::Left{-1, 0};
inline constexpr Vector2 Vector2::Right{1, 0};

/// A point or direction in the left-handed scene: x right, y up, z forward, in metres.
struct Vector3 {
    VALUE_TYPE(Vector3)

    float x = 0;
    float y = 0;
    float z = 0;

    static const Vector3 Zero, One, Up, Down, Left, Right, Forward, Back;

    static constexpr Vector3 FromXY(Vector2 xy, float z = 0) { return {xy.x, xy.y, z}; }
    constexpr Vector2 XY() const { return {x, y}; }
    // The `With` functions return a changed copy and leave this vector alone.
    constexpr Vector3 WithX(float value) const { return {value, y, z}; }
    constexpr Vector3 WithY(float value) const { return {x, value, z}; }
    constexpr Vector3 WithZ(float value) const { return {x, y, value}; }
    // Lets a loop run over the axes, as `SmoothDamp` does. Every index other than 0 and 1 means z.
    constexpr float& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr float operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }

    // The squares overflow to infinity once a component passes about 1.8e19, and `Magnitude` with
    // them.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    /// Zero for a vector too short to have a direction.
    Vector3 Normalized() const;
    Vector3 Abs() const { return {std::abs(x), std::abs(y), std::abs(z)}; }
    // False as soon as one component is infinite or not a number, such as after a division by
    // zero.
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
    /// Exact comparison, unlike `==`.
    constexpr bool Equals(Vector3 other) const { return x == other.x && y == other.y && z == other.z; }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // At right angles to both inputs, and zero when they are parallel, which `LookRotation` and
    // `FromToRotation` test for. The order matters: `Up` with `Forward` gives `Right`, and
    // swapping them gives `Left`.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Together with `Max` this gives the opposite corners of the box around two points.
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    }
    // A `t` outside 0 to 1 goes past the ends: 2 lands as far beyond `to` as `from` lies before
    // it.
    static constexpr Vector3 LerpUnclamped(Vector3 from, Vector3 to, float t) { return from + (to - from) * t; }
    static constexpr Vector3 Lerp(Vector3 from, Vector3 to, float t) {
        return LerpUnclamped(from, to, Mathf::Clamp01(t));
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    /// The unsigned angle in degrees; 0 when either vector is zero.
    static float Angle(Vector3 from, Vector3 to);
    // From `Forward` to `Right` about `Up` is 90, and the way back is -90. The axis decides only
    // the sign, not the size.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    /// Turns the direction evenly and interpolates the length; `t` is clamped.
    static Vector3 Slerp(Vector3 from, Vector3 to, float t);
    /// Never overshoots; a negative step moves away from the target.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxStep);
    // `velocity` carries the motion from one call to the next, so the caller must keep it and pass
    // the same variable each time.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime);
    // The part of `vector` that runs along `onto`, which may have any length; zero when `onto` is
    // zero.
    static Vector3 Project(Vector3 vector, Vector3 onto);
    // What remains once the part along the normal is gone: (1, 2, 3) with `Up` as the normal gives
    // (1, 0, 3). A zero normal changes nothing.
    static Vector3 ProjectOnPlane(Vector3 vector, Vector3 planeNormal);
    // Shortens without turning; a vector within the limit comes back unchanged.
    static Vector3 ClampMagnitude(Vector3 vector, float maxLength);
    /// Some unit vector at right angles to `vector`.
    static Vector3 AnyPerpendicular(Vector3 vector);

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator+(Vector3 other) const { return {x + other.x, y + other.y, z + other.z}; }
    constexpr Vector3 operator-(Vector3 other) const { return {x - other.x, y - other.y, z - other.z}; }
    constexpr Vector3 operator*(float factor) const { return {x * factor, y * factor, z * factor}; }
    // As with `Vector2`, a divisor of 0 is not caught.
    constexpr Vector3 operator/(float divisor) const { return {x / divisor, y / divisor, z / divisor}; }
    friend constexpr Vector3 operator*(float factor, Vector3 value) { return value * factor; }
    constexpr Vector3& operator+=(Vector3 other) { return *this = *this + other; }
    constexpr Vector3& operator-=(Vector3 other) { return *this = *this - other; }
    constexpr Vector3& operator*=(float factor) { return *this = *this * factor; }
    constexpr Vector3& operator/=(float divisor) { return *this = *this / divisor; }
    /// Equal within 0.00001, which forgives the rounding of transforms.
    bool operator==(const Vector3& other) const;

    /// "(1.0, 2.5, 0.0)", for messages. `Parse` takes the numbers with or without the brackets.
    std::string ToString() const;
    // Needs exactly three numbers and throws a `FormatException` otherwise.
    static Vector3 Parse(std::string_view text);
};

inline constexpr Vector3 Vector3::Zero{0, 0, 0};
// The neutral scale, as `Matrix4x4::Translate` uses it; its length is about 1.73, not 1.
inline constexpr Vector3 Vector3::One{1, 1, 1};
inline constexpr Vector3 Vector3::Up{0, 1, 0};
inline constexpr Vector3 Vector3::Down{0, -1, 0};
inline constexpr Vector3 Vector3::Left{-1, 0, 0};
inline constexpr Vector3 Vector3::Right{1, 0, 0};
// The axis that `LookRotation` turns towards its target and that roll turns about.
inline constexpr Vector3 Vector3::Forward{0, 0, 1};
inline constexpr Vector3 Vector3::Back{0, 0, -1};

/// Four floats: shader parameters, borders, homogeneous points.
struct Vector4 {
    VALUE_TYPE(Vector4)

    float x = 0;
    float y = 0;
    float z = 0;
    // Starts at 0, unlike the w of a `Quaternion`.
    float w = 0;

    static const Vector4 Zero, One;

    // Under a matrix, w = 0 makes a direction, which ignores the translation, and w = 1 a point,
    // which takes it in full.
    static constexpr Vector4 FromXYZ(Vector3 xyz, float w = 0) { return {xyz.x, xyz.y, xyz.z, w}; }
    // Drops w without dividing by it; `Matrix4x4::MultiplyPoint` does that division itself.
    constexpr Vector3 XYZ() const { return {x, y, z}; }
    // Every index other than 0, 1 and 2 means w. `Matrix4x4` reaches its rows through this
    // operator.
    constexpr float& operator[](int index) { return index == 0 ? x : index == 1 ? y : index == 2 ? z : w; }
    constexpr float operator[](int index) const { return index == 0 ? x : index == 1 ? y : index == 2 ? z : w; }

    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Clamps `t` like the other `Lerp` functions.
    static constexpr Vector4 Lerp(Vector4 from, Vector4 to, float t) { return from + (to - from) * Mathf::Clamp01(t); }

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4 operator+(Vector4 other) const { return {x + other.x, y + other.y, z + other.z, w + other.w}; }
    constexpr Vector4 operator-(Vector4 other) const { return {x - other.x, y - other.y, z - other.z, w - other.w}; }
    constexpr Vector4 operator*(float factor) const { return {x * factor, y * factor, z * factor, w * factor}; }
    constexpr Vector4 operator/(float divisor) const { return {x / divisor, y / divisor, z / divisor, w / divisor}; }
    friend constexpr Vector4 operator*(float factor, Vector4 value) { return value * factor; }
    constexpr Vector4& operator+=(Vector4 other) { return *this = *this + other; }
    constexpr Vector4& operator-=(Vector4 other) { return *this = *this - other; }
    constexpr Vector4& operator*=(float factor) { return *this = *this * factor; }
    constexpr Vector4& operator/=(float divisor) { return *this = *this / divisor; }
    // Exact in every component, and the comparison of `Matrix4x4` rests on it, so matrices that
    // differ by rounding are unequal.
    bool operator==(const Vector4& other) const = default;

    std::string ToString() const;
    // Needs all four numbers. `Quaternion::Parse` reads through it too, so a change to the
    // accepted text affects both.
    static Vector4 Parse(std::string_view text);
};

inline constexpr Vector4 Vector4::Zero{0, 0, 0, 0};
inline constexpr Vector4 Vector4::One{1, 1, 1, 1};

} // namespace Kelvo
