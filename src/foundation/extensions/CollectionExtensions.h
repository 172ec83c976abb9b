/*
 * Small templates for searching, copying, shuffling and merging collections, usable with any type
 * that offers the members they call. Most work on what the caller passes in by reference, while
 * `Shuffle` takes its list by value and leaves the caller's copy as it was. `DrawIndex` is the one
 * function defined elsewhere, which keeps the random generator out of this header.
 */
#pragma once

#include "kit/Kit.h"
#include "kit/text/Text.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <ranges>
#include <unordered_set>
#include <vector>

namespace Zemra::Zarar::Helpers::Extensions {

namespace EnumerableExtensions {

/// For lookups only: the result has no order.
template <typename Items, typename T = std::ranges::range_value_t<Items>, typename Hash = std::hash<T>,
          typename Equality = std::equal_to<T>>
auto ToHashSet(const Items& items, Hash hash = {}, Equality equality = {}) {
    // The bucket count of 0 is there just to reach the hash and equality parameters behind it. Of
    // items that compare equal, the first is kept.
    std::unordered_set<T, Hash, Equality> set{0, hash, equality};
    std::ranges::copy(items, std::inserter(set, set.end()));
    return set;
}

/// -1 when no item matches.
template <typename Items, typename Predicate>
int IndexOf(const Items& items, Predicate matches) {
    int index = 0;
    for (const auto& item : items) {
        if (matches(item)) {
            return index;
        }
        ++index;
    }
    return -1;
}

template <typename Collection, typename Items>
Ref<Collection> ToObservableCollection(const Items& items) {
    auto collection = Make<Collection>();
    for (const auto& item : items) {
        collection->Add(item);
    }
    return collection;
}

} // namespace EnumerableExtensions

namespace LINQExtensions {

/// A lazy view; the items must outlive it.
template <typename Items>
auto WhereNotNull(const Items& items) {
    return items | std::views::filter([](const auto& item) { return static_cast<bool>(item); });
}

} // namespace LINQExtensions

namespace ListExtensions {

/// An index below `count` from a generator that is seeded from the clock, so replays do not repeat it.
std::size_t DrawIndex(std::size_t count);

// Moves a randomly drawn item to the result until none is left: from a, b, c the draws 1, 1, 0
// give b, c, a. The loop condition keeps `DrawIndex` from being called with 0. Each erase shifts
// the items behind it, so the time grows with the square of the length.
template <typename T>
std::vector<T> Shuffle(std::vector<T> items) {
    std::vector<T> shuffled;
    while (!items.empty()) {
        const auto drawn = items.begin() + DrawIndex(items.size());
        shuffled.push_back(std::move(*drawn));
        items.erase(drawn);
    }
    return shuffled;
}

// Replaces the first match in its place and leaves later matches alone; without a match the item
// goes to the end. `T` is deduced from the list alone, so the item may be anything that converts
// to it.
template <typename T, typename Predicate>
void AddOrReplace(std::vector<T>& items, Predicate matches, std::type_identity_t<T> item) {
    if (const auto found = std::ranges::find_if(items, matches); found != items.end()) {
        *found = std::move(item);
    } else {
        items.push_back(std::move(item));
    }
}

/// None for an empty list.
template <typename Items>
std::optional<std::string> CombineToString(const Items& items, std::string_view separator) {
    if (items.begin() == items.end()) {
        return std::nullopt;
    }
    return Text::Join(separator, items, [](const auto& item) { return ToText(item); });
}

} // namespace ListExtensions

namespace DictionaryExtension {

template <typename Key, typename Item>
void SetValue(OrderedMap<Key, Item>& map, const std::type_identity_t<Key>& key, std::type_identity_t<Item> value) {
    map[key] = std::move(value);
}

// Merging a=2, b=3 into a=1 gives a=2, b=3 with the flag set and a=1, b=3 without it. `other` is
// not changed.
template <typename Key, typename Item>
void Combine(OrderedMap<Key, Item>& target, const OrderedMap<Key, Item>& other, bool isOverwriteWhenDuplicateFound) {
    for (const auto& [key, value] : other) {
        if (isOverwriteWhenDuplicateFound || !target.Contains(key)) {
            target[key] = value;
        }
    }
}

/// Nothing is stored when the factory throws.
template <typename Key, typename Item, typename Factory>
Item& GetOrAdd(OrderedMap<Key, Item>& map, const std::type_identity_t<Key>& key, Factory valueFactory) {
    if (!map.Contains(key)) {
        // The factory runs before anything is added, and only for a key that is absent.
        map.TryAdd(key, valueFactory(key));
    }
    return map.At(key);
}

} // namespace DictionaryExtension

} // namespace Zemra::Zarar::Helpers::Extensions
