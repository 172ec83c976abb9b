/*
 * Shapes the uniform draws of a `Random` into normal values, weights and triangular values. A
 * normal value takes two draws and a triangular one takes one, so any change in that number shifts
 * everything drawn later.
 */
#include "foundation/random/RandomExtensions.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace Zemra::Zarar::Helpers::Extensions::RandomExtensions {

double NextGaussian(Random& random, double mu, double sigma) {
    // Zero has no logarithm, and drawing again would shift the sequence.
    constexpr double smallestDraw = 0.000001;
    const double u1 = std::max(random.NextDouble(), smallestDraw);
    const double u2 = random.NextDouble();
    return std::sqrt(-2 * std::log(u1)) * std::sin(2 * std::numbers::pi * u2) * sigma + mu;
}

std::vector<float> GenerateGaussianDistribution(Random& random, int count, double, double) {
    std::vector<float> weights(std::max(count, 0));
    std::ranges::generate(weights, [&random] { return static_cast<float>(std::abs(NextGaussian(random))); });
    const auto sum = static_cast<float>(std::accumulate(weights.begin(), weights.end(), 0.0));
    for (float& weight : weights) {
        // All weights can come out as zero, for instance when the only one has `u2` at 0; each
        // then gets an equal share.
        weight = sum > 0 ? weight / sum : 1 / static_cast<float>(count);
    }
    return weights;
}

double NextTriangular(Random& random, double min, double max, double mode) {
    const double u = random.NextDouble();
    const double width = max - min;
    // Inverts the distribution on either side of the mode. For 0 to 10 with mode 5, a draw of
    // 0.125 gives the root of 6.25, which is 2.5.
    if (u < (mode - min) / width) {
        return min + std::sqrt(u * width * (mode - min));
    }
    return max - std::sqrt((1 - u) * width * (max - mode));
}

} // namespace Zemra::Zarar::Helpers::Extensions::RandomExtensions
