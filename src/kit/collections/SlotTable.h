#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace Kit {

/// An open-addressed table whose slots hold the entries themselves, so that finding one reads a line or two and
/// adding or removing one allocates nothing. A slot is free when its `IsFree()`; `Hash()` gives its home.
///
/// The entries of a run of taken slots lie in the order of their homes, so that a search for an entry that is not
/// there stops where the run passes its home, and each entry lies close to its own. That lets a large table fill up
/// to seven eighths before it doubles, where a table whose runs were in no order kept a quarter free; it holds between
/// 1.14 and 2.29 slots for each entry.
template <class Slot>
class SlotTable {
public:
    template <class Matches>
    const Slot* Find(std::size_t hash, Matches matches) const {
        if (_slots.empty()) {
            return nullptr;
        }
        const std::size_t home = hash & Mask();
        for (std::size_t slot = home, distance = 0; !_slots[slot].IsFree(); slot = (slot + 1) & Mask(), ++distance) {
            if (matches(_slots[slot])) {
                return &_slots[slot];
            }
            // Past this the run holds entries whose homes lie beyond the entry's.
            if (DistanceOf(slot) < distance) {
                return nullptr;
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
        if (IsFullFor(_count + 1)) {
            Grow();
        }
        ++_count;
        return _slots[MakeRoomFor(hash)];
    }

    /// The slot that `matches`, and true; or else, as `Claim` gives it, a free slot for an entry of that hash, and
    /// false. The search for the entry ends where the new one belongs, so that adding a key that the table must not
    /// hold yet walks its run once.
    template <class Matches>
    std::pair<Slot*, bool> FindOrClaim(std::size_t hash, Matches matches) {
        if (_slots.empty() || IsFullFor(_count + 1)) {
            if (Slot* held = Find(hash, matches)) {
                return {held, true};
            }
            return {&Claim(hash), false};
        }
        std::size_t place = hash & Mask();
        for (std::size_t distance = 0; !_slots[place].IsFree() && DistanceOf(place) >= distance; ++distance) {
            if (matches(_slots[place])) {
                return {&_slots[place], true};
            }
            place = (place + 1) & Mask();
        }
        ++_count;
        return {&_slots[ShiftFrom(place)], false};
    }

    /// Moves each later entry of the run that lies away from its home one slot back.
    void Erase(Slot& erased) {
        --_count;
        auto freed = static_cast<std::size_t>(&erased - _slots.data());
        for (std::size_t slot = (freed + 1) & Mask(); !_slots[slot].IsFree() && DistanceOf(slot) != 0;
             slot = (slot + 1) & Mask()) {
            _slots[freed] = std::move(_slots[slot]);
            freed = slot;
        }
        _slots[freed] = Slot{};
    }

    void Clear() {
        _slots = {};
        _count = 0;
    }

    /// For tests of the growth: the slots that the table holds now.
    std::size_t GetCapacity() const { return _slots.size(); }

private:
    /// Most tables hold an entry or two, such as the index of an element's one group of states of two: a table of
    /// two slots takes one of them, of four two or three.
    static constexpr std::size_t FewestSlots = 2;
    /// Up to this many slots a table keeps a quarter free, since an eighth of it is hardly a slot.
    static constexpr std::size_t SmallSlots = 64;

    std::size_t Mask() const { return _slots.size() - 1; }

    bool IsFullFor(std::size_t count) const {
        const std::size_t size = _slots.size();
        return size <= SmallSlots ? count * 4 > size * 3 : count * 8 > size * 7;
    }

    /// How far the entry in the slot lies from its home.
    std::size_t DistanceOf(std::size_t slot) const { return (slot - (_slots[slot].Hash() & Mask())) & Mask(); }

    /// Frees the slot where an entry of that hash belongs, after the entries of its run whose homes come no later, by
    /// moving those whose homes come later one slot on, and gives it.
    std::size_t MakeRoomFor(std::size_t hash) {
        std::size_t place = hash & Mask();
        for (std::size_t distance = 0; !_slots[place].IsFree() && DistanceOf(place) >= distance; ++distance) {
            place = (place + 1) & Mask();
        }
        return ShiftFrom(place);
    }

    /// Frees the slot at `place`, where a run may go on, by moving the rest of the run one slot on, and gives it.
    std::size_t ShiftFrom(std::size_t place) {
        if (_slots[place].IsFree()) {
            return place;
        }
        std::size_t end = place;
        while (!_slots[end].IsFree()) {
            end = (end + 1) & Mask();
        }
        for (; end != place; end = (end - 1) & Mask()) {
            _slots[end] = std::move(_slots[(end - 1) & Mask()]);
        }
        _slots[place] = Slot{};
        return place;
    }

    void Grow() {
        std::vector<Slot> old(std::max(FewestSlots, _slots.size() * 2));
        old.swap(_slots);
        for (Slot& slot : old) {
            if (!slot.IsFree()) {
                _slots[MakeRoomFor(slot.Hash())] = std::move(slot);
            }
        }
    }

    std::vector<Slot> _slots;
    std::size_t _count = 0;
};

} // namespace Kit
