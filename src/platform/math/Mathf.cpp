/*
 * Implements the scalar helpers on top of a few primitives. The integer conversions end in
 * `TruncateToInt`, and the angle functions reduce to `Repeat` by way of `DeltaAngle`. No state is
 * kept here: `SmoothDamp` stores its speed in the caller's `velocity`.
 */
#include "platform/math/Mathf.h"

#include <algorithm>

namespace Kelvo::Mathf {

bool Approximately(float a, float b) {
    // The tiny absolute floor lets two zeros match, since their relative tolerance of 0 would fail
    // the strict `<`.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), Epsilon * 8);
}

int TruncateToInt(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    // Clamped in double because a float cannot hold 2147483647 and would round it up to a value
    // that overflows the cast.
    return static_cast<int>(std::clamp<double>(value, lowest, highest));
}

int RoundToInt(float value) {
    return TruncateToInt(Round(value));
}

int FloorToInt(float value) {
    return TruncateToInt(std::floor(value));
}

int CeilToInt(float value) {
    return TruncateToInt(std::ceil(value));
}

float InverseLerp(float from, float to, float value) {
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    return LerpUnclamped(from, to, t * t * (3 - 2 * t));
}

float Repeat(float value, float length) {
    if (length <= 0) {
        return 0;
    }
    // `floor` rounds downwards, so negative values wrap too: -30 with length 360 gives -30 + 360 =
    // 330.
    const float wrapped = value - std::floor(value / length) * length;
    // Rounding can turn a tiny negative value into `length` itself, which the range excludes.
    return wrapped >= length || wrapped <= 0 ? 0 : wrapped;
}

float PingPong(float value, float length) {
    // With length 3, value 4 gives 3 - |4 - 3| = 2, on the way back down.
    return length - std::abs(Repeat(value, length * 2) - length);
}

float DeltaAngle(float from, float to) {
    const float delta = Repeat(to - from, 360);
    // From 10 to 350, `Repeat` gives 340, which becomes -20.
    return delta > 180 ? delta - 360 : delta;
}

float LerpAngle(float from, float to, float t) {
    return from + DeltaAngle(from, to) * Clamp01(t);
}

float MoveTowards(float current, float target, float maxStep) {
    if (std::abs(target - current) <= maxStep) {
        return target;
    }
    return current + Sign(target - current) * maxStep;
}

float MoveTowardsAngle(float current, float target, float maxStep) {
    const float delta = DeltaAngle(current, target);
    return std::abs(delta) < maxStep ? target : MoveTowards(current, current + delta, maxStep);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = std::max(smoothTime, 0.0001f);
    const float frequency = 2 / smoothTime;
    const float decay = std::exp(-frequency * deltaTime);
    const float maxOffset = maxSpeed * smoothTime;
    const float offset = Clamp(current - target, -maxOffset, maxOffset);
    const float impulse = (velocity + frequency * offset) * deltaTime;
    const float result = current - offset + (offset + impulse) * decay;

    const bool overshoots = (target > current) == (result > target);
    velocity = overshoots ? 0 : (velocity - frequency * impulse) * decay;
    return overshoots ? target : result;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    // Aims at the nearest equivalent of `target`, so the result may leave [0, 360).
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, maxSpeed, deltaTime);
}

} // namespace Kelvo::Mathf
