#include "foundation/values/MathExtensions.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Zemra::Zarar::Helpers::Extensions::MathExtensions {

int ExtractSign(float number) {
    return number >= 0 ? 1 : -1;
}

float EaseOutQuad(float start, float end, float value) {
    return start - (end - start) * value * (value - 2);
}

float EaseInOutQuad(float start, float end, float value) {
    const float halfDistance = (end - start) / 2;
    const float progress = 2 * value;
    if (progress < 1) {
        return start + halfDistance * progress * progress;
    }
    return start - halfDistance * ((progress - 1) * (progress - 3) - 1);
}

bool ApproximatelyEquals(double first, double second, double epsilon) {
    if (first == second) {
        return true;
    }
    if (!std::isfinite(first) || !std::isfinite(second)) {
        return false;
    }
    const auto [smaller, larger] = std::minmax(first, second);
    return std::abs((first - second) / (larger == 0 ? smaller : larger)) <= epsilon;
}

int RoundToNextPowerOfTwo(int number) {
    if (number <= 1) {
        return 1;
    }
    const int above = CeilToNextPowerOfTwo(number);
    const int below = above / 2;
    return above - number <= number - below ? above : below;
}

int CeilToNextPowerOfTwo(int number) {
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::clamp(number, 1, 1 << 30))));
}

} // namespace Zemra::Zarar::Helpers::Extensions::MathExtensions
