#pragma once

#include "core/collections/IObservableByKey.h"

namespace Zemra::Zarar::ViewModels::Collections {

/// A map, in order of insertion, whose keys can be subscribed to. `Item` is stored as it is written:
/// `ObservableDictionary<std::string, Ref<ObservableCollection<Viewable>>>`.
template <class Key, class Item>
class ObservableDictionary : public Object, public Interfaces::IObservableByKey<Key> {
    PLAIN_OBJECT(ObservableDictionary, Object)

public:
    int GetCount() const { return _dictionary.GetCount(); }
    bool ContainsKey(const Key& key) const { return _dictionary.Contains(key); }

    /// Refuses a missing key.
    const Item& At(const Key& key) const { return _dictionary.At(key); }

    /// Null for a missing key.
    const Item* TryGetValue(const Key& key) const { return _dictionary.Find(key); }

    /// Null also for an object of another class.
    template <class Result>
    Ptr<Result> TryGetValueAs(const Key& key) const {
        return Cast<Result>(GetValue(key));
    }

    Value GetValue(const Key& key) const override {
        const Item* item = TryGetValue(key);
        return item ? Value(*item) : Value();
    }

    /// Adds or replaces, without raising `ItemAdd`.
    void Set(const Key& key, const Item& item) {
        _dictionary[key] = item;
        _subscribers.Notify(key);
    }

    /// Refuses a key that is already there.
    void Add(const Key& key, const Item& item) {
        _dictionary.Add(key, item);
        ItemAdd(key, item);
        _subscribers.Notify(key);
    }

    // The key is copied because it may be the very one that the map holds.
    void Remove(Key key) {
        if (!ContainsKey(key)) {
            return;
        }
        const Item item = At(key);
        _dictionary.Remove(key);
        ItemRemove(key, item);
        _subscribers.Notify(key);
    }

    void Subscribe(const Key& key, const Callback& subscriber) override { _subscribers.Subscribe(key, subscriber); }
    void Unsubscribe(const Key& key, const Callback& subscriber) override { _subscribers.Unsubscribe(key, subscriber); }

    /// Forgets entries and subscribers without telling anybody.
    void Destroy() {
        _dictionary.Clear();
        _subscribers.Clear();
    }

    void ReleaseReferences() override { _dictionary.Clear(); }

    auto begin() const { return _dictionary.begin(); }
    auto end() const { return _dictionary.end(); }

    Event<const Key&, const Item&> ItemAdd;
    Event<const Key&, const Item&> ItemRemove;

private:
    OrderedMap<Key, Item> _dictionary;
    Interfaces::KeySubscribers<Key> _subscribers;
};

} // namespace Zemra::Zarar::ViewModels::Collections
