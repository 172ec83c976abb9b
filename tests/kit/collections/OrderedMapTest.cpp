/*
 * Compares an insertion-ordered map with a plain vector of pairs that undergoes the same changes.
 * The random test is a template over the key type, so one sequence of steps serves both colliding
 * keys and strings; KeyFor makes a key from a number and WalkOf turns keys back into numbers for
 * the comparison. Further tests cover copying, moving, repeated keys and the set built on the same
 * idea of order.
 */
#include "kit/collections/OrderedMap.h"

#include "support/Testing.h"

#include <random>

namespace {

/// Keys whose hashes meet in a few values, so that lookups must walk long runs of the index, also across its end.
struct CollidingKey {
    int Number = 0;
    bool operator==(const CollidingKey&) const = default;
};

} // namespace

template <>
struct std::hash<CollidingKey> {
    // The 60 numbers used below share the hashes 0, 1 and 2, twenty keys to each, so equality has
    // to tell them apart.
    std::size_t operator()(const CollidingKey& key) const { return static_cast<std::size_t>(key.Number % 3); }
};

namespace {

using Entries = std::vector<std::pair<int, int>>;

// Walks the map in its own order, so comparing the result checks order as well as content.
template <class K>
Entries WalkOf(const OrderedMap<K, int>& map) {
    Entries entries;
    for (const auto& [key, value] : map) {
        if constexpr (std::is_same_v<K, CollidingKey>) {
            entries.emplace_back(key.Number, value);
        } else {
            entries.emplace_back(std::stoi(key), value);
        }
    }
    return entries;
}

template <class K>
K KeyFor(int number) {
    if constexpr (std::is_same_v<K, CollidingKey>) {
        return CollidingKey{number};
    } else {
        return std::to_string(number);
    }
}

/// Random additions, removals and clearings, checked after each step against a plain list in order of insertion.
template <class K>
void FollowAPlainListThroughRandomChanges(unsigned seed) {
    // A fixed seed repeats the same steps on each run, so a reported step number can be reached
    // again.
    std::mt19937 random(seed);
    OrderedMap<K, int> map;
    Entries expected;
    const auto findExpected = [&](int number) {
        return std::ranges::find_if(expected, [number](const auto& entry) { return entry.first == number; });
    };
    for (int step = 0; step < 4000; ++step) {
        // With only 60 numbers, additions often meet a key already held and removals often find
        // one.
        const int number = static_cast<int>(random() % 60);
        const K key = KeyFor<K>(number);
        const unsigned action = random() % 100;
        if (action < 50) {
            const bool isNew = findExpected(number) == expected.end();
            // When the key is held, TryAdd must leave the old value alone; the expected list is
            // therefore changed only for a new key.
            EXPECT_EQ(map.TryAdd(key, step), isNew);
            if (isNew) {
                expected.emplace_back(number, step);
            }
        } else if (action < 60) {
            // Assigning to a held key replaces the value but keeps its place, while a new key goes
            // to the end. Negative values set these writes apart from those of TryAdd.
            map[key] = -step;
            if (const auto found = findExpected(number); found != expected.end()) {
                found->second = -step;
            } else {
                expected.emplace_back(number, -step);
            }
        } else if (action < 99) {
            const auto found = findExpected(number);
            EXPECT_EQ(map.Remove(key), found != expected.end());
            if (found != expected.end()) {
                // A key added again after this goes to the end, not back to its old place.
                expected.erase(found);
            }
        } else {
            // Reached by one action value in a hundred, 99, so the map has time to fill up between
            // clearings.
            map.Clear();
            expected.clear();
        }
        ASSERT_EQ(WalkOf(map), expected) << "at step " << step;
        // Asks for all 60 keys, so that a removed key still found is noticed as well as a held key
        // that is lost.
        for (int other = 0; other < 60; ++other) {
            const int* value = map.Find(KeyFor<K>(other));
            const auto found = findExpected(other);
            ASSERT_EQ(value != nullptr, found != expected.end()) << "key " << other << " at step " << step;
            if (value) {
                ASSERT_EQ(*value, found->second);
            }
        }
    }
}

TEST(OrderedMap, FindsEveryKeyThatItHoldsAndNoOtherThroughAdditionsAndRemovals) {
    FollowAPlainListThroughRandomChanges<CollidingKey>(1);
    FollowAPlainListThroughRandomChanges<CollidingKey>(2);
    FollowAPlainListThroughRandomChanges<std::string>(3);
}

TEST(OrderedMap, CopiesAndMovesKeepTheirKeysInOrder) {
    OrderedMap<std::string, int> map;
    for (int number = 0; number < 1000; ++number) {
        map.Add(std::to_string(number), number);
    }
    for (int number = 0; number < 1000; number += 2) {
        map.Remove(std::to_string(number));
    }
    // Copied after 500 of the 1000 keys were removed, so the copy must cope with the gaps and
    // still keep the order.
    const OrderedMap<std::string, int> copy = map;
    OrderedMap<std::string, int> moved = std::move(map);
    EXPECT_EQ(WalkOf(copy), WalkOf(moved));
    EXPECT_EQ(copy.GetCount(), 500);
    EXPECT_EQ(copy.At("999"), 999);
    EXPECT_EQ(moved.Find("998"), nullptr);
    // Add throws for a held key, where TryAdd just returns false.
    EXPECT_THROW(moved.Add("1", 0), ArgumentException);

    // The first "b" wins: it keeps both its place and the value 1, and the 3 is dropped.
    moved = OrderedMap<std::string, int>{{"b", 1}, {"a", 2}, {"b", 3}};
    EXPECT_EQ(moved.GetKeys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(moved.At("b"), 1);
}

TEST(OrderedSet, KeepsEachItemOnceInOrder) {
    OrderedSet<std::string> set{"c", "a", "c"};
    EXPECT_TRUE(set.Add("b"));
    EXPECT_FALSE(set.Add("a"));
    EXPECT_TRUE(set.Remove("c"));
    // Removed and added again, "c" moves from the front to the end.
    EXPECT_TRUE(set.Add("c"));
    EXPECT_EQ(set.ToVector(), (std::vector<std::string>{"a", "b", "c"}));
}

} // namespace
