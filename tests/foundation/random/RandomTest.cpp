/*
 * Pins the random generator to exact values, so that anything derived from a stored seed stays
 * reproducible. The tests pick seeds whose next state is an edge case and then check ranges,
 * Gaussian values, shuffling and the seeds handed out by RandomFactory.
 */
#include "foundation/random/Random.h"

#include "foundation/random/RandomExtensions.h"
#include "foundation/random/RandomFactory.h"
#include "kit/Kit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace Zemra::Zarar::Helpers {
namespace {

using namespace Extensions::RandomExtensions;

/// The seeds whose next states are 0 and -2^31.
constexpr int SeedBeforeZero = 649090867;
constexpr int SeedBeforeMinimum = -1498392781;

// The values fit state * 134775813 + 1 in wrapping 32-bit arithmetic, starting from 0: that gives
// 1, then 134775814, then -596792289.
TEST(Random, FollowsTheRecordedSequence) {
    Random random;
    EXPECT_EQ(random.Next(), 1);
    EXPECT_EQ(random.Next(), 134775814);
    EXPECT_EQ(random.Next(), -596792289);
}

TEST(Random, TakesRangesFromTheMagnitudeOfTheState) {
    // The next state is -596792289; its magnitude modulo the span of 1000 is 289, and adding the
    // lower end gives 299.
    EXPECT_EQ(Random{134775814}.Range(10, 1010), 299);
    // The magnitude of -2^31 does not fit in an int, so it must be taken in a wider type:
    // 2147483648 modulo 1000 is 648.
    EXPECT_EQ(Random{SeedBeforeMinimum}.Range(0, 1000), 648);
    EXPECT_THROW(Random{}.Range(3, 3), DivideByZeroException);
}

TEST(Random, AGaussianStaysFiniteAndTakesTwoDraws) {
    Random random{SeedBeforeZero};
    EXPECT_TRUE(std::isfinite(NextGaussian(random)));
    // The two draws were the states 0 and 1, so the third follows.
    EXPECT_EQ(random.Next(), 134775814);
}

TEST(Random, GaussianWeightsSumToOneWhateverTheParameters) {
    Random first{5};
    Random second{5};
    const auto weights = GenerateGaussianDistribution(first, 4, 0, 1);
    EXPECT_FLOAT_EQ(std::accumulate(weights.begin(), weights.end(), 0.f), 1);
    // The same seed gives equal weights for 0 and 1 as for 9 and 3.
    EXPECT_EQ(GenerateGaussianDistribution(second, 4, 9, 3), weights);
    EXPECT_TRUE(GenerateGaussianDistribution(first, -1).empty());
}

TEST(Random, ShuffleDrawsOnceForEachItem) {
    Random random;
    std::vector items{1, 2, 3};
    Shuffle(random, items);
    EXPECT_EQ(items, (std::vector{3, 1, 2}));
}

TEST(RandomFactory, CountsSeedsForEachSaltAcrossGlobalSeeds) {
    RandomFactory::SetGlobalSeed(7);
    const int first = RandomFactory::MakeNewSeed("FlatContainer");
    // Setting the global seed again does not restart the counter of a salt, so the second seed
    // differs.
    RandomFactory::SetGlobalSeed(7);
    EXPECT_NE(RandomFactory::MakeNewSeed("FlatContainer"), first);
    EXPECT_EQ(RandomFactory::GetAndIncrement("other"), 0);
    EXPECT_EQ(RandomFactory::GetRandomizer().Next(), Random{7}.Next());
}

} // namespace
} // namespace Zemra::Zarar::Helpers
