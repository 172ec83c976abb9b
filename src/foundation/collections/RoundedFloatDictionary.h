#pragma once

#include "kit/Kit.h"
#include "kit/text/Number.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Zemra::Zarar::Helpers {

/// A map in which floats that round to the same decimal places are one key. It is walked in order of
/// insertion, as pairs of the rounded key and an `Entry`.
template <typename TValue>
class RoundedFloatDictionary {
public:
    /// The key as it was passed, and the value.
    using Entry = std::pair<float, TValue>;

    explicit RoundedFloatDictionary(int decimalPoints) : _decimalPoints(decimalPoints) {}

    void Add(float key, TValue value) {
        if (!_entries.TryAdd(Round(key), {key, std::move(value)})) {
            throw ArgumentException(
                "ArgumentException: An element with the same key ({0}) already exists in the dictionary.", key);
        }
    }

    bool ContainsKey(float key) const { return _entries.Contains(Round(key)); }

    /// Throws `KeyNotFoundException`.
    Entry& At(float key) { return _entries.At(Round(key)); }
    const Entry& At(float key) const { return _entries.At(Round(key)); }
    void Set(float key, Entry entry) { _entries[Round(key)] = std::move(entry); }

    RoundedFloatDictionary SortAscendingByKey() const {
        auto keys = _entries.GetKeys();
        std::ranges::sort(keys);
        RoundedFloatDictionary sorted{_decimalPoints};
        for (const int key : keys) {
            sorted._entries.Add(key, _entries.At(key));
        }
        return sorted;
    }

    int GetCount() const { return _entries.GetCount(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

private:
    int Round(float key) const { return Number::RoundToInt(std::pow(10.0, _decimalPoints) * key); }

    int _decimalPoints;
    OrderedMap<int, Entry> _entries;
};

} // namespace Zemra::Zarar::Helpers
