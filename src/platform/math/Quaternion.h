#pragma once

#include "platform/math/Vector.h"

namespace Kelvo {

/// A rotation. Euler angles are in degrees and turn about z, then x, then y: a positive yaw turns to
/// the right and a positive pitch looks down. The all-zero quaternion leaves vectors as they are.
struct Quaternion {
    VALUE_TYPE(Quaternion)

    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    static const Quaternion Identity;

    static Quaternion Euler(Vector3 angles);
    static Quaternion Euler(float x, float y, float z) { return Euler({x, y, z}); }
    static Quaternion AngleAxis(float angle, Vector3 axis);
    /// Turns +z to `forward` and +y as near to `up` as it can; the identity for a zero `forward`.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up);
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    /// Each angle lies in [0, 360).
    Vector3 EulerAngles() const;
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
    /// The identity for the all-zero quaternion.
    Quaternion Normalized() const;
    /// Exact comparison, unlike `==`.
    constexpr bool Equals(Quaternion other) const {
        return x == other.x && y == other.y && z == other.z && w == other.w;
    }

    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    /// The angle between two rotations, from 0 to 180.
    static float Angle(Quaternion a, Quaternion b);
    /// These go the short way round, and clamp `t`.
    static Quaternion Slerp(Quaternion from, Quaternion to, float t);
    static Quaternion Lerp(Quaternion from, Quaternion to, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxAngle);

    /// `a * b` turns by `b` first.
    Quaternion operator*(Quaternion other) const;
    Quaternion& operator*=(Quaternion other) { return *this = *this * other; }
    Vector3 operator*(Vector3 vector) const;
    /// The same rotation, within rounding.
    bool operator==(const Quaternion& other) const;

    std::string ToString() const;
    static Quaternion Parse(std::string_view text);
};

inline constexpr Quaternion Quaternion::Identity{0, 0, 0, 1};

} // namespace Kelvo
