#include "core/scopes/IdTable.h"

#include <functional>

namespace Zemra::Zarar::Core {
namespace {

constexpr std::size_t FewestSlots = 8;
/// Lists longer than this grow by a quarter, where a vector would double: a scope of a large lab would otherwise
/// keep up to as much room again as it holds.
constexpr std::size_t ShortList = 32;

} // namespace

std::uint32_t IdTable::HashOf(std::string_view key) {
    // Mixed, since the slot is taken from the low bits.
    std::uint64_t hash = std::hash<std::string_view>{}(key);
    hash = (hash ^ (hash >> 32)) * 0x9E3779B97F4A7C15;
    return static_cast<std::uint32_t>(hash ^ (hash >> 29));
}

std::size_t IdTable::FindSlot(std::string_view key, std::uint32_t hash) const {
    if (_slots.empty()) {
        return 0;
    }
    for (std::size_t slot = hash & Mask(); !_slots[slot].IsFree(); slot = (slot + 1) & Mask()) {
        if (_slots[slot].Hash == hash && _entries[_slots[slot].Position].Key.GetText() == key) {
            return slot;
        }
    }
    return _slots.size();
}

const IdTable::Entry* IdTable::Find(std::string_view key) const {
    const std::size_t slot = FindSlot(key, HashOf(key));
    return slot < _slots.size() ? &_entries[_slots[slot].Position] : nullptr;
}

void IdTable::Add(Value key, DependencyObject& object) {
    const std::uint32_t hash = HashOf(key.GetText());
    const std::size_t count = _entries.size() - _removed + 1;
    if (count * 4 > _slots.size() * 3) {
        Rebuild(count);
    }
    if (_entries.size() == _entries.capacity() && _entries.size() > ShortList) {
        _entries.reserve(_entries.size() + _entries.size() / 4);
    }
    _entries.push_back({std::move(key), object});
    Place({hash, static_cast<std::uint32_t>(_entries.size() - 1)});
}

bool IdTable::Remove(std::string_view key) {
    const std::size_t slot = FindSlot(key, HashOf(key));
    if (slot >= _slots.size()) {
        return false;
    }
    _entries[_slots[slot].Position] = {};
    ++_removed;
    EraseSlot(slot);
    if (_removed > ShortList && _removed * 2 > _entries.size()) {
        Compact();
    }
    return true;
}

void IdTable::Place(Slot placed) {
    std::size_t slot = placed.Hash & Mask();
    while (!_slots[slot].IsFree()) {
        slot = (slot + 1) & Mask();
    }
    _slots[slot] = placed;
}

/// Moves back each later slot of the run that would otherwise no longer be found from its home.
void IdTable::EraseSlot(std::size_t freed) {
    _slots[freed] = {};
    for (std::size_t slot = (freed + 1) & Mask(); !_slots[slot].IsFree(); slot = (slot + 1) & Mask()) {
        const std::size_t home = _slots[slot].Hash & Mask();
        const bool staysReachable = freed <= slot ? (freed < home && home <= slot) : (freed < home || home <= slot);
        if (!staysReachable) {
            _slots[freed] = _slots[slot];
            _slots[slot] = {};
            freed = slot;
        }
    }
}

void IdTable::Rebuild(std::size_t count) {
    std::size_t size = FewestSlots;
    while (count * 4 > size * 3) {
        size *= 2;
    }
    _slots.assign(size, Slot{});
    for (std::size_t position = 0; position < _entries.size(); ++position) {
        if (const Value& key = _entries[position].Key; !key.IsNull()) {
            Place({HashOf(key.GetText()), static_cast<std::uint32_t>(position)});
        }
    }
}

void IdTable::Compact() {
    std::erase_if(_entries, [](const Entry& entry) { return entry.Key.IsNull(); });
    _entries.shrink_to_fit();
    _removed = 0;
    Rebuild(_entries.size());
}

} // namespace Zemra::Zarar::Core
