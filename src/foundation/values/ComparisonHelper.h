#pragma once

#include "kit/Kit.h"

#include <algorithm>

namespace Zemra::Zarar::Helpers::ComparisonHelper {

/// Converts both values to the declared type first. Objects, lists included, are equal only when they
/// are the same one; NaN equals NaN.
bool CompareBoxedValues(const Type& type, const Value& object1, const Value& object2);

/// Whether two maps, either of which may be absent, hold the same pairs in any order.
template <typename Key, typename Item, typename Equality = std::equal_to<>>
bool CompareDictionaries(const OrderedMap<Key, Item>* first, const OrderedMap<Key, Item>* second,
                         Equality areEqual = {}) {
    if (!first || !second) {
        return first == second;
    }
    return first->GetCount() == second->GetCount() && std::ranges::all_of(*first, [&](const auto& pair) {
               const Item* other = second->Find(pair.first);
               return other && areEqual(pair.second, *other);
           });
}

} // namespace Zemra::Zarar::Helpers::ComparisonHelper
