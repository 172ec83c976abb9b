#pragma once

#include "foundation/collections/AbsentItem.h"

#include <ranges>

namespace Zemra::Zarar::Helpers {

/// A set that keeps an item until it has been removed as often as it was added.
template <class T>
class RefCountingHashSet {
public:
    RefCountingHashSet() = default;

    template <std::ranges::input_range Items>
    explicit RefCountingHashSet(const Items& inputElements) {
        for (const auto& item : inputElements) {
            Add(item);
        }
    }

    /// The number of distinct items.
    int GetCount() const { return _data.GetCount(); }
    bool IsReadOnly() const { return false; }

    void Add(const T& item) {
        ThrowIfAbsent(item, "item");
        ++_data[item];
    }

    /// Takes back one `Add`; false when the item is not in the set.
    bool Remove(const T& item) {
        if (!Contains(item)) {
            return false;
        }
        if (--_data[item] == 0) {
            _data.Remove(item);
        }
        return true;
    }

    bool Contains(const T& item) const {
        ThrowIfAbsent(item, "item");
        return _data.Contains(item);
    }

    void Clear() { _data.Clear(); }

    /// Every distinct item once.
    std::vector<T> GetItems() const {
        std::vector<T> items;
        for (const auto& [item, count] : _data) {
            items.push_back(item);
        }
        return items;
    }

private:
    OrderedMap<T, int> _data;
};

} // namespace Zemra::Zarar::Helpers
