/*
 * Finds entries through slots that hold a position in the entry vector and the hash of the key. A
 * removed entry is blanked in place, so the positions in the other slots stay right, and the gaps
 * are closed together once they make up more than half of a list. Closing them moves entries and
 * rebuilds the slots, so no slot or entry taken before it may be used after it.
 */
#include "core/scopes/IdTable.h"

#include <functional>

namespace Zemra::Zarar::Core {
namespace {

/// Lists longer than this grow by a quarter, where a vector would double: a scope of a large lab would otherwise
/// keep up to as much room again as it holds.
constexpr std::size_t ShortList = 32;

} // namespace

std::uint32_t IdTable::HashOf(std::string_view key) {
    // Mixed, since the slot is taken from the low bits.
    std::uint64_t hash = std::hash<std::string_view>{}(key);
    // Multiplying carries bits upwards only, so the high bits are folded down before and after it.
    hash = (hash ^ (hash >> 32)) * 0x9E3779B97F4A7C15;
    return static_cast<std::uint32_t>(hash ^ (hash >> 29));
}

// The hashes are compared first, so a text is read only where they agree.
auto IdTable::Holding(std::string_view key, std::uint32_t hash) const {
    return [this, key, hash](const Slot& slot) { return slot.KeyHash == hash && *_entries[slot.Position].Key == key; };
}

const IdTable::Entry* IdTable::Find(std::string_view key) const {
    const std::uint32_t hash = HashOf(key);
    const Slot* slot = _slots.Find(hash, Holding(key, hash));
    return slot ? &_entries[slot->Position] : nullptr;
}

const IdTable::Entry* IdTable::AddUnlessHeld(const Value& key, DependencyObject& object) {
    OptionalText text = key.As<OptionalText>();
    const std::uint32_t hash = HashOf(*text);
    const auto [slot, isHeld] = _slots.FindOrClaim(hash, Holding(*text, hash));
    if (isHeld) {
        Entry& held = _entries[slot->Position];
        if (held.Item) {
            return &held;
        }
        // What was freed leaves its place.
        held = {};
        ++_removed;
        if (IsDueForCompacting()) {
            Compact();
            // Compact cleared the slots, so the one found above is no longer valid and another is
            // claimed.
            Append(std::move(text), hash, object, _slots.Claim(hash));
            return nullptr;
        }
    }
    Append(std::move(text), hash, object, *slot);
    return nullptr;
}

void IdTable::Append(OptionalText key, std::uint32_t hash, DependencyObject& object, Slot& slot) {
    // A full list of 64 gets room for 80.
    if (_entries.size() == _entries.capacity() && _entries.size() > ShortList) {
        _entries.reserve(_entries.size() + _entries.size() / 4);
    }
    _entries.push_back({std::move(key), object});
    slot = {static_cast<std::uint32_t>(_entries.size() - 1), hash};
}

bool IdTable::Remove(std::string_view key) {
    const std::uint32_t hash = HashOf(key);
    Slot* slot = _slots.Find(hash, Holding(key, hash));
    if (!slot) {
        return false;
    }
    _entries[slot->Position] = {};
    ++_removed;
    _slots.Erase(*slot);
    if (IsDueForCompacting()) {
        Compact();
    }
    return true;
}

bool IdTable::IsDueForCompacting() const {
    // With 33 removed, a list of 65 is due, as 66 > 65, and one of 66 is not.
    return _removed > ShortList && _removed * 2 > _entries.size();
}

void IdTable::Compact() {
    std::erase_if(_entries, [](const Entry& entry) { return !entry.Key; });
    _entries.shrink_to_fit();
    _removed = 0;
    _slots.Clear();
    for (std::size_t position = 0; position < _entries.size(); ++position) {
        const std::uint32_t hash = HashOf(*_entries[position].Key);
        _slots.Claim(hash) = {static_cast<std::uint32_t>(position), hash};
    }
}

} // namespace Zemra::Zarar::Core
