#include "kit/object/Event.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace Kit::Detail {
namespace {

constexpr size_t NotFound = static_cast<size_t>(-1);
constexpr size_t LongestScannedList = 32;

bool IsLive(const DelegateCore& handler) {
    return static_cast<bool>(handler);
}

} // namespace

/// An open-addressed table of positions in one block, so that a long list's lookups stay near each other in
/// memory instead of chasing one allocated node per handler.
struct EventCore::PositionIndex {
    static constexpr uint32_t Empty = UINT32_MAX;
    static constexpr uint32_t Vacated = UINT32_MAX - 1;

    struct Entry {
        uint32_t Hash = 0;
        uint32_t Position = Empty;
    };

    // Half full at most: a long list that many objects join, such as one of an engine's, keeps an index of a few
    // bytes for each of them.
    explicit PositionIndex(const std::vector<DelegateCore>& items) {
        size_t capacity = 64;
        while (capacity < items.size() * 2) {
            capacity *= 2;
        }
        Entries.resize(capacity);
        for (size_t position = 0; position < items.size(); ++position) {
            if (items[position]) {
                Insert(items[position].GetHash(), position);
            }
        }
    }

    /// Tells whether the table has room for one more entry; a full one is built again from the list.
    bool HasRoom() const { return (Occupied + 1) * 2 <= Entries.size(); }

    void Insert(size_t hash, size_t position) {
        const size_t mask = Entries.size() - 1;
        for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            Entry& entry = Entries[slot];
            if (entry.Position == Empty || entry.Position == Vacated) {
                Occupied += entry.Position == Empty ? 1 : 0;
                entry = {static_cast<uint32_t>(hash), static_cast<uint32_t>(position)};
                return;
            }
        }
    }

    void Erase(size_t hash, size_t position) {
        const size_t mask = Entries.size() - 1;
        for (size_t slot = hash & mask; Entries[slot].Position != Empty; slot = (slot + 1) & mask) {
            if (Entries[slot].Position == position) {
                Entries[slot].Position = Vacated;
                return;
            }
        }
    }

    /// The first position of a handler equal to `handler`.
    size_t FindFirst(const std::vector<DelegateCore>& items, const DelegateCore& handler, size_t hash) const {
        const size_t mask = Entries.size() - 1;
        size_t first = NotFound;
        for (size_t slot = hash & mask; Entries[slot].Position != Empty; slot = (slot + 1) & mask) {
            const Entry& entry = Entries[slot];
            if (entry.Position != Vacated && entry.Hash == static_cast<uint32_t>(hash) && entry.Position < first &&
                items[entry.Position] == handler) {
                first = entry.Position;
            }
        }
        return first;
    }

    std::vector<Entry> Entries;
    size_t Occupied = 0;
};

bool DelegateCore::operator==(const DelegateCore& other) const {
    return _thunk == other._thunk && _target.GetIdentity() == other._target.GetIdentity() &&
           _closure == other._closure && std::memcmp(_method.Bytes, other._method.Bytes, sizeof(_method.Bytes)) == 0;
}

size_t DelegateCore::GetHash() const {
    const std::hash<const void*> hash;
    uint64_t mixed = hash(_target.GetIdentity()) * 31 + hash(_closure.get()) +
                     std::hash<std::string_view>()({_method.Bytes, sizeof(_method.Bytes)});
    // Targets are allocations, whose addresses share their lowest bits, and the index starts its search at the low
    // bits of the hash: without mixing the high bits into them, the handlers of a long list crowd into a few runs.
    mixed ^= mixed >> 33;
    mixed *= 0xff51afd7ed558ccdULL;
    mixed ^= mixed >> 33;
    mixed *= 0xc4ceb9fe1a85ec53ULL;
    mixed ^= mixed >> 33;
    return static_cast<size_t>(mixed);
}

int EventCore::GetCount() const {
    return _handlers ? static_cast<int>(std::ranges::count_if(_handlers->Items, IsLive)) : 0;
}

bool EventCore::HasHandlers() const {
    return _handlers && std::any_of(_handlers->Items.rbegin(), _handlers->Items.rend(), IsLive);
}

void EventCore::RemoveAllOf(const Object& target) {
    if (!_handlers) {
        return;
    }
    for (DelegateCore& handler : Unshared().Items) {
        if (handler.GetTarget() == &target) {
            handler = {};
        }
    }
    Compact();
}

void EventCore::Add(const DelegateCore& handler) {
    if (!handler) {
        return;
    }
    Handlers& handlers = Unshared();
    if (handlers.Items.size() >= handlers.CompactionSize) {
        Compact();
    }
    if (handlers.Index && handlers.Index->HasRoom()) {
        handlers.Index->Insert(handler.GetHash(), handlers.Items.size());
    } else {
        handlers.Index.reset();
    }
    // A long list grows by a quarter, where the vector would double: lists that every element of a lab joins
    // would otherwise keep up to as much room again as they hold.
    if (std::vector<DelegateCore>& items = handlers.Items;
        items.size() == items.capacity() && items.size() > LongestScannedList) {
        items.reserve(items.size() + items.size() / 4);
    }
    handlers.Items.push_back(handler);
}

bool EventCore::Remove(const DelegateCore& handler) {
    const size_t position = Find(handler);
    if (position == NotFound) {
        return false;
    }
    Handlers& handlers = Unshared();
    // A stale entry would stay in the index until the next compaction, and a handler that is removed and added
    // again and again would make every search walk all of them.
    if (handlers.Index) {
        handlers.Index->Erase(handler.GetHash(), position);
    }
    handlers.Items[position] = {};
    if (++handlers.RemovedCount * 2 > handlers.Items.size()) {
        Compact();
    }
    return true;
}

bool EventCore::Contains(const DelegateCore& handler) const {
    return Find(handler) != NotFound;
}

void EventCore::Delete(Handlers* handlers) {
    delete handlers;
}

EventCore::Handlers& EventCore::Unshared() {
    if (!_handlers) {
        _handlers = new Handlers();
    } else if (_handlers->Shares > 1) {
        --_handlers->Shares;
        _handlers = new Handlers{.Items = _handlers->Items,
                                 .RemovedCount = _handlers->RemovedCount,
                                 .CompactionSize = _handlers->CompactionSize,
                                 .Index = std::move(_handlers->Index)};
    }
    return *_handlers;
}

void EventCore::Compact() {
    std::erase_if(_handlers->Items, std::not_fn(IsLive));
    _handlers->RemovedCount = 0;
    _handlers->CompactionSize = _handlers->Items.size() * 2 + 8;
    _handlers->Index.reset();
}

size_t EventCore::Find(const DelegateCore& handler) const {
    if (!_handlers || !handler) {
        return NotFound;
    }
    const std::vector<DelegateCore>& items = _handlers->Items;
    if (items.size() <= LongestScannedList) {
        const auto found = std::find(items.begin(), items.end(), handler);
        return found == items.end() ? NotFound : found - items.begin();
    }
    if (!_handlers->Index) {
        _handlers->Index = std::make_unique<PositionIndex>(items);
    }
    return _handlers->Index->FindFirst(items, handler, handler.GetHash());
}

} // namespace Kit::Detail
