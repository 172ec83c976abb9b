/*
 * Draws random indices from one shared generator, seeded when its state is created. `count` must
 * be at least 1, since 0 - 1 wraps to the largest `size_t`.
 */
#include "foundation/extensions/CollectionExtensions.h"

#include "kit/time/DateTime.h"

#include <random>

namespace Zemra::Zarar::Helpers::Extensions::ListExtensions {
namespace {

struct ShuffleState {
    std::mt19937_64 Randomize{static_cast<std::uint64_t>(DateTime::UtcNow().GetTicks())};
};

} // namespace

std::size_t DrawIndex(std::size_t count) {
    return std::uniform_int_distribution<std::size_t>{0, count - 1}(Global<ShuffleState>().Randomize);
}

} // namespace Zemra::Zarar::Helpers::Extensions::ListExtensions
