#include "kit/object/SideEvent.h"

#include <bit>
#include <cstdint>
#include <memory>

namespace Kit::Detail {

namespace {

/// An open table of lists by their event's address, probed in a line. It keeps between a quarter and three quarters
/// of its entries filled, so that a lab that goes gives its room back, and an entry that goes pulls the entries after
/// it back towards their homes, so that no entry is ever marked as gone.
class Table {
public:
    EventCore* Find(const void* event) {
        if (_count == 0) {
            return nullptr;
        }
        for (std::size_t at = Home(event);; at = Next(at)) {
            Entry& entry = _entries[at];
            if (entry.Event == event) {
                return &entry.List;
            }
            if (!entry.Event) {
                return nullptr;
            }
        }
    }

    EventCore& Made(const void* event) {
        if ((_count + 1) * 4 > _capacity * 3) {
            Resize(_capacity ? _capacity * 2 : SmallestCapacity);
        }
        std::size_t at = Home(event);
        while (_entries[at].Event && _entries[at].Event != event) {
            at = Next(at);
        }
        if (!_entries[at].Event) {
            // An empty entry holds an empty list.
            _entries[at].Event = event;
            ++_count;
        }
        return _entries[at].List;
    }

    EventCore Take(const void* event) {
        if (_count == 0) {
            return {};
        }
        std::size_t at = Home(event);
        while (_entries[at].Event != event) {
            if (!_entries[at].Event) {
                return {};
            }
            at = Next(at);
        }
        EventCore taken(std::move(_entries[at].List));
        Vacate(at);
        if (--_count * 4 < _capacity && _capacity > SmallestCapacity) {
            Resize(_capacity / 2);
        }
        return taken;
    }

    std::size_t GetCount() const { return _count; }

private:
    static constexpr std::size_t SmallestCapacity = 64;

    struct Entry {
        const void* Event = nullptr;
        EventCore List;
    };

    /// Fibonacci hashing: the events of one object lie a byte apart, and the multiplication spreads them.
    std::size_t Home(const void* event) const {
        constexpr std::uint64_t Golden = 0x9E3779B97F4A7C15;
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(event) * Golden) >> _shift);
    }
    std::size_t Next(std::size_t at) const { return (at + 1) & (_capacity - 1); }

    EventCore& Place(const void* event, EventCore list) {
        std::size_t at = Home(event);
        while (_entries[at].Event) {
            at = Next(at);
        }
        _entries[at].Event = event;
        _entries[at].List = std::move(list);
        return _entries[at].List;
    }

    /// Empties the entry at `hole`, and moves each later entry of the run that would be found no more across it back.
    void Vacate(std::size_t hole) {
        for (std::size_t at = Next(hole); _entries[at].Event; at = Next(at)) {
            const std::size_t home = Home(_entries[at].Event);
            // The entry may move where its home does not lie in the cyclic stretch after the hole up to it.
            if (((at - home) & (_capacity - 1)) >= ((at - hole) & (_capacity - 1))) {
                _entries[hole].Event = _entries[at].Event;
                _entries[hole].List = std::move(_entries[at].List);
                hole = at;
            }
        }
        _entries[hole].Event = nullptr;
        _entries[hole].List = EventCore();
    }

    void Resize(std::size_t capacity) {
        std::unique_ptr<Entry[]> old = std::exchange(_entries, std::make_unique<Entry[]>(capacity));
        const std::size_t oldCapacity = std::exchange(_capacity, capacity);
        _shift = 64 - std::countr_zero(capacity);
        for (std::size_t at = 0; at < oldCapacity; ++at) {
            if (old[at].Event) {
                Place(old[at].Event, std::move(old[at].List));
            }
        }
    }

    std::unique_ptr<Entry[]> _entries;
    std::size_t _capacity = 0;
    std::size_t _count = 0;
    int _shift = 64;
};

/// Never destroyed, so that an object that outlives the program's statics can still take its events out of it.
Table& TheTable() {
    static auto* const table = new Table();
    return *table;
}

} // namespace

EventCore* SideLists::Find(const void* event) {
    return TheTable().Find(event);
}

EventCore& SideLists::Made(const void* event) {
    return TheTable().Made(event);
}

EventCore SideLists::Take(const void* event) {
    return TheTable().Take(event);
}

std::size_t SideLists::GetCount() {
    return TheTable().GetCount();
}

} // namespace Kit::Detail
