/*
 * Checks that pools hand returned things out again, cleared in the case of lists, and newest first
 * in the case of objects.
 */
#include "kit/collections/Pools.h"

#include "support/Testing.h"

namespace {

TEST(Pools, ReuseClearedCollectionsUpToTheirCapacity) {
    ThreadSafeListPool<int> pool(1);
    auto first = pool.GetAndCopyInto({1, 2});
    auto second = pool.Get();
    // The address is noted now because the owner is moved into the pool below.
    const std::vector<int>* kept = first.get();
    EXPECT_THAT(*first, testing::ElementsAre(1, 2));

    pool.Return(std::move(first));
    // The single place is taken, so this list is not kept.
    pool.Return(std::move(second));
    EXPECT_EQ(pool.GetPooledItemsCount(), 1);
    const auto again = pool.Get();
    EXPECT_EQ(again.get(), kept);
    EXPECT_TRUE(again->empty());
    EXPECT_THROW(ThreadSafeListPool<int>(0), ArgumentException);
}

TEST(Pools, HandOutTheObjectReturnedLast) {
    ObjectPool<Object> pool;
    const auto first = pool.Get();
    const auto second = pool.Get();
    pool.Return(*first);
    pool.Return(*second);
    EXPECT_TRUE(pool.Get() == second);
}

} // namespace
