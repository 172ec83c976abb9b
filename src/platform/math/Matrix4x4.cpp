/*
 * Builds transforms and takes them apart again. Rotation axes, projections, determinants and
 * inverses come from GLM, while products and transposes work on the `Vector4` columns directly.
 */
#include "platform/math/Matrix4x4.h"

#include "platform/math/Glm.h"

#include <glm/ext/matrix_clip_space.hpp>

namespace Kelvo {

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    const glm::mat3 axes = glm::mat3_cast(ToGlm(rotation));
    // Each rotated axis is stretched by its own factor, which puts scaling before turning. The
    // axes get w = 0 and the position w = 1.
    return {{Vector4::FromXYZ(FromGlm(axes[0]) * scale.x), Vector4::FromXYZ(FromGlm(axes[1]) * scale.y),
             Vector4::FromXYZ(FromGlm(axes[2]) * scale.z), Vector4::FromXYZ(position, 1)}};
}

Matrix4x4 Matrix4x4::Perspective(float verticalFieldOfView, float aspect, float near, float far) {
    // Keeps a view of zero width from dividing by zero.
    const float safeAspect = std::max(aspect, 0.001f);
    return FromGlm(glm::perspectiveLH_NO(verticalFieldOfView * Mathf::Deg2Rad, safeAspect, near, far));
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float near, float far) {
    return FromGlm(glm::orthoLH_NO(left, right, bottom, top, near, far));
}

Quaternion Matrix4x4::GetRotation() const {
    // `LookRotation` normalises both axes, so the scale drops out.
    return Quaternion::LookRotation(Columns[2].XYZ(), Columns[1].XYZ());
}

Vector3 Matrix4x4::GetScale() const {
    // Lengths cannot show a mirroring, but the determinant turns negative. The sign goes to x
    // because `GetRotation` reads only the y and z columns.
    return {Columns[0].XYZ().Magnitude() * Mathf::Sign(Determinant()), Columns[1].XYZ().Magnitude(),
            Columns[2].XYZ().Magnitude()};
}

float Matrix4x4::Determinant() const {
    return glm::determinant(ToGlm(*this));
}

Matrix4x4 Matrix4x4::Inverse() const {
    return FromGlm(Determinant() == 0 ? glm::mat4(0) : glm::inverse(ToGlm(*this)));
}

Matrix4x4 Matrix4x4::Transpose() const {
    return {{GetRow(0), GetRow(1), GetRow(2), GetRow(3)}};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 point) const {
    const Vector4 result = *this * Vector4::FromXYZ(point, 1);
    // A w of 0 has no finite point to divide out.
    return result.w == 0 ? Vector3::Zero : result.XYZ() / result.w;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& other) const {
    // Transforming the columns of `other` means that `other` acts first on a vector.
    return {{*this * other.Columns[0], *this * other.Columns[1], *this * other.Columns[2], *this * other.Columns[3]}};
}

} // namespace Kelvo
