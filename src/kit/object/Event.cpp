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
    explicit PositionIndex(const Handlers& handlers) {
        const size_t size = SizeOf(handlers);
        size_t capacity = 64;
        while (capacity < size * 2) {
            capacity *= 2;
        }
        Entries.resize(capacity);
        for (size_t position = 0; position < size; ++position) {
            if (IsLiveAt(handlers, position)) {
                Insert(HashAt(handlers, position), position);
            }
        }
    }

    static size_t SizeOf(const Handlers& handlers) {
        return handlers.Long ? handlers.Long->Entries.size() : handlers.Items.size();
    }

    static bool IsLive(const EventCore::Entry& entry) {
        return !entry.IsRemoved() && (entry.GetTarget() || !entry.GetIdentity());
    }

    static bool IsLiveAt(const Handlers& handlers, size_t position) {
        return handlers.Long ? IsLive(handlers.Long->Entries[position]) : static_cast<bool>(handlers.Items[position]);
    }

    static size_t HashAt(const Handlers& handlers, size_t position) {
        if (!handlers.Long) {
            return handlers.Items[position].GetHash();
        }
        const EventCore::Entry& entry = handlers.Long->Entries[position];
        return handlers.Long->Calls[entry.GetCall()].Call.GetHashWith(entry.GetIdentity());
    }

    static bool EqualsAt(const Handlers& handlers, size_t position, const DelegateCore& handler) {
        if (!handlers.Long) {
            return handlers.Items[position] == handler;
        }
        const EventCore::Entry& entry = handlers.Long->Entries[position];
        return !entry.IsRemoved() && entry.GetIdentity() == handler.GetTargetShare().GetIdentity() &&
               handlers.Long->Calls[entry.GetCall()].Call.HasSameCallAs(handler);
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
    size_t FindFirst(const Handlers& handlers, const DelegateCore& handler, size_t hash) const {
        const size_t mask = Entries.size() - 1;
        size_t first = NotFound;
        for (size_t slot = hash & mask; Entries[slot].Position != Empty; slot = (slot + 1) & mask) {
            const Entry& entry = Entries[slot];
            if (entry.Position != Vacated && entry.Hash == static_cast<uint32_t>(hash) && entry.Position < first &&
                EqualsAt(handlers, entry.Position, handler)) {
                first = entry.Position;
            }
        }
        return first;
    }

    std::vector<Entry> Entries;
    size_t Occupied = 0;
};

namespace {

/// The handlers that a list keeps room for one at a time: most lists of a lab's objects keep one to four handlers,
/// and a list of three in the room of four would keep a handler's room that nothing fills.
constexpr size_t ShortestDoubledList = 4;

// A long list grows by a quarter, where the vector would double: lists that every element of a lab joins would
// otherwise keep up to as much room again as they hold.
template <class Item>
void ReserveForOneMore(std::vector<Item>& items) {
    if (items.size() != items.capacity()) {
        return;
    }
    if (items.size() < ShortestDoubledList) {
        items.reserve(items.size() + 1);
    } else if (items.size() > LongestScannedList) {
        items.reserve(items.size() + items.size() / 4);
    }
}

} // namespace

EventCore::Entry::Entry(const WeakShare& target, uint32_t call) {
    static_assert(sizeof(Entry) == sizeof(void*), "a handler of a long list takes one word");
    const auto link = reinterpret_cast<uintptr_t>(target.GetIdentity());
    if (call < TagMask && (link & TagMask) == 0) {
        if (link != 0) {
            ++static_cast<WeakLink*>(const_cast<void*>(target.GetIdentity()))->Count;
        }
        _bits = link | (call + 1);
        return;
    }
    _bits = reinterpret_cast<uintptr_t>(new Apart{target, call});
}

