/*
 * Keeps two ordered maps that mirror each other, so a lookup from either side reads just one of
 * them. Adding, removing and clearing change both maps, which keeps each pair present in both or
 * in neither.
 */
#pragma once

#include "kit/Kit.h"

#include <utility>
#include <vector>

namespace Zemra::Zarar::Core {

/// A one-to-one map that can be read from either side. Getting or removing a missing key throws
/// `KeyNotFoundException`.
template <typename TForward, typename TReverse>
class BidirectionalDictionary {
public:
    explicit BidirectionalDictionary(const std::vector<std::pair<TForward, TReverse>>& pairs = {}) {
        for (const auto& [forwardKey, reverseKey] : pairs) {
            Add(forwardKey, reverseKey);
        }
    }

    std::vector<TForward> GetForwardKeys() const { return _forwardDictionary.GetKeys(); }
    std::vector<TReverse> GetReverseKeys() const { return _reverseDictionary.GetKeys(); }

    void Add(const TForward& forwardKey, const TReverse& reverseKey) {
        // Both keys are checked before either map is written, so a duplicate leaves the maps as
        // they were. After `Add(1, "a")`, `Add(2, "a")` passes this check, throws at the next, and
        // 2 is stored nowhere.
        if (_forwardDictionary.Contains(forwardKey)) {
            throw ArgumentException("An item with the same key has already been added (forwardKey, {0}).", forwardKey);
        }
        if (_reverseDictionary.Contains(reverseKey)) {
            throw ArgumentException("An item with the same key has already been added (reverseKey, {0}).", reverseKey);
        }
        _forwardDictionary.Add(forwardKey, reverseKey);
        _reverseDictionary.Add(reverseKey, forwardKey);
    }

    // The key is taken by value because `RemoveReverse` passes a reference into the reverse map's
    // own entry. The first removal destroys that entry, and the second still needs the key.
    void RemoveForward(TForward forwardKey) {
        _reverseDictionary.Remove(GetValueForward(forwardKey));
        _forwardDictionary.Remove(forwardKey);
    }

    void RemoveReverse(const TReverse& reverseKey) { RemoveForward(GetValueReverse(reverseKey)); }

    const TReverse& GetValueForward(const TForward& key) const { return _forwardDictionary.At(key); }
    const TForward& GetValueReverse(const TReverse& key) const { return _reverseDictionary.At(key); }

    /// Null for a missing key.
    const TReverse* TryGetValueForward(const TForward& key) const { return _forwardDictionary.Find(key); }
    const TForward* TryGetValueReverse(const TReverse& key) const { return _reverseDictionary.Find(key); }

    void Clear() {
        _forwardDictionary.Clear();
        _reverseDictionary.Clear();
    }

private:
    OrderedMap<TForward, TReverse> _forwardDictionary;
    OrderedMap<TReverse, TForward> _reverseDictionary;
};

} // namespace Zemra::Zarar::Core
