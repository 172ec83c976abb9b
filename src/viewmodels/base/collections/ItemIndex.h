#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/properties/DependencyObject.h"

namespace Tirnel {

using Zemra::Zarar::DependencyObject;

namespace Detail {

/// An open-addressed table whose slots hold the entries themselves, so that finding one reads a line or two and
/// adding or removing one allocates nothing. A slot is free when its `IsFree()`; `Hash()` gives its home.
template <class Slot>
class SlotTable {
public:
    template <class Matches>
    const Slot* Find(std::size_t hash, Matches matches) const {
        if (_slots.empty()) {
            return nullptr;
        }
        for (std::size_t slot = hash & Mask(); !_slots[slot].IsFree(); slot = (slot + 1) & Mask()) {
            if (matches(_slots[slot])) {
                return &_slots[slot];
            }
        }
        return nullptr;
    }
    template <class Matches>
    Slot* Find(std::size_t hash, Matches matches) {
        return const_cast<Slot*>(std::as_const(*this).Find(hash, matches));
    }

    /// The free slot where an entry of that hash goes; the caller fills it at once. Slots found before are moved.
    Slot& Claim(std::size_t hash) {
        if ((_count + 1) * 4 > _slots.size() * 3) {
            Grow();
        }
        ++_count;
        return _slots[FreeSlotFrom(hash)];
    }

    /// Moves back each later slot of the run that would otherwise no longer be found from its home.
    void Erase(Slot& erased) {
        --_count;
        auto freed = static_cast<std::size_t>(&erased - _slots.data());
        _slots[freed] = Slot{};
        for (std::size_t slot = (freed + 1) & Mask(); !_slots[slot].IsFree(); slot = (slot + 1) & Mask()) {
            const std::size_t home = _slots[slot].Hash() & Mask();
            const bool staysReachable = freed <= slot ? (freed < home && home <= slot) : (freed < home || home <= slot);
            if (!staysReachable) {
                _slots[freed] = std::move(_slots[slot]);
                _slots[slot] = Slot{};
                freed = slot;
            }
        }
    }

    void Clear() {
        _slots = {};
        _count = 0;
    }

private:
    /// Most collections hold an item or two, such as an element's one group of states of two: a table of two slots
    /// takes one of them, of four two or three.
    static constexpr std::size_t FewestSlots = 2;

    std::size_t Mask() const { return _slots.size() - 1; }

    std::size_t FreeSlotFrom(std::size_t hash) const {
        std::size_t slot = hash & Mask();
        while (!_slots[slot].IsFree()) {
            slot = (slot + 1) & Mask();
        }
        return slot;
    }

    void Grow() {
        std::vector<Slot> old(std::max(FewestSlots, _slots.size() * 2));
        old.swap(_slots);
        for (Slot& slot : old) {
            if (!slot.IsFree()) {
                _slots[FreeSlotFrom(slot.Hash())] = std::move(slot);
            }
        }
    }

    std::vector<Slot> _slots;
    std::size_t _count = 0;
};

} // namespace Detail

/// What a collection knows of its items apart from their order: how often each object occurs, the first item that
/// came in with each id, and the ids that two different items brought. An item is named under the id it had when
/// it came in; the index does not follow a renaming.
///
/// The tables that a lookup lands in at random are kept small (16 bytes a slot); the ids' texts lie apart, in the
/// order in which they came, and are read only where a hash matches. Each shares its text with the item's id.
class ItemIndex {
public:
    /// Counts one more occurrence. The first names the item under its id, unless another item holds that id.
    void Add(DependencyObject& item);
    /// Counts one occurrence less; the last also lets go of the name that the item holds.
    void Remove(const DependencyObject& item);
    int CountOf(const DependencyObject* item) const;
    /// The item named so, whether or not another brought the same id.
    DependencyObject* Find(std::string_view id) const;
    bool IsDuplicated(const std::string& id) const { return !_duplicatedIds.empty() && _duplicatedIds.contains(id); }
    /// Forgets every item; the ids found duplicated stay so.
    void ForgetItems();

private:
    struct Occurrence {
        const DependencyObject* Item = nullptr;
        std::uint32_t Count : 31 = 0;
        /// Whether the item holds a name, whose hash is `IdHash`.
        std::uint32_t IsNamed : 1 = 0;
        std::uint32_t IdHash = 0;

        bool IsFree() const { return Item == nullptr; }
        std::size_t Hash() const;
    };

    struct Name {
        DependencyObject* Item = nullptr;
        std::uint32_t IdHash = 0;
        /// Where the id's text lies in `_texts`.
        std::uint32_t Text = 0;

        bool IsFree() const { return Item == nullptr; }
        std::size_t Hash() const { return IdHash; }
    };

    std::uint32_t KeepText(Value text);

    Detail::SlotTable<Occurrence> _occurrences;
    Detail::SlotTable<Name> _names;
    std::vector<Value> _texts;
    std::vector<std::uint32_t> _freeTexts;
    std::unordered_set<std::string> _duplicatedIds;
};

} // namespace Tirnel
