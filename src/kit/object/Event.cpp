#include "kit/object/Event.h"

#include <algorithm>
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

bool DelegateCore::operator==(const DelegateCore& other) const {
    return _thunk == other._thunk && _target.GetIdentity() == other._target.GetIdentity() &&
           _closure == other._closure && std::memcmp(_method.Bytes, other._method.Bytes, sizeof(_method.Bytes)) == 0;
}

size_t DelegateCore::GetHash() const {
    const std::hash<const void*> hash;
    return hash(_target.GetIdentity()) * 31 + hash(_closure.get()) +
           std::hash<std::string_view>()({_method.Bytes, sizeof(_method.Bytes)});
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
    if (handlers.Index) {
        handlers.Index->emplace(handler.GetHash(), handlers.Items.size());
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
        for (auto [entry, end] = handlers.Index->equal_range(handler.GetHash()); entry != end; ++entry) {
            if (entry->second == position) {
                handlers.Index->erase(entry);
                break;
            }
        }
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
        _handlers->Index = std::make_unique<std::unordered_multimap<size_t, size_t>>(items.size());
        for (size_t position = 0; position < items.size(); ++position) {
            _handlers->Index->emplace(items[position].GetHash(), position);
        }
    }
    size_t first = NotFound;
    for (auto [entry, end] = _handlers->Index->equal_range(handler.GetHash()); entry != end; ++entry) {
        if (items[entry->second] == handler) {
            first = std::min(first, entry->second);
        }
    }
    return first;
}

} // namespace Kit::Detail
