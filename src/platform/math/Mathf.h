#pragma once

#include <cmath>
#include <limits>

/// Scalar helpers of the scene. Everything is 32-bit float, and angles are in degrees.
namespace Kelvo::Mathf {

inline constexpr float Pi = 3.14159265358979f;
inline constexpr float Deg2Rad = Pi / 180;
inline constexpr float Rad2Deg = 180 / Pi;
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float MaxValue = std::numeric_limits<float>::max();

/// Unlike `std::clamp`, this is defined when `min` exceeds `max`.
constexpr float Clamp(float value, float min, float max) {
    if (value < min) {
        return min;
    }
    return value > max ? max : value;
}

constexpr float Clamp01(float value) {
    return Clamp(value, 0, 1);
}
constexpr float LerpUnclamped(float from, float to, float t) {
    return from + (to - from) * t;
}
constexpr float Lerp(float from, float to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}
/// 1 for zero and above, -1 below.
constexpr float Sign(float value) {
    return value >= 0 ? 1.0f : -1.0f;
}

/// Equal within a relative tolerance of one millionth.
bool Approximately(float a, float b);
/// Rounds half to even.
inline float Round(float value) {
    return std::nearbyint(value);
}

/// These saturate at the ends of the integer range and give 0 for not-a-number.
int TruncateToInt(float value);
int RoundToInt(float value);
int FloorToInt(float value);
int CeilToInt(float value);

/// Where `value` lies between the two ends, from 0 to 1.
float InverseLerp(float from, float to, float value);
float SmoothStep(float from, float to, float t);
/// Wraps `value` into [0, length).
float Repeat(float value, float length);
/// Goes back and forth between 0 and `length`.
float PingPong(float value, float length);
/// The shortest signed turn from one angle to another, in (-180, 180].
float DeltaAngle(float from, float to);
float LerpAngle(float from, float to, float t);
/// Never overshoots; a negative step moves away from the target.
float MoveTowards(float current, float target, float maxStep);
float MoveTowardsAngle(float current, float target, float maxStep);

/// A critically damped spring that reaches `target` in about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);

} // namespace Kelvo::Mathf
