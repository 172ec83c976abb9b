#pragma once

#include "foundation/Exceptions.h"
#include "kit/Kit.h"

#include <unordered_map>

namespace Zemra::Zarar::Interfaces {

/// Something that a binding path can step into by position (`int`) or by name (`std::string`).
template <class Key>
class IObservableByKey {
public:
    virtual ~IObservableByKey() = default;

    /// Null when there is nothing under the key.
    virtual Value GetValue(const Key& key) const = 0;

    /// The subscriber is called after the value under the key has changed.
    virtual void Subscribe(const Key& key, const Callback& subscriber) = 0;
    virtual void Unsubscribe(const Key& key, const Callback& subscriber) = 0;
};

/// The subscriber lists behind an `IObservableByKey`.
template <class Key>
class KeySubscribers {
public:
    void Subscribe(const Key& key, const Callback& subscriber) { _byKey[key] += subscriber; }

    /// Refuses a key that never had a subscriber.
    void Unsubscribe(const Key& key, const Callback& subscriber) {
        const auto entry = _byKey.find(key);
        if (entry == _byKey.end()) {
            throw PlatformException("Trying to unsubscribe from non-existing key: {0}", key);
        }
        entry->second -= subscriber;
    }

    void Notify(const Key& key) const {
        if (const auto entry = _byKey.find(key); entry != _byKey.end()) {
            entry->second();
        }
    }

    bool Contains(const Key& key) const { return _byKey.contains(key); }
    bool IsEmpty() const { return _byKey.empty(); }
    void Clear() { _byKey.clear(); }

private:
    std::unordered_map<Key, Event<>> _byKey;
};

} // namespace Zemra::Zarar::Interfaces
