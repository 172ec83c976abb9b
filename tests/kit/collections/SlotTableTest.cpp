#include "kit/collections/SlotTable.h"

#include "support/Testing.h"

#include <functional>
#include <map>
#include <random>

namespace {

struct Entry {
    int Key = -1;
    std::uint32_t KeyHash = 0;
    int Value = 0;

    bool IsFree() const { return Key < 0; }
    std::size_t Hash() const { return KeyHash; }
};

std::uint32_t Spread(int key) {
    std::uint64_t hash = static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15;
    return static_cast<std::uint32_t>(hash ^ (hash >> 29));
}

/// Hashes of several shapes: well spread; meeting in a few homes, so that runs grow long and mix; all at the last
/// slots, so that every run goes on across the end; and at both ends.
struct HashShape {
    const char* Name;
    std::function<std::uint32_t(int)> Of;
    int MostKeys;
};

const std::vector<HashShape> Shapes{
    {"spread", Spread, 6000},
    {"in three homes", [](int key) { return Spread(key % 3); }, 300},
    {"in runs of eight", [](int key) { return Spread(key / 8); }, 3000},
    {"at the last slots", [](int key) { return UINT32_MAX - static_cast<std::uint32_t>(key % 5); }, 300},
    {"at both ends", [](int key) { return key % 2 == 0 ? 0U : UINT32_MAX; }, 300},
};

/// A run of a table test for each hash shape at each size, from a few keys to a few thousand, each with its own seed
/// from `firstSeed` on; `run` is given the shape, the number of keys and a pick of a number below a count.
void ForEachShapeAndSize(unsigned firstSeed,
                         const std::function<void(const HashShape&, int, const std::function<int(int)>&)>& run) {
    for (const HashShape& shape : Shapes) {
        unsigned seed = firstSeed;
        for (const int keyCount : {3, 12, 70, 600, 6000}) {
            const int keys = std::min(keyCount, shape.MostKeys);
            SCOPED_TRACE(Format("{0}, seed {1}, {2} keys", shape.Name, seed, keys));
            std::mt19937 random(seed++);
            run(shape, keys, [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); });
            if (testing::Test::HasFatalFailure()) {
                return;
            }
        }
    }
}

} // namespace

TEST(SlotTable, FindsWhatAPlainMapHoldsAtEverySizeItGrowsThroughHoweverEntriesComeAndGo) {
    ForEachShapeAndSize(1, [](const HashShape& shape, int keys, const std::function<int(int)>& pick) {
        Kit::SlotTable<Entry> table;
        std::map<int, int> expected;
        const auto find = [&](int key) {
            return table.Find(shape.Of(key), [&](const Entry& entry) { return entry.Key == key; });
        };
        const auto checkAll = [&](int step) {
            for (int other = 0; other < keys + 5; ++other) {
                const Entry* entry = find(other);
                const auto held = expected.find(other);
                ASSERT_EQ(entry != nullptr, held != expected.end()) << "step " << step << ": " << other;
                if (entry) {
                    ASSERT_EQ(entry->Value, held->second) << "step " << step << ": " << other;
                }
            }
        };
        // Filled up to every key, so that the table grows through each size on the way, then emptied for the
        // most part, and filled and emptied again at random.
        for (int step = 0; step < 10 * keys + 40; ++step) {
            const int key = step < keys ? step : pick(keys);
            const bool adding = step < keys || (step > 4 * keys && step < 7 * keys) ? pick(8) != 0 : pick(4) == 0;
            if (Entry* held = find(key)) {
                ASSERT_TRUE(expected.contains(key)) << "step " << step << ": " << key;
                if (adding) {
                    held->Value = step;
                    expected[key] = step;
                } else {
                    table.Erase(*held);
                    expected.erase(key);
                }
            } else {
                ASSERT_FALSE(expected.contains(key)) << "step " << step << ": " << key;
                if (adding) {
                    table.Claim(shape.Of(key)) = {key, shape.Of(key), step};
                    expected[key] = step;
                }
            }
            if (keys <= 70 || step % (keys / 7) == 0) {
                checkAll(step);
            }
        }
        checkAll(-1);
        table.Clear();
        EXPECT_EQ(find(0), nullptr);
    });
}

TEST(SlotTable, KeepsLittleRoomBeyondItsEntriesAtEverySize) {
    Kit::SlotTable<Entry> table;
    for (int count = 1; count <= 300'000; ++count) {
        table.Claim(Spread(count)) = {count, Spread(count), 0};
        const auto slots = static_cast<double>(table.GetCapacity());
        // A free slot ends every search; a large table doubles past seven eighths, so holds at most 16 / 7 slots for
        // each entry, a small one past three quarters.
        ASSERT_GT(slots, count) << count;
        if (count > 64) {
            ASSERT_LE(count * 8.0, slots * 7) << count;
            ASSERT_LE(slots, count * 16.0 / 7 + 2) << count;
        }
    }
}

/// A search that ends in a claim leaves the table as a search and then a claim would: the same entries found, the
/// same room, and whatever it matched given back untouched.
TEST(SlotTable, FindOrClaimIsASearchAndThenAClaimAtEverySizeItGrowsThrough) {
    ForEachShapeAndSize(11, [](const HashShape& shape, int keys, const std::function<int(int)>& pick) {
        Kit::SlotTable<Entry> searched;
        Kit::SlotTable<Entry> claimed;
        const auto matching = [](int key) { return [key](const Entry& entry) { return entry.Key == key; }; };
        for (int step = 0; step < 8 * keys + 40; ++step) {
            const int key = step < keys ? step : pick(keys + 2);
            const bool adding = step < keys || pick(3) != 0;
            Entry* found = searched.Find(shape.Of(key), matching(key));
            if (adding) {
                const auto [slot, isHeld] = claimed.FindOrClaim(shape.Of(key), matching(key));
                ASSERT_EQ(isHeld, found != nullptr) << "step " << step << ": " << key;
                if (isHeld) {
                    ASSERT_EQ(slot->Key, key);
                    ASSERT_EQ(slot->Value, found->Value) << "step " << step << ": " << key;
                } else {
                    ASSERT_TRUE(slot->IsFree()) << "step " << step << ": " << key;
                    *slot = {key, shape.Of(key), step};
                    searched.Claim(shape.Of(key)) = {key, shape.Of(key), step};
                }
            } else if (found) {
                searched.Erase(*found);
                claimed.Erase(*claimed.Find(shape.Of(key), matching(key)));
            }
            ASSERT_EQ(claimed.GetCapacity(), searched.GetCapacity()) << "step " << step;
            if (keys <= 70 || step % (keys / 7) == 0) {
                for (int other = 0; other < keys + 2; ++other) {
                    const Entry* inSearched = searched.Find(shape.Of(other), matching(other));
                    const Entry* inClaimed = claimed.Find(shape.Of(other), matching(other));
                    ASSERT_EQ(inClaimed != nullptr, inSearched != nullptr) << "step " << step << ": " << other;
                    if (inClaimed) {
                        ASSERT_EQ(inClaimed->Value, inSearched->Value) << "step " << step << ": " << other;
                    }
                }
            }
        }
    });
}