EventCore::Entry::Entry(const Entry& other) {
    if ((other._bits & TagMask) != 0) {
        if (auto* const link = reinterpret_cast<WeakLink*>(other._bits & ~TagMask)) {
            ++link->Count;
        }
        _bits = other._bits;
    } else if (other._bits != 0) {
        _bits = reinterpret_cast<uintptr_t>(new Apart(other.GetApart()));
    }
}

void EventCore::Entry::Release() {
    if ((_bits & TagMask) != 0) {
        auto* const link = reinterpret_cast<WeakLink*>(_bits & ~TagMask);
        if (link && --link->Count == 0) {
            delete link;
        }
    } else if (_bits != 0) {
        delete &GetApart();
    }
}

// A slot's lone handler and the handlers of a short list lie in blocks that the heap gives by 16 bytes: five words
// keep a slot's extras within 64.
static_assert(sizeof(DelegateCore) == 5 * sizeof(void*));

bool DelegateCore::HasSameCallAs(const DelegateCore& other) const {
    return _thunk == other._thunk && std::memcmp(_method.Bytes, other._method.Bytes, sizeof(_method.Bytes)) == 0;
}

bool DelegateCore::operator==(const DelegateCore& other) const {
    return _target.GetIdentity() == other._target.GetIdentity() && HasSameCallAs(other);
}

size_t DelegateCore::GetHash() const {
    return GetHashWith(_target.GetIdentity());
}

size_t DelegateCore::GetHashWith(const void* targetIdentity) const {
    const std::hash<const void*> hash;
    uint64_t mixed = hash(targetIdentity) * 31 + std::hash<std::string_view>()({_method.Bytes, sizeof(_method.Bytes)});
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
    if (!_handlers) {
        return 0;
    }
    const size_t size = PositionIndex::SizeOf(*_handlers);
    int count = 0;
    for (size_t position = 0; position < size; ++position) {
        count += PositionIndex::IsLiveAt(*_handlers, position) ? 1 : 0;
    }
    return count;
}

bool EventCore::HasHandlers() const {
    if (!_handlers) {
        return false;
    }
    // From the end: a list's last handlers are the likeliest to be live.
    for (size_t position = PositionIndex::SizeOf(*_handlers); position-- > 0;) {
        if (PositionIndex::IsLiveAt(*_handlers, position)) {
            return true;
        }
    }
    return false;
}

void EventCore::RemoveAllOf(const Object& target) {
    if (!_handlers) {
        return;
    }
    Handlers& handlers = Unshared();
    if (LongList* const list = handlers.Long.get()) {
        for (Entry& entry : list->Entries) {
            if (!entry.IsRemoved() && entry.GetTarget() == &target) {
                ReleaseCall(*list, std::exchange(entry, {}).GetCall());
            }
        }
    } else {
        for (DelegateCore& handler : handlers.Items) {
            if (handler.GetTarget() == &target) {
                handler = {};
            }
        }
    }
    Compact();
}

