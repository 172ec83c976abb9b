#pragma once

#include <initializer_list>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kit/Exception.h"

namespace Kit {

namespace Detail {

/// Texts are looked up by view, so that a lookup copies nothing.
template <class K>
using KeyView = std::conditional_t<std::is_same_v<K, std::string>, std::string_view, K>;

/// Entries in order of insertion with an index by key. An entry stays where it is until it is removed.
template <class K, class Entry>
class OrderedTable {
public:
    using Key = KeyView<K>;

    OrderedTable() = default;
    OrderedTable(std::initializer_list<Entry> entries) { InsertAll(entries); }
    OrderedTable(const OrderedTable& other) { InsertAll(other._entries); }
    OrderedTable(OrderedTable&&) = default;
    OrderedTable& operator=(OrderedTable other) {
        _entries.swap(other._entries);
        _index.swap(other._index);
        return *this;
    }

    int GetCount() const { return static_cast<int>(_entries.size()); }
    bool IsEmpty() const { return _entries.empty(); }
    bool Contains(const Key& key) const { return _index.contains(key); }

    bool Remove(const Key& key) {
        const auto found = _index.find(key);
        if (found == _index.end()) {
            return false;
        }
        const auto entry = found->second;
        _index.erase(found);
        _entries.erase(entry);
        return true;
    }

    void Clear() {
        _index.clear();
        _entries.clear();
    }

    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

protected:
    static const K& KeyOf(const Entry& entry) {
        if constexpr (std::is_same_v<Entry, K>) {
            return entry;
        } else {
            return entry.first;
        }
    }

    Entry* FindEntry(const Key& key) const {
        const auto found = _index.find(key);
        return found == _index.end() ? nullptr : &*found->second;
    }

    /// The key must be new.
    Entry& Append(Entry entry) {
        const auto position = _entries.insert(_entries.end(), std::move(entry));
        _index.emplace(KeyOf(*position), position);
        return *position;
    }

    std::list<Entry> _entries;

private:
    template <class Range>
    void InsertAll(const Range& entries) {
        for (const Entry& entry : entries) {
            if (!Contains(KeyOf(entry))) {
                Append(entry);
            }
        }
    }

    std::unordered_map<Key, typename std::list<Entry>::iterator> _index;
};

} // namespace Detail

/// A map that is walked in the order in which its keys were added.
template <class K, class V>
class OrderedMap : public Detail::OrderedTable<K, std::pair<const K, V>> {
    using Table = Detail::OrderedTable<K, std::pair<const K, V>>;

public:
    using Key = typename Table::Key;
    using Table::begin;
    using Table::end;
    using Table::Table;

    /// Null when the key is absent.
    V* Find(const Key& key) {
        auto* entry = this->FindEntry(key);
        return entry ? &entry->second : nullptr;
    }
    const V* Find(const Key& key) const { return const_cast<OrderedMap*>(this)->Find(key); }

    V GetOr(const Key& key, V fallback = V()) const {
        const V* value = Find(key);
        return value ? *value : fallback;
    }

    V& At(const Key& key) {
        V* value = Find(key);
        if (!value) {
            throw KeyNotFoundException("The given key was not present in the dictionary.");
        }
        return *value;
    }
    const V& At(const Key& key) const { return const_cast<OrderedMap*>(this)->At(key); }

    /// Adds a default value for a new key.
    V& operator[](const Key& key) {
        V* value = Find(key);
        return value ? *value : this->Append({K(key), V()}).second;
    }

    /// Leaves a key that is already there as it is.
    bool TryAdd(const Key& key, V value) {
        if (this->Contains(key)) {
            return false;
        }
        this->Append({K(key), std::move(value)});
        return true;
    }

    /// Refuses a key that is already there.
    void Add(const Key& key, V value) {
        if (!TryAdd(key, std::move(value))) {
            throw ArgumentException("An item with the same key has already been added.");
        }
    }

    std::vector<K> GetKeys() const {
        std::vector<K> keys;
        for (const auto& entry : *this) {
            keys.push_back(entry.first);
        }
        return keys;
    }

    std::vector<V> GetValues() const {
        std::vector<V> values;
        for (const auto& entry : *this) {
            values.push_back(entry.second);
        }
        return values;
    }

    auto begin() { return this->_entries.begin(); }
    auto end() { return this->_entries.end(); }
};

/// A set that is walked in the order in which its items were added.
template <class K>
class OrderedSet : public Detail::OrderedTable<K, K> {
    using Table = Detail::OrderedTable<K, K>;

public:
    using Table::Table;

    /// False when the item was already there.
    bool Add(const typename Table::Key& item) {
        if (this->Contains(item)) {
            return false;
        }
        this->Append(K(item));
        return true;
    }

    std::vector<K> ToVector() const { return {this->begin(), this->end()}; }
};

} // namespace Kit
