/*
 * Runs random steps on thin handles and lists and, in parallel, on plain handles and vectors, then
 * requires both sides to agree. After each step the sizes, the order and the numbers of the items
 * are compared. Weak handles to all objects made show at intervals whether both sides keep the
 * same ones alive. This works only if each step does the same to both sides, with the same random
 * picks.
 */
#include "kit/collections/ThinRefList.h"

#include "support/Testing.h"

#include <random>

namespace {

class Item : public Object {
    PLAIN_OBJECT(Item, Object)

public:
    void Init(int number) { Number = number; }

    int Number = 0;
};

/// Two worlds that go through the same steps, one with thin handles and lists, one with plain handles and vectors: in
/// each, the objects made at one step are told apart by their number, and a weak handle tells whether each is alive.
struct Worlds {
    // Entries at the same index in the thin and plain vectors stand for the same step, so both
    // must be erased and overwritten together.
    std::vector<ThinRef<Item>> ThinHandles;
    std::vector<Ref<Item>> PlainHandles;
    std::array<ThinRefList<Item>, 3> ThinLists;
    std::array<std::vector<Ref<Item>>, 3> PlainLists;
    // Weak, so that watching the objects does not keep them alive.
    std::vector<std::pair<Weak<Item>, Weak<Item>>> Made;
};

std::vector<int> NumbersOf(const ThinRefList<Item>& list) {
    std::vector<int> numbers;
    for (const ThinRef<Item>& item : list) {
        numbers.push_back(item->Number);
    }
    return numbers;
}

std::vector<int> NumbersOf(const std::vector<Ref<Item>>& list) {
    std::vector<int> numbers;
    for (const Ref<Item>& item : list) {
        numbers.push_back(item->Number);
    }
    return numbers;
}

TEST(ThinRefList, HoldsWhatAPlainListOfOwnersHoldsAndKeepsAliveWhatItWouldHoweverItemsComeAndGo) {
    for (const unsigned seed : {1U, 2U, 3U, 4U}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        // Gives a number from 0 to count - 1. The count must not be 0, since the subtraction would
        // wrap; hence the checks for empty handles below.
        const auto below = [&](std::size_t count) {
            return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
        };
        Worlds worlds;
        for (int step = 0; step < 3000; ++step) {
            SCOPED_TRACE(step);
            const std::size_t list = below(3);
            switch (below(9)) {
            case 0:
            case 1: {
                // These two owners end with the case, leaving the object to the handles stored in
                // the worlds.
                const auto thin = Make<Item>(step);
                const auto plain = Make<Item>(step);
                worlds.Made.emplace_back(thin, plain);
                worlds.ThinHandles.emplace_back(thin);
                worlds.PlainHandles.emplace_back(plain);
                break;
            }
            case 2:
            case 3:
                // Lists grow past every size their blocks double through, and take an item once or again.
                if (!worlds.ThinHandles.empty()) {
                    const std::size_t handle = below(worlds.ThinHandles.size());
                    // Three times in four the item is added even if the list has it already, so
                    // duplicates occur; otherwise only if it is not there.
                    if (below(4) > 0 || !worlds.ThinLists[list].Contains(worlds.ThinHandles[handle].Get())) {
                        worlds.ThinLists[list].Add(*worlds.ThinHandles[handle]);
                        worlds.PlainLists[list].emplace_back(worlds.PlainHandles[handle]);
                    }
                }
                break;
            case 4:
                if (!worlds.ThinHandles.empty()) {
                    const std::size_t handle = below(worlds.ThinHandles.size());
                    // Dropping a handle need not end the object: a list or a copied handle may
                    // still hold it.
                    worlds.ThinHandles.erase(worlds.ThinHandles.begin() + static_cast<std::ptrdiff_t>(handle));
                    worlds.PlainHandles.erase(worlds.PlainHandles.begin() + static_cast<std::ptrdiff_t>(handle));
                }
                break;
            case 5:
                // Clears in one of six visits to this case, about one step in 54, so lists can
                // grow long in between.
                if (below(6) == 0) {
                    worlds.ThinLists[list].Clear();
                    worlds.PlainLists[list].clear();
                }
                break;
            case 6:
                // A list is never moved onto itself here.
                if (const std::size_t other = below(3); other != list) {
                    worlds.ThinLists[other] = std::move(worlds.ThinLists[list]);
                    worlds.PlainLists[other] = std::move(worlds.PlainLists[list]);
                    // The standard does not promise that a vector is empty after being moved from,
                    // so it is emptied explicitly. The comparison below then demands that the thin
                    // list is empty after its move.
                    worlds.PlainLists[list].clear();
                }
                break;
            case 7:
                if (!worlds.ThinHandles.empty()) {
                    // Handles copied over others and moved out.
                    const std::size_t from = below(worlds.ThinHandles.size());
                    const std::size_t to = below(worlds.ThinHandles.size());
                    // Both picks may be the same index, in which case the handle is assigned to
                    // itself and must keep its object.
                    worlds.ThinHandles[to] = worlds.ThinHandles[from];
                    worlds.PlainHandles[to] = worlds.PlainHandles[from];
                    ThinRef<Item> taken = std::move(worlds.ThinHandles.back());
                    Ref<Item> plainTaken = std::move(worlds.PlainHandles.back());
                    // The handle goes back into the place it was moved out of, so the object must
                    // survive the round trip.
                    worlds.ThinHandles.back() = std::move(taken);
                    worlds.PlainHandles.back() = std::move(plainTaken);
                }
                break;
            case 8:
                FreeUnreferencedObjects();
                break;
            }
            for (std::size_t index = 0; index < 3; ++index) {
                ASSERT_EQ(worlds.ThinLists[index].size(), worlds.PlainLists[index].size());
                ASSERT_EQ(NumbersOf(worlds.ThinLists[index]), NumbersOf(worlds.PlainLists[index]));
            }
            for (std::size_t index = 0; index < worlds.ThinHandles.size(); ++index) {
                ASSERT_EQ(worlds.ThinHandles[index]->Number, worlds.PlainHandles[index]->Number);
            }
            if (step % 20 == 0) {
                // Collects first, so that objects merely waiting to be freed don't count as alive
                // on either side.
                FreeUnreferencedObjects();
                for (const auto& [thin, plain] : worlds.Made) {
                    ASSERT_EQ(static_cast<bool>(thin), static_cast<bool>(plain));
                }
            }
        }
    }
    // The worlds of the last seed are gone by now, so what they held can be freed before the next
    // test.
    FreeUnreferencedObjects();
}

} // namespace
