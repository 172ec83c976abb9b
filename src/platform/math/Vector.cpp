/*
 * Implements the vector operations that need a tolerance, an angle or text. Directions come from
 * `Normalized`, which yields zero for very short vectors, and callers test for that instead of
 * dividing themselves. Turning is left to `Quaternion`, damping to `Mathf` and the text form to
 * `NumberList`.
 */
#include "platform/math/Vector.h"

#include "platform/math/NumberList.h"
#include "platform/math/Quaternion.h"

namespace Kelvo {
namespace {

// A length; it has to be squared before it is compared with `SqrMagnitude`.
constexpr float Tolerance = 1e-5f;

} // namespace

Vector2 Vector2::Normalized() const {
    const float length = Magnitude();
    return length > Tolerance ? *this / length : Zero;
}

bool Vector2::operator==(const Vector2& other) const {
    // The exact test lets equal infinities match, as their difference is not a number.
    return (x == other.x && y == other.y) || (*this - other).SqrMagnitude() < Tolerance * Tolerance;
}

std::string Vector2::ToString() const {
    return NumberList::Write({x, y}, 1);
}

Vector2 Vector2::Parse(std::string_view text) {
    float numbers[2];
    // Either fills both slots or throws, so the uninitialised array is never returned.
    NumberList::Read(text, numbers, 2);
    return {numbers[0], numbers[1]};
}

Vector3 Vector3::Normalized() const {
    const float length = Magnitude();
    return length > Tolerance ? *this / length : Zero;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    // `atan2` needs no unit vectors and stays accurate near 0 and 180 degrees. Adding 0.0f matters
    // for zero vectors: a dot product of -0 would give 180 instead of 0.
    return std::atan2(Cross(from, to).Magnitude(), Dot(from, to) + 0.0f) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // When the axis is at right angles to the cross product, the sign is positive.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Slerp(Vector3 from, Vector3 to, float t) {
    const float fromLength = from.Magnitude();
    const float toLength = to.Magnitude();
    if (fromLength < Tolerance || toLength < Tolerance) {
        // Without two directions there is nothing to turn between, so this takes the straight
        // line.
        return Lerp(from, to, t);
    }
    const Quaternion turn = Quaternion::Slerp(Quaternion::Identity, Quaternion::FromToRotation(from, to), t);
    // Halfway from (2, 0, 0) to (0, 4, 0) this is a 45 degree turn with length 3, about (2.12,
    // 2.12, 0).
    return turn * (from / fromLength) * Mathf::Lerp(fromLength, toLength, t);
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxStep) {
    const float distance = Distance(current, target);
    // The test for 0 keeps a negative step from dividing by zero when already at the target.
    if (distance == 0 || distance <= maxStep) {
        return target;
    }
    return current + (target - current) / distance * maxStep;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime) {
    Vector3 result;
    for (int axis = 0; axis < 3; ++axis) {
        // Each axis is a spring of its own, with its own part of `velocity` and no speed limit.
        result[axis] =
            Mathf::SmoothDamp(current[axis], target[axis], velocity[axis], smoothTime, Mathf::Infinity, deltaTime);
    }
    return result;
}

Vector3 Vector3::Project(Vector3 vector, Vector3 onto) {
    const float lengthSquared = onto.SqrMagnitude();
    // Dividing by the squared length spares `onto` from being a unit vector: (3, 4, 0) onto (2, 0,
    // 0) is 6 / 4 of it, (3, 0, 0).
    return lengthSquared == 0 ? Zero : onto * (Dot(vector, onto) / lengthSquared);
}

Vector3 Vector3::ProjectOnPlane(Vector3 vector, Vector3 planeNormal) {
    return vector - Project(vector, planeNormal);
}

Vector3 Vector3::ClampMagnitude(Vector3 vector, float maxLength) {
    return vector.Magnitude() > maxLength ? vector.Normalized() * maxLength : vector;
}

Vector3 Vector3::AnyPerpendicular(Vector3 vector) {
    const Vector3 direction = vector.Normalized();
    // Starts from `Up` unless the direction is nearly vertical, where little would remain after
    // the projection. A zero vector yields `Up`.
    const Vector3 side = ProjectOnPlane(std::abs(direction.y) < 0.9f ? Up : Right, direction);
    return side.Normalized();
}

bool Vector3::operator==(const Vector3& other) const {
    return Equals(other) || (*this - other).SqrMagnitude() < Tolerance * Tolerance;
}

std::string Vector3::ToString() const {
    return NumberList::Write({x, y, z}, 1);
}

Vector3 Vector3::Parse(std::string_view text) {
    float numbers[3];
    NumberList::Read(text, numbers, 3);
    return {numbers[0], numbers[1], numbers[2]};
}

std::string Vector4::ToString() const {
    return NumberList::Write({x, y, z, w}, 1);
}

Vector4 Vector4::Parse(std::string_view text) {
    float numbers[4];
    NumberList::Read(text, numbers, 4);
    return {numbers[0], numbers[1], numbers[2], numbers[3]};
}

} // namespace Kelvo
