/*
 * Steps a linear congruential generator with wrapping 32-bit arithmetic; each call of any method
 * here advances it exactly once.
 */
#include "foundation/random/Random.h"

#include "kit/Kit.h"
#include "kit/text/Number.h"

#include <cstdlib>

namespace Zemra::Zarar::Helpers {

int Random::Next() {
    _value = Number::WrappingAdd(Number::WrappingMultiply(_value, 134'775'813), 1);
    return _value;
}

int Random::Range(int min, int max) {
    // Widened first, because the smallest `int` has no positive counterpart. An empty range has
    // used up its draw before it throws.
    const std::int64_t magnitude = std::abs(std::int64_t{Next()});
    if (min == max) {
        throw DivideByZeroException("Attempted to divide by zero.");
    }
    return static_cast<int>(magnitude % (std::int64_t{max} - min) + min);
}

double Random::NextDouble() {
    constexpr int steps = 1'000'000;
    return Range(0, steps) / static_cast<double>(steps);
}

} // namespace Zemra::Zarar::Helpers
