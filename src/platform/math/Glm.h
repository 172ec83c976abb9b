/*
 * Bridges the project's vector, quaternion and matrix types to GLM, so that the math sources can
 * use its algorithms.
 */
#pragma once

#include "platform/math/Matrix4x4.h"

#include <bit>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

// Conversions to and from GLM, for source files only.
namespace Kelvo {

inline glm::vec3 ToGlm(Vector3 vector) {
    return {vector.x, vector.y, vector.z};
}
inline glm::quat ToGlm(Quaternion rotation) {
    // GLM's constructor takes w first by default, while `Quaternion` keeps it last.
    return {rotation.w, rotation.x, rotation.y, rotation.z};
}
inline glm::mat4 ToGlm(const Matrix4x4& matrix) {
    // Both types hold four columns of four floats, so the bits carry over unchanged.
    return std::bit_cast<glm::mat4>(matrix);
}

inline Vector3 FromGlm(const glm::vec3& vector) {
    return {vector.x, vector.y, vector.z};
}
inline Quaternion FromGlm(const glm::quat& rotation) {
    return {rotation.x, rotation.y, rotation.z, rotation.w};
}
inline Matrix4x4 FromGlm(const glm::mat4& matrix) {
    return std::bit_cast<Matrix4x4>(matrix);
}

} // namespace Kelvo
