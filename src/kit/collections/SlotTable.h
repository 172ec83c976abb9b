#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace Kit {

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
    /// Most tables hold an entry or two, such as the index of an element's one group of states of two: a table of
    /// two slots takes one of them, of four two or three.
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

} // namespace Kit
