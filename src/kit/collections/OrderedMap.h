#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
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
///
/// The index is one open-addressed block of (hash, position) pairs rather than a node for each key: tables of a
/// hundred thousand ids are common, and a lookup then meets one or two cache misses in place of four or five.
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
        _slots.swap(other._slots);
        return *this;
    }

    int GetCount() const { return static_cast<int>(_entries.size()); }
    bool IsEmpty() const { return _entries.empty(); }
    bool Contains(const Key& key) const { return FindSlot(key, HashOf(key)) != NoSlot; }

    bool Remove(const Key& key) {
        const std::size_t slot = FindSlot(key, HashOf(key));
        if (slot == NoSlot) {
            return false;
        }
        const auto entry = _slots[slot].Position;
        EraseSlot(slot);
        _entries.erase(entry);
        return true;
    }

    void Clear() {
        _slots.clear();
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

    /// Never 0, which marks a free slot.
    static std::size_t HashOf(const Key& key) {
        // Mixed, since the standard hash of a number or a pointer is the value itself, and the slot is taken
        // from the low bits.
        std::uint64_t hash = std::hash<Key>{}(key);
        hash = (hash ^ (hash >> 32)) * 0x9E3779B97F4A7C15;
        hash ^= hash >> 29;
        return hash == 0 ? 1 : static_cast<std::size_t>(hash);
    }

    Entry* FindEntry(const Key& key, std::size_t hash) const {
        const std::size_t slot = FindSlot(key, hash);
        return slot == NoSlot ? nullptr : &*_slots[slot].Position;
    }
    Entry* FindEntry(const Key& key) const { return FindEntry(key, HashOf(key)); }

    /// The key must be new; `hash` is its HashOf.
    Entry& Append(Entry entry, std::size_t hash) {
        if ((_entries.size() + 1) * 4 > _slots.size() * 3) {
            Grow();
        }
        const auto position = _entries.insert(_entries.end(), std::move(entry));
        Place({hash, position});
        return *position;
    }
    Entry& Append(Entry entry) {
        const std::size_t hash = HashOf(KeyOf(entry));
        return Append(std::move(entry), hash);
    }

    std::list<Entry> _entries;

private:
    using EntryPosition = typename std::list<Entry>::iterator;

    struct Slot {
        std::size_t Hash = 0;
        EntryPosition Position{};
    };

    static constexpr std::size_t NoSlot = static_cast<std::size_t>(-1);
    static constexpr std::size_t FewestSlots = 4;

    std::size_t Mask() const { return _slots.size() - 1; }

    std::size_t FindSlot(const Key& key, std::size_t hash) const {
        if (_slots.empty()) {
            return NoSlot;
        }
        for (std::size_t slot = hash & Mask(); _slots[slot].Hash != 0; slot = (slot + 1) & Mask()) {
            if (_slots[slot].Hash == hash && KeyOf(*_slots[slot].Position) == key) {
                return slot;
            }
        }
        return NoSlot;
    }

    void Place(const Slot& placed) {
        std::size_t slot = placed.Hash & Mask();
        while (_slots[slot].Hash != 0) {
            slot = (slot + 1) & Mask();
        }
        _slots[slot] = placed;
    }

    void Grow() {
        std::vector<Slot> old(std::max(FewestSlots, _slots.size() * 2));
        old.swap(_slots);
        for (const Slot& slot : old) {
            if (slot.Hash != 0) {
                Place(slot);
            }
        }
    }

    /// Moves back each later slot of the run that would otherwise no longer be found from its home slot.
    void EraseSlot(std::size_t freed) {
        _slots[freed] = {};
        for (std::size_t slot = (freed + 1) & Mask(); _slots[slot].Hash != 0; slot = (slot + 1) & Mask()) {
            const std::size_t home = _slots[slot].Hash & Mask();
            const bool staysReachable = freed <= slot ? (freed < home && home <= slot) : (freed < home || home <= slot);
            if (!staysReachable) {
                _slots[freed] = _slots[slot];
                _slots[slot] = {};
                freed = slot;
            }
        }
    }

    template <class Range>
    void InsertAll(const Range& entries) {
        for (const Entry& entry : entries) {
            const std::size_t hash = HashOf(KeyOf(entry));
            if (!FindEntry(KeyOf(entry), hash)) {
                Append(entry, hash);
            }
        }
    }

    std::vector<Slot> _slots;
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
        const std::size_t hash = Table::HashOf(key);
        auto* entry = this->FindEntry(key, hash);
        return entry ? entry->second : this->Append({K(key), V()}, hash).second;
    }

    /// Leaves a key that is already there as it is.
    bool TryAdd(const Key& key, V value) {
        const std::size_t hash = Table::HashOf(key);
        if (this->FindEntry(key, hash)) {
            return false;
        }
        this->Append({K(key), std::move(value)}, hash);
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
        const std::size_t hash = Table::HashOf(item);
        if (this->FindEntry(item, hash)) {
            return false;
        }
        this->Append(K(item), hash);
        return true;
    }

    std::vector<K> ToVector() const { return {this->begin(), this->end()}; }
};

} // namespace Kit
