#pragma once

#include "platform/math/Quaternion.h"

namespace Kelvo {

/// A transformation of column vectors, stored column by column as OpenGL takes it. It starts as the identity.
struct Matrix4x4 {
    Vector4 Columns[4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static const Matrix4x4 Identity;

    /// Scales, then rotates, then translates.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 offset) { return TRS(offset, Quaternion::Identity, Vector3::One); }
    static Matrix4x4 Rotate(Quaternion rotation) { return TRS(Vector3::Zero, rotation, Vector3::One); }
    static Matrix4x4 Scale(Vector3 scale) { return TRS(Vector3::Zero, Quaternion::Identity, scale); }
    /// Projections from a view that looks along +z into OpenGL's clip space (depth -1 to 1).
    static Matrix4x4 Perspective(float verticalFieldOfView, float aspect, float near, float far);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float near, float far);

    float& operator()(int row, int column) { return Columns[column][row]; }
    float operator()(int row, int column) const { return Columns[column][row]; }
    Vector4 GetRow(int row) const { return {Columns[0][row], Columns[1][row], Columns[2][row], Columns[3][row]}; }
    const float* Data() const { return &Columns[0].x; }

    Vector3 GetPosition() const { return Columns[3].XYZ(); }
    /// Together with `GetPosition` these undo `TRS`; a mirroring shows as a negative x scale.
    Quaternion GetRotation() const;
    Vector3 GetScale() const;

    float Determinant() const;
    /// All zeros when there is no inverse.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;

    /// With the perspective division; `MultiplyPoint3x4` leaves it out.
    Vector3 MultiplyPoint(Vector3 point) const;
    Vector3 MultiplyPoint3x4(Vector3 point) const { return MultiplyVector(point) + GetPosition(); }
    Vector3 MultiplyVector(Vector3 vector) const {
        return {Columns[0].x * vector.x + Columns[1].x * vector.y + Columns[2].x * vector.z,
                Columns[0].y * vector.x + Columns[1].y * vector.y + Columns[2].y * vector.z,
                Columns[0].z * vector.x + Columns[1].z * vector.y + Columns[2].z * vector.z};
    }

    Vector4 operator*(Vector4 vector) const {
        return Columns[0] * vector.x + Columns[1] * vector.y + Columns[2] * vector.z + Columns[3] * vector.w;
    }
    Matrix4x4 operator*(const Matrix4x4& other) const;
    bool operator==(const Matrix4x4& other) const = default;
};

inline constexpr Matrix4x4 Matrix4x4::Identity{};

} // namespace Kelvo
