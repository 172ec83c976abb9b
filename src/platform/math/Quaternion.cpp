/*
 * Builds, blends, compares and applies rotations, leaving products, normalising and slerp to GLM.
 * `AngleAxis` is the base of `Euler` and `FromToRotation`, and `LookRotation` falls back on the
 * latter. `Inverse` merely negates x, y and z, so `Angle` and the turning of vectors count on unit
 * quaternions.
 */
#include "platform/math/Quaternion.h"

#include "platform/math/Glm.h"
#include "platform/math/NumberList.h"

namespace Kelvo {
namespace {

/// Rounding leaves angles a hair below zero, which would otherwise read back as 359.99997.
float ToDegreesInCircle(double radians) {
    const auto degrees = static_cast<float>(glm::degrees(radians));
    return std::abs(degrees) < 1e-4f ? 0 : Mathf::Repeat(degrees, 360);
}

} // namespace

Quaternion Quaternion::Euler(Vector3 angles) {
    // The rightmost factor turns first. `EulerAngles` takes the angles apart by this same order,
    // so the two must change together.
    return AngleAxis(angles.y, Vector3::Up) * AngleAxis(angles.x, Vector3::Right) *
           AngleAxis(angles.z, Vector3::Forward);
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    const Vector3 direction = axis.Normalized();
    if (direction.Equals(Vector3::Zero)) {
        return Identity;
    }
    // A quaternion holds the half angle: 90 degrees about y gives y = w = 0.7071.
    const double half = glm::radians(static_cast<double>(angle)) / 2;
    const Vector3 imaginary = direction * static_cast<float>(std::sin(half));
    return {imaginary.x, imaginary.y, imaginary.z, static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    forward = forward.Normalized();
    const Vector3 right = Vector3::Cross(up.Normalized(), forward).Normalized();
    // Happens when `forward` is zero or parallel to `up`, which leaves the roll open.
    if (right.Equals(Vector3::Zero)) {
        return FromToRotation(Vector3::Forward, forward);
    }
    // The second axis is computed afresh, so the three stay at right angles even when `up` leans.
    const glm::mat3 axes(ToGlm(right), ToGlm(Vector3::Cross(forward, right)), ToGlm(forward));
    return FromGlm(glm::quat_cast(axes)).Normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    from = from.Normalized();
    to = to.Normalized();
    const Vector3 axis = Vector3::Cross(from, to).Normalized();
    // Opposite vectors have no cross product to turn about, yet need a 180 degree turn; any
    // perpendicular axis will do.
    return AngleAxis(Vector3::Angle(from, to), axis.Equals(Vector3::Zero) ? Vector3::AnyPerpendicular(from) : axis);
}

Vector3 Quaternion::EulerAngles() const {
    const glm::dmat3 axes = glm::mat3_cast(glm::normalize(glm::dquat(w, x, y, z)));
    // Horizontal length of the turned forward axis. It is the cosine of the pitch, and 0 when
    // looking straight up or down.
    const double level = std::hypot(axes[2].x, axes[2].z);
    const float pitch = ToDegreesInCircle(std::atan2(-axes[2].y, level));
    // Looking straight up or down, yaw and roll turn about the same axis: yaw takes it all.
    if (level < 1e-5) {
        return {pitch, ToDegreesInCircle(std::atan2(-axes[0].z, axes[0].x)), 0};
    }
    // Both arguments of the roll carry the cosine of the pitch as a factor, which cancels out in
    // `atan2`.
    return {pitch, ToDegreesInCircle(std::atan2(axes[2].x, axes[2].z)),
            ToDegreesInCircle(std::atan2(axes[0].y, axes[1].y))};
}

Quaternion Quaternion::Normalized() const {
    return FromGlm(glm::normalize(ToGlm(*this)));
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // Without this, an all-zero quaternion would measure 0 degrees from every rotation and so
    // equal it.
    if (Dot(a, a) == 0 || Dot(b, b) == 0) {
        return 180;
    }
    const Quaternion turn = a.Inverse() * b;
    const float sine = Vector3{turn.x, turn.y, turn.z}.Magnitude();
    // A quaternion and its negative are the same rotation; `abs` picks the shorter of the two
    // turns and keeps the result within 180.
    return sine < 1e-6f ? 0 : 2 * std::atan2(sine, std::abs(turn.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion from, Quaternion to, float t) {
    return FromGlm(glm::slerp(ToGlm(from), ToGlm(to), Mathf::Clamp01(t))).Normalized();
}

Quaternion Quaternion::Lerp(Quaternion from, Quaternion to, float t) {
    t = Mathf::Clamp01(t);
    // Flips `to` when the two lie in opposite halves, so that the blend takes the short way.
    return FromGlm(ToGlm(from) * (1 - t) + ToGlm(to) * (t * Mathf::Sign(Dot(from, to)))).Normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxAngle) {
    const float angle = Angle(from, to);
    // With 90 degrees to go and a `maxAngle` of 30, `t` is 1/3. The test for 0 prevents a division
    // by zero when `maxAngle` is negative.
    return angle <= maxAngle || angle == 0 ? to : Slerp(from, to, maxAngle / angle);
}

Quaternion Quaternion::operator*(Quaternion other) const {
    return FromGlm(ToGlm(*this) * ToGlm(other));
}

Vector3 Quaternion::operator*(Vector3 vector) const {
    const Vector3 imaginary{x, y, z};
    const Vector3 twice = Vector3::Cross(imaginary, vector) * 2;
    // Equals the product q * v * inverse(q) for a unit quaternion, without building a matrix.
    return vector + twice * w + Vector3::Cross(imaginary, twice);
}

bool Quaternion::operator==(const Quaternion& other) const {
    // The exact test comes first because `Angle` gives 180 for two all-zero quaternions.
    return Equals(other) || Angle(*this, other) < 0.01f;
}

std::string Quaternion::ToString() const {
    return NumberList::Write({x, y, z, w}, 3);
}

Quaternion Quaternion::Parse(std::string_view text) {
    const Vector4 numbers = Vector4::Parse(text);
    return {numbers.x, numbers.y, numbers.z, numbers.w};
}

} // namespace Kelvo
