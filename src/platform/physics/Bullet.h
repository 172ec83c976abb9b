#pragma once

#include "platform/math/Geometry.h"

#include <LinearMath/btTransform.h>

// Conversions to and from Bullet, for this folder's source files. Its arithmetic suits either handedness.
namespace Kelvo {

inline btVector3 ToBullet(Vector3 vector) {
    return {vector.x, vector.y, vector.z};
}
inline btTransform ToBullet(Vector3 position, Quaternion rotation) {
    return btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), ToBullet(position));
}

inline Vector3 FromBullet(const btVector3& vector) {
    return {vector.x(), vector.y(), vector.z()};
}
inline Quaternion FromBullet(const btQuaternion& rotation) {
    return {rotation.x(), rotation.y(), rotation.z(), rotation.w()};
}

/// The solver cannot handle a shape without any thickness.
inline constexpr float ThinnestShape = 0.001f;

} // namespace Kelvo
