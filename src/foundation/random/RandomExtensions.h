#pragma once

#include "foundation/random/Random.h"

#include <iterator>
#include <utility>
#include <vector>

/// Further distributions over a `Random`.
namespace Zemra::Zarar::Helpers::Extensions::RandomExtensions {

double NextGaussian(Random& random, double mu = 0, double sigma = 1);

/// Positive weights that add up to 1. They always come from the standard normal distribution, whatever
/// `mu` and `sigma` are: recorded histories rely on that.
std::vector<float> GenerateGaussianDistribution(Random& random, int count, double mu = 0, double sigma = 1);

double NextTriangular(Random& random, double min, double max, double mode);

template <typename Items>
void Shuffle(Random& random, Items& items) {
    for (int index = 0; index < std::ssize(items); ++index) {
        std::swap(items[random.Range(0, index + 1)], items[index]);
    }
}

} // namespace Zemra::Zarar::Helpers::Extensions::RandomExtensions