void EventCore::Add(const DelegateCore& handler) {
    if (!handler) {
        return;
    }
    Handlers& handlers = Unshared();
    if (PositionIndex::SizeOf(handlers) >= handlers.CompactionSize) {
        Compact();
    }
    if (!handlers.Long && handlers.Items.size() >= LongestScannedList) {
        MakeLong(handlers);
    }
    if (handlers.Index && handlers.Index->HasRoom()) {
        handlers.Index->Insert(handler.GetHash(), PositionIndex::SizeOf(handlers));
    } else {
        handlers.Index.reset();
    }
    if (LongList* const list = handlers.Long.get()) {
        const uint32_t call = CallFor(*list, handler);
        ++list->Calls[call].Users;
        ReserveForOneMore(list->Entries);
        list->Entries.emplace_back(handler._target, call);
    } else {
        ReserveForOneMore(handlers.Items);
        handlers.Items.push_back(handler);
    }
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
    if (LongList* const list = handlers.Long.get()) {
        ReleaseCall(*list, std::exchange(list->Entries[position], {}).GetCall());
    } else {
        handlers.Items[position] = {};
    }
    if (++handlers.RemovedCount * 2 > PositionIndex::SizeOf(handlers)) {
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
    static_assert(sizeof(Handlers) == 7 * sizeof(void*));
    if (!_handlers) {
        _handlers = new Handlers();
    } else if (_handlers->Shares > 1) {
        --_handlers->Shares;
        _handlers = new Handlers{.RemovedCount = _handlers->RemovedCount,
                                 .Items = _handlers->Items,
                                 .Long = _handlers->Long ? std::make_unique<LongList>(*_handlers->Long) : nullptr,
                                 .CompactionSize = _handlers->CompactionSize,
                                 .Index = std::move(_handlers->Index)};
    }
    return *_handlers;
}

void EventCore::Compact() {
    if (LongList* const list = _handlers->Long.get()) {
        std::vector<Entry>& entries = list->Entries;
        size_t kept = 0;
        for (Entry& entry : entries) {
            if (PositionIndex::IsLive(entry)) {
                entries[kept++] = std::move(entry);
            } else if (!entry.IsRemoved()) {
                ReleaseCall(*list, std::exchange(entry, {}).GetCall());
            }
        }
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(kept), entries.end());
    } else {
        std::erase_if(_handlers->Items, std::not_fn(IsLive));
    }
    _handlers->RemovedCount = 0;
    _handlers->CompactionSize = PositionIndex::SizeOf(*_handlers) * 2 + 8;
    _handlers->Index.reset();
}

void EventCore::MakeLong(Handlers& handlers) {
    auto list = std::make_unique<LongList>();
    list->Entries.reserve(handlers.Items.size() + handlers.Items.size() / 4);
    for (const DelegateCore& handler : handlers.Items) {
        if (!handler._thunk) {
            list->Entries.emplace_back();
            continue;
        }
        const uint32_t call = CallFor(*list, handler);
        ++list->Calls[call].Users;
        list->Entries.emplace_back(handler._target, call);
    }
    handlers.Items = {};
    handlers.Long = std::move(list);
}

uint32_t EventCore::CallFor(LongList& list, const DelegateCore& handler) {
    // A lambda's closure is its own: it shares its call only with its copies, which are rare, so it takes a call
    // of its own and gives it back when it leaves.
    if (!handler.HasClosure()) {
        for (const uint32_t shared : list.SharedCalls) {
            if (list.Calls[shared].Call.HasSameCallAs(handler)) {
                return shared;
            }
        }
    }
    uint32_t call = list.FirstFree;
    if (call == NoCall) {
        call = static_cast<uint32_t>(list.Calls.size());
        list.Calls.emplace_back();
    } else {
        list.FirstFree = list.Calls[call].NextFree;
    }
    list.Calls[call] = {.Call = handler.WithoutTarget()};
    if (!handler.HasClosure()) {
        list.SharedCalls.push_back(call);
    }
    return call;
}

void EventCore::ReleaseCall(LongList& list, uint32_t call) {
    CallSlot& slot = list.Calls[call];
    if (--slot.Users > 0) {
        return;
    }
    if (!slot.Call.HasClosure()) {
        std::erase(list.SharedCalls, call);
    }
    // What a lambda holds is let go of as soon as its handler leaves, as it was with the delegate kept in place.
    slot = {.NextFree = list.FirstFree};
    list.FirstFree = call;
}

size_t EventCore::Find(const DelegateCore& handler) const {
    if (!_handlers || !handler) {
        return NotFound;
    }
    const size_t size = PositionIndex::SizeOf(*_handlers);
    if (size <= LongestScannedList) {
        for (size_t position = 0; position < size; ++position) {
            if (PositionIndex::EqualsAt(*_handlers, position, handler)) {
                return position;
            }
        }
        return NotFound;
    }
    if (!_handlers->Index) {
        _handlers->Index = std::make_unique<PositionIndex>(*_handlers);
    }
    return _handlers->Index->FindFirst(*_handlers, handler, handler.GetHash());
}

} // namespace Kit::Detail
