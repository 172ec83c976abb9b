/*
 * Draws numbers and points from one Mersenne Twister, seeded by the random device until
 * `InitState` reseeds it. Every draw goes through `NextBits`, so adding or reordering draws
 * changes what follows for a given seed.
 */
#include "platform/math/Random.h"

#include <random>

namespace Kelvo::Random {
namespace {

struct Generator {
    std::mt19937 Engine{std::random_device()()};
};

std::uint32_t NextBits() {
    return static_cast<std::uint32_t>(Global<Generator>().Engine());
}

} // namespace

void InitState(int seed) {
    Global<Generator>().Engine.seed(static_cast<std::uint32_t>(seed));
}

float NextValue() {
    // The top 24 bits fit a float exactly, and the divisor makes 1 reachable.
    return static_cast<float>(NextBits() >> 8) / 0xFFFFFF;
}

float Range(float min, float max) {
    return Mathf::LerpUnclamped(min, max, NextValue());
}

int Range(int min, int max) {
    // 64 bits, since the difference of two ints can overflow an int.
    const std::int64_t span = std::int64_t{max} - min;
    if (span == 0) {
        return min;
    }
    const std::int64_t offset = NextBits() % std::abs(span);
    // A reversed range counts down: (5, 2) gives 5, 4 or 3.
    return static_cast<int>(span > 0 ? min + offset : min - offset);
}

Vector2 InsideUnitCircle() {
    const float angle = Range(0.0f, 2 * Mathf::Pi);
    // The square root evens out the density, as area grows with the radius squared.
    return Vector2{std::cos(angle), std::sin(angle)} * std::sqrt(NextValue());
}

Vector3 InsideUnitSphere() {
    const Vector3 direction = OnUnitSphere();
    return direction * std::cbrt(NextValue());
}

Vector3 OnUnitSphere() {
    // Evenly spread heights give evenly spread points on a sphere.
    const float height = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, 2 * Mathf::Pi);
    const float radius = std::sqrt(1 - height * height);
    return {radius * std::cos(angle), height, radius * std::sin(angle)};
}

} // namespace Kelvo::Random
